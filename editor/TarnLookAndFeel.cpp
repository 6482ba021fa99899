#include "TarnLookAndFeel.h"

#include "TarnFont.h"

#include <cmath>

namespace
{
    constexpr float kArcThickness = 5.0f;
    constexpr float kKnobInset = 3.0f;            // keeps the arc's rounded ends inside the knob area
    constexpr float kMinimumArcRadians = 0.01f;   // closer to the origin than this shows no arc

    const juce::Colour kTrack { 0xff1d3b66 };
    const juce::Colour kOutline { 0xff2f5f9e };
    const juce::Colour kAccent { 0xff2aa7ff };
    const juce::Colour kAmber { 0xffffcf3f };
    const juce::Colour kOrange { 0xffff7a2a };
    const juce::Colour kBodyTop { 0xff415f8b };
    const juce::Colour kNavy { 0xff061430 };

    juce::Path centredArc (float cx, float cy, float radius, float from, float to)
    {
        juce::Path arc;
        arc.addCentredArc (cx, cy, radius, radius, 0.0f, from, to, true);
        return arc;
    }

    const juce::PathStrokeType& arcStroke()
    {
        static const juce::PathStrokeType stroke (kArcThickness, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded);
        return stroke;
    }
}

TarnLookAndFeel::TarnLookAndFeel()
{
    setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffcfe3ff));
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0x00000000));
    setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0x662aa7ff));
    setColour (juce::Slider::trackColourId, juce::Colour (0x8c2aa7ff));
    setColour (juce::Slider::backgroundColourId, juce::Colour (0xff061430));

    setColour (juce::Label::textColourId, juce::Colour (0xff8fd0ff));
    setColour (juce::Label::textWhenEditingColourId, juce::Colour (0xffffffff));

    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xff2aa7ff));
    setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff061430));
    setColour (juce::CaretComponent::caretColourId, juce::Colour (0xffffffff));

    setColour (juce::TextButton::buttonColourId, juce::Colour (0x14ffffff));
    setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff2aa7ff));
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xffcfe3ff));
    setColour (juce::TextButton::textColourOnId, juce::Colour (0xffffffff));

    setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff061430));
    setColour (juce::ComboBox::textColourId, juce::Colour (0xffffffff));
    setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff2f5f9e));
    setColour (juce::ComboBox::arrowColourId, juce::Colour (0xff8fd0ff));
    setColour (juce::ComboBox::focusedOutlineColourId, juce::Colour (0xff2aa7ff));

    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff061430));
    setColour (juce::PopupMenu::textColourId, juce::Colour (0xffcfe3ff));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff2aa7ff));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffff));

    setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xff061430));
    setColour (juce::TooltipWindow::textColourId, juce::Colour (0xffcfe3ff));
    setColour (juce::TooltipWindow::outlineColourId, juce::Colour (0xff2f5f9e));
}

TarnLookAndFeel::~TarnLookAndFeel() = default;

juce::Font TarnLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return tarn::font (13.0f, 1);
}

juce::Font TarnLookAndFeel::getPopupMenuFont()
{
    return tarn::font (14.0f, 0);
}

juce::Font TarnLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return tarn::font (13.5f, 1);
}

juce::Font TarnLookAndFeel::getLabelFont (juce::Label&)
{
    // one size for every label, whatever font the label holds
    return tarn::font (12.5f, 0);
}

void TarnLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                        float sliderPosProportional, float rotaryStartAngle,
                                        float rotaryEndAngle, juce::Slider& slider)
{
    const juce::Rectangle<float> bounds ((float) x + kKnobInset, (float) y + kKnobInset,
                                         (float) juce::jmax (width - 6, 0),
                                         (float) juce::jmax (height - 6, 0));

    const auto r = juce::jmin (bounds.getWidth(), bounds.getHeight()) / 2.0f;
    const auto cx = bounds.getCentreX();
    const auto cy = bounds.getCentreY();
    const auto arcRadius = r - 2.5f;

    g.setColour (kTrack);
    g.strokePath (centredArc (cx, cy, arcRadius, rotaryStartAngle, rotaryEndAngle), arcStroke());

    // a range around zero (a bipolar amount) grows its arc from the middle of the sweep
    const auto to = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    const auto straddlesZero = slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0;
    const auto origin = straddlesZero ? (rotaryStartAngle + rotaryEndAngle) / 2.0f : rotaryStartAngle;

    if (slider.isEnabled() && std::abs (to - origin) > kMinimumArcRadians)
    {
        g.setGradientFill (juce::ColourGradient (kAmber, cx - r, cy + r, kOrange, cx + r, cy - r, false));
        g.strokePath (centredArc (cx, cy, arcRadius, juce::jmin (to, origin), juce::jmax (to, origin)),
                      arcStroke());
    }

    const auto knobRadius = (r - 5.0f) - 4.0f;
    const juce::Rectangle<float> body (cx - knobRadius, cy - knobRadius, 2.0f * knobRadius, 2.0f * knobRadius);

    g.setGradientFill (juce::ColourGradient (kBodyTop, cx, cy - knobRadius, kNavy, cx, cy + knobRadius, false));
    g.fillEllipse (body);

    g.setColour (slider.isMouseOverOrDragging() ? kAccent : kOutline);
    g.drawEllipse (body, 1.0f);

    juce::Path pointer;
    pointer.addRoundedRectangle (-1.5f, 3.0f - knobRadius, 3.0f, 0.55f * knobRadius, 1.5f);
    g.setColour (juce::Colours::white);
    g.fillPath (pointer, juce::AffineTransform::rotation (to).translated (cx, cy));
}

juce::Slider::SliderLayout TarnLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    if (! slider.isRotary())
        return juce::LookAndFeel_V2::getSliderLayout (slider);

    const auto w = slider.getWidth();
    const auto h = slider.getHeight();
    const auto t = juce::jmin (h, kValueBoxHeight);

    juce::Slider::SliderLayout layout;
    layout.sliderBounds = { 0, 0, w, h - t };
    layout.textBoxBounds = { 0, h - t, w, t };
    return layout;
}
