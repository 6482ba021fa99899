/*
 * Builds the panel's German texts. The forms without arguments read the processor's parameters
 * into a new snapshot and pass it to their overload, which does the formatting. The overloads also
 * read the panel's own notes and its up-and-back flag, so a text depends on both the snapshot and
 * the members.
 */
#include "RiserDisplay.h"

#include "Divisions.h"
#include "PluginProcessor.h"
#include "Utf8.h"
#include "RiserDisplayParts.h"

using namespace riserdisplay;

// The texts the panel shows: the notes and the interval, the length and the tempo, the
// hint and the duration.

juce::String RiserDisplay::titleText() const { return titleText (takeSnapshot (processor.readParams())); }
juce::String RiserDisplay::hintText() const { return hintText (takeSnapshot (processor.readParams())); }
juce::String RiserDisplay::durationText() const { return durationText (takeSnapshot (processor.readParams())); }

juce::String RiserDisplay::titleText (const Snapshot& snap) const
{
    const auto arrow = zirod::utf8 ("  →  ");
    const auto startName = noteName (juce::roundToInt (startNote));

    auto text = startName + arrow + noteName (juce::roundToInt (targetNote));

    if (upAndBack)
        text << arrow << startName;

    const auto d = (int) std::nearbyint (targetNote - startNote);
    const auto sign = d < 0 ? zirod::utf8 ("−") : juce::String ("+");

    // Whole octaves are counted in octaves, other distances in semitones: -24 gives "−2 Okt", 7
    // gives "+7 HT". In target mode even 12 stays "+12 HT".
    if (d % 12 == 0 && ! snap.targetMode)
        text << "   (" << sign << juce::String (std::abs (d) / 12) << " Okt)";
    else
        text << "   (" << sign << juce::String (std::abs (d)) << " HT)";

    return text;
}

juce::String RiserDisplay::lengthText() const { return lengthText (takeSnapshot (processor.readParams())); }

juce::String RiserDisplay::lengthText (const Snapshot& snap) const
{
    // The index is used unchecked, so the snapshot must hold a valid entry of kDivisions.
    return juce::String (riser::kDivisions[snap.lengthIndex].label)
        + " = " + secondsLabel (snap.lengthSeconds)
        + zirod::utf8 ("  ·  ")
        + decimalComma (juce::String ((double) snap.bpm, 1)) + " BPM"
        + (snap.hostTempo ? " aus der DAW" : " (eigenes Tempo)");
}

juce::String RiserDisplay::hintText (const Snapshot& snap) const
{
    // This test comes first, so equal notes override the curve hint too.
    if (std::abs (targetNote - startNote) < kMinimumCourse)
        return zirod::utf8 ("Start- und Zielton sind gleich – nichts zu zeichnen");

    if (snap.curveMode)
        return zirod::utf8 ("Doppelklick: Punkt setzen/löschen · Ziehen: verschieben · "
                            "Mitte ziehen: biegen · Rechtsklick: Vorlagen");

    return zirod::utf8 ("Doppelklick: Kurve selbst zeichnen · Rechtsklick: Vorlagen");
}

juce::String RiserDisplay::durationText (const Snapshot& snap) const
{
    const auto seconds = secondsLabel (snap.lengthSeconds);
    // The length covers one direction; the way back shows as a factor, not as a doubled sum.
    return upAndBack ? zirod::utf8 ("2 × ") + seconds : seconds;
}
