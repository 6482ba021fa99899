/*
 * Fills the framework's colour table once, answers its font requests with the editor's typeface
 * and paints rotary knobs. getSliderLayout divides a rotary slider into knob area and value box,
 * and drawRotarySlider fits its layers into the knob area: track, value arc, body, then pointer,
 * each over the one before. The constructor only starts the search for the typeface; the font
 * methods pick up its result through tarn::font.
 */
#include "TarnLookAndFeel.h"

#include "Palette.h"
#include "TarnFont.h"

#include <cmath>

namespace
{
    namespace palette = tarn::palette;

    constexpr float kArcThickness = 5.0f;
    constexpr float kKnobInset = 3.0f;   // keeps the arc's rounded ends inside the knob area
    constexpr float kMinimumArcRadians = 0.01f;   // closer to the origin than this shows no arc

    // Angles are in radians, clockwise from the top, as the framework hands them to
    // drawRotarySlider.
    juce::Path centredArc (float cx, float cy, float radius, float from, float to)
    {
        juce::Path arc;
        arc.addCentredArc (cx, cy, radius, radius, 0.0f, from, to, true);
        return arc;
    }

    const juce::PathStrokeType& arcStroke()
    {
        // Track and value arc share this one stroke, so the value covers the track's full width.
        static const juce::PathStrokeType stroke (kArcThickness, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded);
        return stroke;
    }
}

TarnLookAndFeel::TarnLookAndFeel()
{
    // built first of the editor's members: the typeface is found while the rest is built
    tarn::startFindingFaces();

    setColour (juce::Slider::textBoxTextColourId, palette::paleBlue);
    // With outline and background transparent, the value below a knob appears as bare text without
    // a box.
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::textBoxHighlightColourId, palette::faded (palette::accent, 0x66));
    setColour (juce::Slider::trackColourId, palette::faded (palette::accent, 0x8c));
    setColour (juce::Slider::backgroundColourId, palette::navy);

    setColour (juce::Label::textColourId, palette::lightBlue);
    setColour (juce::Label::textWhenEditingColourId, palette::white);

    setColour (juce::TextEditor::focusedOutlineColourId, palette::accent);
    setColour (juce::TextEditor::backgroundColourId, palette::navy);
    setColour (juce::CaretComponent::caretColourId, palette::white);

    setColour (juce::TextButton::buttonColourId, palette::faded (palette::white, 0x14));
    setColour (juce::TextButton::buttonOnColourId, palette::accent);
    setColour (juce::TextButton::textColourOffId, palette::paleBlue);
    setColour (juce::TextButton::textColourOnId, palette::white);

    setColour (juce::ComboBox::backgroundColourId, palette::navy);
    setColour (juce::ComboBox::textColourId, palette::white);
    setColour (juce::ComboBox::outlineColourId, palette::outline);
    setColour (juce::ComboBox::arrowColourId, palette::lightBlue);
    setColour (juce::ComboBox::focusedOutlineColourId, palette::accent);

    setColour (juce::PopupMenu::backgroundColourId, palette::navy);
    setColour (juce::PopupMenu::textColourId, palette::paleBlue);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, palette::accent);
    setColour (juce::PopupMenu::highlightedTextColourId, palette::white);

    setColour (juce::TooltipWindow::backgroundColourId, palette::navy);
    setColour (juce::TooltipWindow::textColourId, palette::paleBlue);
    setColour (juce::TooltipWindow::outlineColourId, palette::outline);
}

TarnLookAndFeel::~TarnLookAndFeel() = default;

