/*
 * Keeps the riser panel current without painting when nothing shown has changed. Each timer tick
 * runs refresh(), which copies the processor's published sweep into members, has takeSnapshot()
 * combine them with the parameters, and compares the result with lastShown, the state at the last
 * repaint the poll asked for. The members must be set before the snapshot is taken, since it reads
 * them.
 */
#include "RiserDisplay.h"

#include "Divisions.h"
#include "PluginProcessor.h"
#include "Utf8.h"
#include "RiserDisplayParts.h"

using namespace riserdisplay;
using zirod::Param;

// The display as a whole: construction, the 30 Hz poll of what the processor publishes,
// and the snapshot that decides whether a repaint is due.

//==============================================================================
RiserDisplay::RiserDisplay (ZereRiserProcessor& p)
    : processor (p),
      modeButtons (p.parameters().object (Param::curveMode),
                   { zirod::utf8 ("Verlauf aus dem Kurven-Regler (früh steil oder erst zum Schluss)"),
                     zirod::utf8 ("Selbst gezeichneter Verlauf: Doppelklick setzt einen Punkt, Ziehen verschiebt ihn, "
                                  "Ziehen an der Mitte eines Abschnitts biegt ihn, Doppelklick auf einen Punkt "
                                  "löscht ihn, Rechtsklick öffnet Vorlagen. Mit Umschalt rastet der Punkt auf "
                                  "Halbtönen ein.") })
{
    addAndMakeVisible (modeButtons);
    // Repaints at once instead of waiting for the next tick; lastShown stays as it is, so the poll
    // still notices the new mode itself.
    modeButtons.onChange = [this] (int) { repaint(); };
    startTimerHz (30);
}

RiserDisplay::~RiserDisplay()
{
    // The Timer base is destroyed after the members, so the ticks end here, before the members go.
    stopTimer();
}

void RiserDisplay::resized()
{
    // Half of 192 is 96, which centres the buttons: a panel 948 wide puts them at x = 378. They
    // end at y = 29, above the plot's top at 40.
    modeButtons.setBounds (getWidth() / 2 - 96, 7, 192, 22);
}

void RiserDisplay::timerCallback()
{
    refresh();
}

bool RiserDisplay::refresh()
{
    // Loaded once, so the sounding test and the stored progress agree within a tick.
    const auto p = processor.sweepPosition.load();
    const auto params = processor.readParams();
    const bool sounding = zirod::PublishedSweep::decode (p).isSounding();

    if (sounding)
    {
        startNote = processor.sweepStartNote.load();
        targetNote = processor.sweepEndNote.load();
        upAndBack = processor.sweepUpAndBack.load();
        returning = processor.sweepReturning.load();
    }
    else
    {
        // between risers the last start note stays and the target follows the knobs
        targetNote = (float) riser::endNoteFor (juce::roundToInt (startNote), params);
        upAndBack = params.direction == riser::Direction::upAndBack;
        returning = false;
    }

    progress = p;

    // a sounding riser moves every tick; otherwise only a change is worth a paint
    auto shown = takeSnapshot (params);

    // The tick after a riser ends still paints, because its progress differs from the last one
    // shown.
    if (sounding || ! lastShown.has_value() || ! (shown == *lastShown))
    {
        lastShown = std::move (shown);
        repaint();
        return true;
    }

    return false;
}

//==============================================================================
bool RiserDisplay::Snapshot::operator== (const Snapshot& o) const noexcept
{
    // A field added to Snapshot belongs here and in takeSnapshot() too, or a change to it alone
    // goes unpainted between risers.
    return progress == o.progress && startNote == o.startNote && targetNote == o.targetNote
        && upAndBack == o.upAndBack && returning == o.returning
        && play == o.play && targetMode == o.targetMode && curveMode == o.curveMode
        && knobCurve == o.knobCurve && swell == o.swell && swirl == o.swirl
        && curve == o.curve
        && lengthSeconds == o.lengthSeconds && bpm == o.bpm && hostTempo == o.hostTempo
        && numerator == o.numerator && denominator == o.denominator && lengthIndex == o.lengthIndex;
}

RiserDisplay::Snapshot RiserDisplay::takeSnapshot (const riser::Params& params) const
{
    Snapshot s;
    s.progress = progress;
    s.startNote = startNote;
    s.targetNote = targetNote;
    s.upAndBack = upAndBack;
    s.returning = returning;
    s.play = params.play;
    s.targetMode = params.targetMode;
    s.curveMode = params.curveMode;
    s.knobCurve = params.curve;
    s.swell = params.swell;
    s.swirl = params.swirl;
    s.curve = processor.getCurve();
    s.lengthSeconds = processor.currentLengthSeconds();
    s.bpm = processor.currentBpm.load();
    s.hostTempo = processor.hostTempo.load();
    s.numerator = processor.timeSigNumerator.load();
    s.denominator = processor.timeSigDenominator.load();
    // Rounded, then held within the divisions: 2.6 gives 3, and anything past the end gives the
    // last index.
    s.lengthIndex = juce::jlimit (0, riser::kNumDivisions - 1,
                                  juce::roundToInt (processor.parameters().plain (Param::length)));
    return s;
}
