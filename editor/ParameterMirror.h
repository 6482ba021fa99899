#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The editor's own copy of one of the processor's parameters, for the framework's
    attachments to bind a control to.

    An attachment bound to the processor's parameter itself hears a host's automation on
    the audio thread and posts a message to the message thread from there: that takes
    the message queue's lock (shared with the message loop) and writes to the event
    loop's socket, inside the audio thread's block. The mirror hears the parameter too,
    but on any thread but the message thread it does nothing at all: it reads the
    parameter's value (one atomic load) 30 times a second on the message thread and
    tells its attachments there. A change made on the message thread reaches them on
    the message loop's next turn, not inside the parameter's listener call: the
    framework holds the parameter's listener lock through that call, and a host's
    automation on the audio thread takes the same lock. What a control sets goes to the
    processor's parameter, host notification and gestures included.

    Range, steps, texts and name are the parameter's own. Message thread only. */
class ParameterMirror final : public juce::RangedAudioParameter
{
public:
    explicit ParameterMirror (juce::RangedAudioParameter& original);
    ~ParameterMirror() override;

    /** Takes the parameter's present value; the attachments hear of a change at once.
        The mirrors poll themselves; this is for a caller that cannot wait. */
    void poll();

    /** Polls every mirror there is. */
    static void pollAll();

    juce::RangedAudioParameter& getOriginal() const noexcept { return original; }

    float getValue() const override { return value; }
    void setValue (float newValue) override;
    float getDefaultValue() const override { return original.getDefaultValue(); }
    juce::String getName (int maximumLength) const override { return original.getName (maximumLength); }
    juce::String getLabel() const override { return original.getLabel(); }
    int getNumSteps() const override { return original.getNumSteps(); }
    bool isDiscrete() const override { return original.isDiscrete(); }
    bool isBoolean() const override { return original.isBoolean(); }
    juce::String getText (float normalised, int maximumLength) const override { return original.getText (normalised, maximumLength); }
    float getValueForText (const juce::String& text) const override { return original.getValueForText (text); }
    juce::StringArray getAllValueStrings() const override { return original.getAllValueStrings(); }
    const juce::NormalisableRange<float>& getNormalisableRange() const override { return original.getNormalisableRange(); }

private:
    /** Hears the parameter: on the message thread asks for a poll once the listener
        call is over, and does nothing on any other. */
    struct OriginalListener final : juce::AudioProcessorParameter::Listener,
                                    private juce::AsyncUpdater
    {
        explicit OriginalListener (ParameterMirror& m) : mirror (m) {}
        void parameterValueChanged (int, float) override;
        void parameterGestureChanged (int, bool) override {}
        void handleAsyncUpdate() override { mirror.poll(); }
        ParameterMirror& mirror;
    };

    /** Hears the mirror's own attachments: their gestures go on to the parameter. */
    struct GestureForwarder final : juce::AudioProcessorParameter::Listener
    {
        explicit GestureForwarder (ParameterMirror& m) : mirror (m) {}
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool gestureIsStarting) override;
        ParameterMirror& mirror;
    };

    juce::RangedAudioParameter& original;
    float value;
    bool setting = false;   // a control's value on its way to the parameter
    OriginalListener originalListener { *this };
    GestureForwarder gestureForwarder { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterMirror)
};

/** One of the framework's control attachments bound through a mirror of its own. */
template <typename Attachment, typename Control>
struct MirroredAttachment
{
    MirroredAttachment (juce::RangedAudioParameter& parameter, Control& control)
        : mirror (parameter), attachment (mirror, control)
    {
    }

    ParameterMirror mirror;
    Attachment attachment;   // after the mirror: it lets go of it first
};

using SliderMirrorAttachment = MirroredAttachment<juce::SliderParameterAttachment, juce::Slider>;
using ComboBoxMirrorAttachment = MirroredAttachment<juce::ComboBoxParameterAttachment, juce::ComboBox>;
