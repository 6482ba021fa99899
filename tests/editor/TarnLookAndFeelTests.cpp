/*
 * Renders rotary sliders through TarnLookAndFeel into images and checks single pixels and pixel
 * counts, then asks the same class directly for slider layouts and fonts. Knob gives the rotary
 * tests one fixed size and sweep, so a test can work out where a given angle lands and read the
 * colour there. The sampled positions, the 71 x 104 bounds and the layout that splits them depend
 * on one another: changing one of them moves the pixels the others expect.
 */
#include "TarnLookAndFeel.h"

#include "Rendering.h"

#include <gtest/gtest.h>

namespace
{
    constexpr float kPi = juce::MathConstants<float>::pi;
    // Measured clockwise from straight up, the sweep starts at the lower left (225 degrees),
    // passes the top (360) and ends at the lower right (495), 270 degrees in all.
    constexpr float kStart = 1.25f * kPi;
    constexpr float kEnd = 2.75f * kPi;
    constexpr float kMiddle = 2.0f * kPi;

    /** A knob of the editor's size: a 71 x 84 knob over a 20-pixel value box. */
    struct Knob
    {
        Knob (double minimum, double maximum, double value)
        {
            slider.setLookAndFeel (&lookAndFeel);
            slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
            // The requested 78 x 18 differs from the 71 x 20 the layout test expects, so a layout
            // that merely honoured the request would fail there.
            slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 78, 18);
            slider.setRotaryParameters (kStart, kEnd, true);
            // The range has to come before the value: setValue clamps to the current range, and a
            // slider's default range would not let -12 through.
            slider.setRange (minimum, maximum);
            slider.setValue (value, juce::dontSendNotification);
            slider.setBounds (0, 0, 71, 104);
        }

        ~Knob()
        {
            // Ends the slider's use of the look and feel before either is destroyed; the slider,
            // declared last, then goes first.
            slider.setLookAndFeel (nullptr);
        }

        /** The pixel in the middle of the arc's stroke at an angle (0 up, clockwise). */
        juce::Colour arcPixel (const juce::Image& image, float angle) const
        {
            // the knob area 71 x 84 shrunk by 3: radius 32.5 around (35.5, 42), arc radius 30
            const auto x = 35.5f + 30.0f * std::sin (angle);
            // The cosine is subtracted because y grows downwards in an image: kMiddle gives (35.5,
            // 12), so pixel (35, 12) at the top of the arc.
            const auto y = 42.0f - 30.0f * std::cos (angle);
            return image.getPixelAt ((int) std::floor (x), (int) std::floor (y));
        }

        TarnLookAndFeel lookAndFeel;
        juce::Slider slider;
    };

    // One knob setting and the angles to sample on it; an empty litAngles demands that the whole
    // image holds no arc colour.
    struct ArcCase
    {
        const char* name;
        double minimum, maximum, value;
        std::vector<float> litAngles;   // on the value arc
        std::vector<float> darkAngles;   // on the bare track
    };

    // The angles follow from the value's share of the range. For 0.5 in -1 to 1 the share is 0.75,
    // so the arc ends at 1.25 pi + 0.75 * 1.5 pi = 2.375 pi, about 1.18 rad past kMiddle: kMiddle
    // + 1.0 is lit and kEnd - 0.3 is bare. The value 0.002 in 0 to 1 turns only about 0.0094 rad.
    const ArcCase kArcCases[] = {
        { "at the start of a positive range", 0.0, 1.0, 0.0, {}, { kStart + 0.3f, kMiddle, kEnd - 0.3f } },
        { "within 0.01 rad of the start", 0.0, 1.0, 0.002, {}, { kStart + 0.3f } },
        { "at zero of a straddling range", -1.0, 1.0, 0.0, {}, { kStart + 0.3f, kMiddle - 0.3f, kMiddle + 0.3f } },
        { "above zero of a straddling range", -1.0, 1.0, 0.5, { kMiddle + 0.2f, kMiddle + 1.0f }, { kMiddle - 0.3f, kEnd - 0.3f } },
        { "below zero of a straddling range", -24.0, 24.0, -12.0, { kMiddle - 0.2f, kMiddle - 1.0f }, { kMiddle + 0.3f, kStart + 0.3f } },
        { "three quarters up a positive range", 0.0, 1.0, 0.75, { kStart + 0.3f, kMiddle, kMiddle + 1.0f }, { kEnd - 0.3f } },
    };
}

TEST (TarnKnob, ValueArcGrowsFromTheOriginOfItsRange)
{
    for (const auto& c : kArcCases)
    {
        SCOPED_TRACE (c.name);
        Knob knob (c.minimum, c.maximum, c.value);
        const auto image = render (knob.slider);

        if (c.litAngles.empty())
            EXPECT_EQ (countPixels (image, isArcColour), 0);

        for (auto angle : c.litAngles)
            EXPECT_TRUE (isArcColour (knob.arcPixel (image, angle))) << "angle " << angle;

        for (auto angle : c.darkAngles)
            EXPECT_TRUE (coloursMatch (knob.arcPixel (image, angle), juce::Colour (0xff1d3b66), 2)) << "angle " << angle;
    }
}

