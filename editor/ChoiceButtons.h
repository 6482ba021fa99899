#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ParameterMirror.h"

#include <functional>
#include <memory>

/** A choice parameter as a row of adjoining text buttons, one per choice.

    A click sets the parameter as one complete host gesture; the lit button always
    follows the parameter, whoever changed it (a click, the host, automation), so the
    parameter is the only place the selection lives.
*/
class ChoiceButtons : public juce::Component
{
public:
    /** Tooltip i belongs to button i; buttons beyond the last tooltip get none. */
    ChoiceButtons (juce::RangedAudioParameter& parameter, const juce::StringArray& tooltips);
    ~ChoiceButtons() override;

    void resized() override;

    /** Called with the chosen index after every change of the parameter, on the message
        thread. Not called for the state the row starts with. */
    std::function<void (int)> onChange;

    int getNumButtons() const noexcept { return buttons.size(); }
    juce::TextButton* getButton (int index) const noexcept;

    /** The space a button asks for: its text's width in the button font plus this. */
    static constexpr float kTextPadding = 28.0f;

private:
    void click (int index);
    void parameterChanged (float value);

    juce::OwnedArray<juce::Component> buttons;
    ParameterMirror mirror;   // the row hears the parameter on the message thread only
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceButtons)
};
