#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

/** The framework's on-screen keyboard with its C labels set in the editor's typeface.

    The framework draws the labels in its default sans-serif, the one text of the editor
    that would not be in the editor's family; finding that font by name makes the
    framework read every installed font file, once per process, before the editor can
    show its first frame. The labels keep the framework's size, squeeze and place. */
class OnScreenKeyboard : public juce::MidiKeyboardComponent
{
public:
    using MidiKeyboardComponent::MidiKeyboardComponent;

    /** The framework's label of a white key ("C4" for middle C), or nothing. */
    juce::String getWhiteNoteText (int midiNoteNumber) override;

protected:
    void drawWhiteNote (int midiNoteNumber, juce::Graphics&, juce::Rectangle<float> area,
                        bool isDown, bool isOver, juce::Colour lineColour, juce::Colour textColour) override;

private:
    bool drawingKey = false;   // the framework draws the key, without its label
};
