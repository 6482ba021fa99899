/*
 * Lets tests reach the controls inside an open editor and run its periodic update without waiting
 * for the timer. The accessors return references to the editor's own members, not copies, so a
 * test can click, move or inspect the real control, but only while the editor lives. Two free
 * functions read a component's alpha to tell a dimmed control from one in use.
 */
#pragma once

#include "PluginEditor.h"

#include "Rendering.h"

#include <functional>
#include <vector>

/** Reaches the editor's controls by name, and runs its timer step at once. */
struct EditorTestAccess
{
    using Editor = ZereRiserEditor;

    static Editor::Content& content (Editor& e) { return e.content; }
    static juce::TooltipWindow& tooltipWindow (Editor& e) { return e.tooltipWindow; }
    static juce::HyperlinkButton& websiteLink (Editor& e) { return e.websiteLink; }
    static RiserDisplay& display (Editor& e) { return e.display; }
    static juce::MidiKeyboardComponent& keyboard (Editor& e) { return e.keyboard; }
    static AudioDeviceNotice& deviceNotice (Editor& e) { return e.deviceNotice; }

    static juce::Label& noiseCaption (Editor& e) { return e.noiseCaption; }
    static juce::Label& playCaption (Editor& e) { return e.playCaption; }
    static juce::Label& filterCaption (Editor& e) { return e.filterCaption; }
    static juce::Label& lengthCaption (Editor& e) { return e.lengthCaption; }
    static juce::Label& directionCaption (Editor& e) { return e.directionCaption; }
    static juce::Label& targetCaption (Editor& e) { return e.targetCaption; }
    static juce::Label& tempoCaption (Editor& e) { return e.tempoCaption; }

    static ChoiceButtons& noiseButtons (Editor& e) { return e.noiseButtons; }
    static ChoiceButtons& playButtons (Editor& e) { return e.playButtons; }
    static ChoiceButtons& filterButtons (Editor& e) { return e.filterButtons; }
    static ChoiceButtons& directionButtons (Editor& e) { return e.directionButtons; }
    static ChoiceButtons& targetModeButtons (Editor& e) { return e.targetModeButtons; }

    static juce::ComboBox& lengthBox (Editor& e) { return e.lengthBox; }
    static juce::ComboBox& octavesBox (Editor& e) { return e.octavesBox; }
    static juce::ComboBox& targetBox (Editor& e) { return e.targetBox; }

    static juce::Slider& tempoSlider (Editor& e) { return e.tempoSlider; }
    static juce::Label& tempoLabel (Editor& e) { return e.tempoLabel; }

    /* The index is not checked here, so it must stay below numKnobs(). */
    static Editor::Knob& knob (Editor& e, size_t i) { return e.knobs[i]; }
    static size_t numKnobs (Editor& e) { return e.knobs.size(); }

    /* Runs on the caller's thread, which should be the message thread, where a JUCE timer would
       call it. */
    static void runTimerStep (Editor& e) { e.timerCallback(); }
};

/** Whether a component is shown as a control that is not in use. */
inline bool isDimmed (const juce::Component& c)
{
    /* A component keeps its alpha in 8 bits, so 0.35 comes back as 89/255, about 0.349. An exact
       comparison would fail; one 8-bit step of tolerance absorbs the rounding. */
    return std::abs (c.getAlpha() - 0.35f) < 1.0f / 255.0f;
}

/* Full alpha survives the 8-bit storage exactly as 255/255, so no tolerance is needed. This is
   about alpha and unrelated to Component::isOpaque(), which concerns painting. */
inline bool isOpaque (const juce::Component& c)
{
    return c.getAlpha() == 1.0f;
}
