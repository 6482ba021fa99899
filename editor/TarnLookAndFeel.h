#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's look: dark navy with pale-blue text, bright-blue accents and an
    amber-to-orange value arc on the knobs, every text in the one editor typeface.

    The editor sets it on itself so that every child inherits it. Buttons, combo
    boxes, menus, tooltips and linear sliders keep the framework's drawing with the
    colours set here; rotary knobs are drawn entirely by this class.
*/
class TarnLookAndFeel : public juce::LookAndFeel_V4
{
public:
    TarnLookAndFeel();
    ~TarnLookAndFeel() override;

    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    juce::Font getPopupMenuFont() override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Font getLabelFont (juce::Label&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

    /** Rotary knobs put a full-width value box, 20 pixels high, below the knob; every
        other style keeps the framework's layout. */
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    static constexpr int kValueBoxHeight = 20;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnLookAndFeel)
};
