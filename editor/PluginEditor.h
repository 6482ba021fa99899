#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "AudioDeviceNotice.h"
#include "ChoiceButtons.h"
#include "EditorContent.h"
#include "OnScreenKeyboard.h"
#include "ParameterMirror.h"
#include "PluginProcessor.h"
#include "RiserDisplay.h"
#include "TarnLookAndFeel.h"

#include <array>
#include <memory>

/** The instrument's editor: the header rows of choices, combo boxes and the tempo bar,
    the curve display, twelve knobs and an on-screen keyboard, every control with a
    German tooltip.

    Everything it shows lives on one design-size surface, Content, laid out once in
    design pixels and scaled as a whole to the window. A 30 Hz timer keeps current
    what no attachment covers: which curve is in use, whether the host sets the tempo,
    and the climbing riser's glow.
*/
class ZereRiserEditor : public juce::AudioProcessorEditor,
                        private juce::Timer,
                        private juce::FocusChangeListener
{
public:
    static constexpr int kDesignWidth = 980;
    static constexpr int kDesignHeight = 680;

    explicit ZereRiserEditor (ZereRiserProcessor&);
    ~ZereRiserEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The computer keys play the on-screen keyboard wherever the focus sits in the
    // editor (a knob, a choice, the display), unless a value box is being typed in;
    // Ctrl+Z and Ctrl+Shift+Z or Ctrl+Y undo and redo the curve edits.
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;

    void parentHierarchyChanged() override;

    /** What the standalone app says when a file it loaded is not a state of the instrument. */
    static juce::String refusedStateTitle();
    static juce::String refusedStateMessage();

    /** The maker's web address that the header art links to. */
    static juce::URL websiteAddress();

    /** The design-size surface that holds every control and paints the backdrop, the
        header art and the glow (EditorContent.h). */
    using Content = EditorContent;

    /** One rotary knob with its name above it. */
    struct Knob
    {
        juce::Slider slider;
        juce::Label caption;
        std::unique_ptr<SliderMirrorAttachment> attachment;
    };

private:
    friend struct EditorTestAccess;   // lets tests reach the controls and run the timer step

    using ComboAttachment = ComboBoxMirrorAttachment;

    void timerCallback() override;
    void globalFocusChanged (juce::Component* focusedComponent) override;
    bool isTypingInATextBox() const;
    bool isInTheStandaloneApp() const;
    void tellAboutRefusedStates();

    juce::Label& addCaption (juce::Label&, const juce::String& text);
    void addKnob (Knob&, zirod::Param, const juce::String& caption, const juce::String& tooltip);
    void addCombo (juce::ComboBox&, std::unique_ptr<ComboAttachment>&, zirod::Param,
                   const juce::String& tooltip);
    void updateTargetMode();

    // built in this order and destroyed in the reverse one: every attachment comes
    // after the control it binds, so it lets go of the control before the control goes
    ZereRiserProcessor& riserProcessor;
    TarnLookAndFeel lookAndFeel;
    juce::TooltipWindow tooltipWindow;
    Content content;
    juce::HyperlinkButton websiteLink;
    RiserDisplay display;
    OnScreenKeyboard keyboard;
    AudioDeviceNotice deviceNotice;   // over the display, so added after it

    juce::Label noiseCaption, playCaption, filterCaption, lengthCaption, directionCaption,
        targetCaption, tempoCaption;

    ChoiceButtons noiseButtons, playButtons, filterButtons, directionButtons, targetModeButtons;

    juce::ComboBox lengthBox, octavesBox, targetBox;
    std::unique_ptr<ComboAttachment> lengthAttachment, octavesAttachment, targetAttachment;

    juce::Slider tempoSlider;
    std::unique_ptr<SliderMirrorAttachment> tempoAttachment;
    juce::Label tempoLabel;

    std::array<Knob, 12> knobs;

    int32_t refusedStatesTold = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZereRiserEditor)
};