TEST (TarnKnob, DisabledParentHidesTheArcButNotTheKnob)
{
    Knob knob (0.0, 1.0, 0.75);
    juce::Component parent;
    parent.setBounds (knob.slider.getBounds());
    parent.addAndMakeVisible (knob.slider);

    // Proves that the arc is there while the parent is enabled; without this, the zero count below
    // would also pass for a knob that never drew one.
    ASSERT_GT (countPixels (render (knob.slider), isArcColour), 50);

    // Only the parent is disabled. The slider's own flag stays set, but isEnabled() also takes the
    // parents into account.
    parent.setEnabled (false);
    const auto image = render (knob.slider);

    EXPECT_EQ (countPixels (image, isArcColour), 0);
    // At 0.75 the arc covers kMiddle while enabled, so the track colour here shows that the arc
    // has gone and the track has stayed.
    EXPECT_TRUE (coloursMatch (knob.arcPixel (image, kMiddle), juce::Colour (0xff1d3b66), 2));

    // the body is still there, lighter at its top than at its bottom
    const auto top = image.getPixelAt (35, 20);
    const auto bottom = image.getPixelAt (35, 64);
    EXPECT_EQ (top.getAlpha(), 255);
    EXPECT_GT (top.getBrightness(), bottom.getBrightness());
}

TEST (TarnKnob, PointerFollowsTheValue)
{
    // the white pointer bar runs from just inside the rim towards the centre
    for (auto value : { 0.0, 0.5, 1.0 })
    {
        Knob knob (0.0, 1.0, value);
        const auto image = render (knob.slider);
        // The same mapping the slider uses, sampled 16 pixels from the centre, well inside the
        // arc: 0 reads pixel (24, 53), 0.5 reads (35, 26) and 1 reads (46, 53).
        const auto angle = kStart + (float) value * (kEnd - kStart);
        const auto x = 35.5f + 16.0f * std::sin (angle);
        const auto y = 42.0f - 16.0f * std::cos (angle);

        EXPECT_TRUE (coloursMatch (image.getPixelAt ((int) std::floor (x), (int) std::floor (y)),
                                   juce::Colours::white, 40))
            << "value " << value;
    }
}

TEST (TarnSliderLayout, RotaryKnobsPutAFullWidthValueBoxBelow)
{
    Knob knob (0.0, 1.0, 0.5);
    auto layout = knob.lookAndFeel.getSliderLayout (knob.slider);

    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (0, 0, 71, 84));
    EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (0, 84, 71, 20));

    // the slider's own value box really goes there, whatever width and height it asked for
    juce::Label* valueBox = nullptr;

    // The slider offers no access to its value box, so it is found by type among the children.
    for (auto* child : knob.slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            valueBox = label;

    ASSERT_NE (valueBox, nullptr);
    EXPECT_EQ (valueBox->getBounds(), juce::Rectangle<int> (0, 84, 71, 20));

    // a slider lower than the box gives all of its height to the box
    knob.slider.setSize (71, 15);
    layout = knob.lookAndFeel.getSliderLayout (knob.slider);
    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (0, 0, 71, 0));
    EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (0, 0, 71, 15));
}

TEST (TarnSliderLayout, LinearSlidersKeepTheFrameworkLayout)
{
    TarnLookAndFeel tarn;
    juce::LookAndFeel_V4 framework;

    // Both classes lay out the very same slider, so style, text box position and bounds cannot
    // account for a difference.
    for (auto style : { juce::Slider::LinearBar, juce::Slider::LinearHorizontal, juce::Slider::LinearVertical })
    {
        juce::Slider slider (style, juce::Slider::TextBoxLeft);
        slider.setBounds (0, 0, 180, 60);

        const auto ours = tarn.getSliderLayout (slider);
        const auto theirs = framework.getSliderLayout (slider);

        EXPECT_EQ (ours.sliderBounds, theirs.sliderBounds);
        EXPECT_EQ (ours.textBoxBounds, theirs.textBoxBounds);
    }
}

TEST (TarnLookAndFeel, ButtonsMenusAndLabelsUseTheEditorFonts)
{
    TarnLookAndFeel lookAndFeel;
    juce::TextButton button;
    juce::ComboBox box;
    juce::Label label ({}, "Ton");
    label.setFont (juce::Font (30.0f, juce::Font::italic));   // ignored: every label draws alike

    // The button height of 50 is far from the 13 expected, so a font scaled to the button would
    // show up here.
    const auto buttonFont = lookAndFeel.getTextButtonFont (button, 50);
    EXPECT_FLOAT_EQ (buttonFont.getHeight(), 13.0f);
    EXPECT_TRUE (buttonFont.isBold());

    EXPECT_FLOAT_EQ (lookAndFeel.getPopupMenuFont().getHeight(), 14.0f);
    EXPECT_FALSE (lookAndFeel.getPopupMenuFont().isBold());

    EXPECT_FLOAT_EQ (lookAndFeel.getComboBoxFont (box).getHeight(), 13.5f);
    EXPECT_TRUE (lookAndFeel.getComboBoxFont (box).isBold());

    const auto labelFont = lookAndFeel.getLabelFont (label);
    EXPECT_FLOAT_EQ (labelFont.getHeight(), 12.5f);
    EXPECT_FALSE (labelFont.isBold());
    EXPECT_FALSE (labelFont.isItalic());
}
