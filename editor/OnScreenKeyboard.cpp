#include "OnScreenKeyboard.h"

#include "TarnFont.h"

namespace
{
    // the framework's label: at most 12 high, squeezed to 80 % of its width
    constexpr float kLargestLabel = 12.0f;
    constexpr float kLabelToKeyWidth = 0.9f;
    constexpr float kLabelSqueeze = 0.8f;
}

juce::String OnScreenKeyboard::getWhiteNoteText (int midiNoteNumber)
{
    return drawingKey ? juce::String() : MidiKeyboardComponent::getWhiteNoteText (midiNoteNumber);
}

void OnScreenKeyboard::drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area,
                                      bool isDown, bool isOver, juce::Colour lineColour, juce::Colour textColour)
{
    const auto text = getWhiteNoteText (midiNoteNumber);

    drawingKey = true;
    MidiKeyboardComponent::drawWhiteNote (midiNoteNumber, g, area, isDown, isOver, lineColour, textColour);
    drawingKey = false;

    // the keyboard lies across the editor: its labels sit at the keys' lower ends
    if (text.isEmpty() || getOrientation() != horizontalKeyboard)
        return;

    g.setColour (textColour);
    g.setFont (tarn::font (juce::jmin (kLargestLabel, getKeyWidth() * kLabelToKeyWidth), 0).withHorizontalScale (kLabelSqueeze));
    g.drawText (text, area.withTrimmedLeft (1.0f).withTrimmedBottom (2.0f), juce::Justification::centredBottom, false);
}
