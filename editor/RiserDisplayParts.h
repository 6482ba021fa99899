#pragma once

// What the curve display's source files share: its measures, its colours and the texts
// of notes and seconds. Only the display's own files include this.

#include "Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace riserdisplay
{
    namespace palette = tarn::palette;

    constexpr int kSteps = 400;   // the course is sampled at kSteps + 1 points
    constexpr float kMinimumSpan = 12.0f;   // at least an octave is shown
    constexpr float kRangeMargin = 2.0f;   // semitones above and below the course
    constexpr float kPointReach = 9.0f;
    constexpr float kHandleReach = 8.0f;
    constexpr float kFlatSegment = 0.01f;   // a segment rising less has no bend handle
    constexpr float kMinimumCourse = 0.5f;   // start and target closer than this: nothing to edit
    constexpr double kDenseTremolo = 90.0;   // from this many cycles on the ribbon shows the swell alone
    constexpr double kMaxGridLines = 64.0;

    namespace colours
    {
        inline const juce::Colour panel = palette::faded (palette::navy, 0x9e);
        inline const juce::Colour outline = palette::track;
        inline const juce::Colour noteLine = palette::faded (palette::track, 0xe6);
        inline const juce::Colour noteLabel = palette::muted;
        inline const juce::Colour beatLine = palette::faded (palette::white, 0x0d);
        inline const juce::Colour barLine = palette::faded (palette::white, 0x1f);
        inline const juce::Colour turnLine = palette::faded (palette::amber, 0x80);
        inline const juce::Colour ribbonDim = palette::faded (palette::accent, 0x40);
        inline const juce::Colour ribbonBright = palette::faded (palette::glow, 0xd9);
        inline const juce::Colour centreLine = palette::faded (palette::white, 0xd9);
        inline const juce::Colour handleLit = palette::faded (palette::amber, 0xf2);
        inline const juce::Colour handle = palette::faded (palette::amber, 0x8c);
        inline const juce::Colour pointFill = palette::navy;
        inline const juce::Colour lengthText = palette::paleBlue;
        inline const juce::Colour hint = palette::faded (palette::muted, 0xd9);
    }

    inline juce::String decimalComma (const juce::String& number)
    {
        return number.replaceCharacter ('.', ',');
    }

    /** Below a second in whole milliseconds, else seconds with two decimals. */
    inline juce::String secondsLabel (double seconds)
    {
        if (seconds < 1.0)
            return juce::String ((juce::int64) std::nearbyint (seconds * 1000.0)) + " ms";

        return decimalComma (juce::String (seconds, 2)) + " s";
    }

    /** "C4" for note 60; notes outside MIDI's range have no name. */
    inline juce::String noteName (int note)
    {
        if (note < 0 || note > 127)
            return {};

        return juce::MidiMessage::getMidiNoteName (note, true, true, 4);
    }
}
