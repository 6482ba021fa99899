#include "ChoiceButtons.h"

#include "TarnFont.h"

namespace
{
    // the text-button font of the look-and-feel, named here so the layout needs no component
    juce::Font buttonFont()
    {
        return tarn::font (13.0f, 1);
    }
}

ChoiceButtons::ChoiceButtons (juce::RangedAudioParameter& parameter, const juce::StringArray& tooltips)
    : mirror (parameter)
{
    const auto choices = parameter.getAllValueStrings();

    attachment = std::make_unique<juce::ParameterAttachment> (
        mirror, [this] (float value) { parameterChanged (value); }, nullptr);

    for (int i = 0; i < choices.size(); ++i)
    {
        auto* button = buttons.add (std::make_unique<juce::TextButton> (choices[i]));
        auto& textButton = *static_cast<juce::TextButton*> (button);

        if (i < tooltips.size())
            textButton.setTooltip (tooltips[i]);

        int edges = 0;

        if (i > 0)
            edges |= juce::Button::ConnectedOnLeft;

        if (i < choices.size() - 1)
            edges |= juce::Button::ConnectedOnRight;

        textButton.setConnectedEdges (edges);
        textButton.onClick = [this, i] { click (i); };
        addAndMakeVisible (textButton);
    }

    // lights the current choice before the row is first shown; onChange is still empty
    attachment->sendInitialUpdate();
}

// the attachment is declared last, so it stops calling back before the buttons go
ChoiceButtons::~ChoiceButtons() = default;

juce::TextButton* ChoiceButtons::getButton (int index) const noexcept
{
    return static_cast<juce::TextButton*> (buttons[index]);
}

void ChoiceButtons::click (int index)
{
    // the framework sends nothing to the host when the choice is already set
    attachment->setValueAsCompleteGesture ((float) index);
}

void ChoiceButtons::parameterChanged (float value)
{
    const auto index = juce::roundToInt (value);

    for (int j = 0; j < buttons.size(); ++j)
        getButton (j)->setToggleState (j == index, juce::dontSendNotification);

    if (onChange != nullptr)
        onChange (index);
}

void ChoiceButtons::resized()
{
    juce::Array<float> weights;
    float total = 0.0f;

    for (auto* button : buttons)
    {
        const auto weight = tarn::lineWidth (buttonFont(), static_cast<juce::TextButton*> (button)->getButtonText())
            + kTextPadding;
        weights.add (weight);
        total += weight;
    }

    // both edges come from the running sum, so neighbours always meet without a gap
    auto left = 0.0f;

    for (int i = 0; i < buttons.size(); ++i)
    {
        const auto right = (float) getWidth() * (weights[i] / total) + left;
        const auto x = juce::roundToInt (left);
        buttons[i]->setBounds (x, 0, juce::roundToInt (right) - x, getHeight());
        left = right;
    }
}