juce::Font TarnLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    // The button height passed in is ignored, so the text has the same size on low and tall
    // buttons.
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
    // The 6 is twice kKnobInset, one inset for each side. The lower limit of 0 keeps a tiny slider
    // from getting a negative size.
    const juce::Rectangle<float> bounds ((float) x + kKnobInset, (float) y + kKnobInset,
                                         (float) juce::jmax (width - 6, 0),
                                         (float) juce::jmax (height - 6, 0));

    const auto r = juce::jmin (bounds.getWidth(), bounds.getHeight()) / 2.0f;
    const auto cx = bounds.getCentreX();
    const auto cy = bounds.getCentreY();
    // Half the stroke's thickness is taken off, so its outer edge lands on r. A 60 by 60 area
    // gives r = 27 and an arc radius of 24.5, with the stroke reaching from 22 to 27.
    const auto arcRadius = r - 2.5f;

    g.setColour (palette::track);
    g.strokePath (centredArc (cx, cy, arcRadius, rotaryStartAngle, rotaryEndAngle), arcStroke());

    // a range around zero (a bipolar amount) grows its arc from the middle of the sweep
    const auto to = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    // Both comparisons are strict: a range of 0 to 1 still fills from the start of the sweep.
    const auto straddlesZero = slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0;
    // For -50 to 50 on a sweep from -2.4 to 2.4, the value 25 has proportion 0.75, so the arc runs
    // from 0 to 1.2. At value 0 both ends meet and no arc is drawn.
    const auto origin = straddlesZero ? (rotaryStartAngle + rotaryEndAngle) / 2.0f : rotaryStartAngle;

    // A disabled knob keeps only its track. The minimum is needed because rounded ends would turn
    // an arc of almost no length into a visible dot.
    if (slider.isEnabled() && std::abs (to - origin) > kMinimumArcRadians)
    {
        // The gradient is tied to the knob's corners, not to the arc's ends, so a place on the
        // ring keeps its colour while the value moves.
        g.setGradientFill (juce::ColourGradient (palette::amber, cx - r, cy + r, palette::orange, cx + r, cy - r, false));
        // Left of the origin the value's angle is the smaller one, so the two are sorted to run
        // the arc forwards.
        g.strokePath (centredArc (cx, cy, arcRadius, juce::jmin (to, origin), juce::jmax (to, origin)),
                      arcStroke());
    }

    // Takes off the arc's thickness and a gap of 4 pixels: r = 27 leaves a body of radius 18.
    const auto knobRadius = (r - 5.0f) - 4.0f;
    const juce::Rectangle<float> body (cx - knobRadius, cy - knobRadius, 2.0f * knobRadius, 2.0f * knobRadius);

    g.setGradientFill (juce::ColourGradient (palette::knobTop, cx, cy - knobRadius, palette::navy, cx, cy + knobRadius, false));
    g.fillEllipse (body);

    g.setColour (slider.isMouseOverOrDragging() ? palette::accent : palette::outline);
    g.drawEllipse (body, 1.0f);

    juce::Path pointer;
    // The pointer is built upright around (0, 0), starting 3 pixels inside the rim; for radius 18
    // it spans y from -15 to -5.1.
    pointer.addRoundedRectangle (-1.5f, 3.0f - knobRadius, 3.0f, 0.55f * knobRadius, 1.5f);
    g.setColour (juce::Colours::white);
    // Rotation must come before the move to the centre, or the pointer would swing around the
    // component's origin. Angle 0 points up, as for the arcs, so the pointer meets the arc's end.
    g.fillPath (pointer, juce::AffineTransform::rotation (to).translated (cx, cy));
}

juce::Slider::SliderLayout TarnLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    if (! slider.isRotary())
        return juce::LookAndFeel_V2::getSliderLayout (slider);

    const auto w = slider.getWidth();
    const auto h = slider.getHeight();
    // A slider lower than the box gives it all its height, leaving the knob 0 rather than a
    // negative height. At height 80 the knob gets 60 and the box 20.
    const auto t = juce::jmin (h, kValueBoxHeight);

    juce::Slider::SliderLayout layout;
    layout.sliderBounds = { 0, 0, w, h - t };
    layout.textBoxBounds = { 0, h - t, w, t };
    return layout;
}
