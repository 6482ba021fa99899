#include "RiserDisplay.h"

#include "CurveEdits.h"
#include "Divisions.h"
#include "JuceCompat.h"
#include "Palette.h"
#include "PluginProcessor.h"
#include "SwellAndSwirl.h"
#include "TarnFont.h"
#include "Utf8.h"

#include <array>
#include <cmath>
#include <limits>

namespace
{
    using zirod::Param;
    namespace palette = tarn::palette;

    constexpr int kSteps = 400;               // the course is sampled at kSteps + 1 points
    constexpr float kMinimumSpan = 12.0f;     // at least an octave is shown
    constexpr float kRangeMargin = 2.0f;      // semitones above and below the course
    constexpr float kPointReach = 9.0f;
    constexpr float kHandleReach = 8.0f;
    constexpr float kFlatSegment = 0.01f;     // a segment rising less has no bend handle
    constexpr float kMinimumCourse = 0.5f;    // start and target closer than this: nothing to edit
    constexpr double kDenseTremolo = 90.0;    // from this many cycles on the ribbon shows the swell alone
    constexpr double kMaxGridLines = 64.0;

    // the templates the menu's items 1 to 8 apply, in menu order
    constexpr int presets[RiserDisplay::kNumTemplates] = { 0, 1, 2, 3, 4, 5, 6, 7 };

    namespace colours
    {
        const juce::Colour panel = palette::faded (palette::navy, 0x9e);
        const juce::Colour outline = palette::track;
        const juce::Colour noteLine = palette::faded (palette::track, 0xe6);
        const juce::Colour noteLabel = palette::muted;
        const juce::Colour beatLine = palette::faded (palette::white, 0x0d);
        const juce::Colour barLine = palette::faded (palette::white, 0x1f);
        const juce::Colour turnLine = palette::faded (palette::amber, 0x80);
        const juce::Colour ribbonDim = palette::faded (palette::accent, 0x40);
        const juce::Colour ribbonBright = palette::faded (palette::glow, 0xd9);
        const juce::Colour centreLine = palette::faded (palette::white, 0xd9);
        const juce::Colour handleLit = palette::faded (palette::amber, 0xf2);
        const juce::Colour handle = palette::faded (palette::amber, 0x8c);
        const juce::Colour pointFill = palette::navy;
        const juce::Colour lengthText = palette::paleBlue;
        const juce::Colour hint = palette::faded (palette::muted, 0xd9);
    }

    juce::String decimalComma (const juce::String& number)
    {
        return number.replaceCharacter ('.', ',');
    }

    /** Below a second in whole milliseconds, else seconds with two decimals. */
    juce::String secondsLabel (double seconds)
    {
        if (seconds < 1.0)
            return juce::String ((juce::int64) std::nearbyint (seconds * 1000.0)) + " ms";

        return decimalComma (juce::String (seconds, 2)) + " s";
    }

    /** "C4" for note 60; notes outside MIDI's range have no name. */
    juce::String noteName (int note)
    {
        if (note < 0 || note > 127)
            return {};

        return juce::MidiMessage::getMidiNoteName (note, true, true, 4);
    }

    /** Towards zero, and safe for values no int holds (the change key must never be undefined). */
    int32_t truncated (double value)
    {
        if (! std::isfinite (value))
            return 0;

        return (int32_t) juce::jlimit ((double) std::numeric_limits<int32_t>::min(),
                                       (double) std::numeric_limits<int32_t>::max(), value);
    }

}

//==============================================================================
/** Everything one paint or one text reads from the processor, read once. */
struct RiserDisplay::Snapshot
{
    riser::Params params;
    riser::CurveShape curve;
    double lengthSeconds = 0.0;
    float bpm = 120.0f;
    bool hostTempo = false;
    int numerator = 4;
    int denominator = 4;
    int lengthIndex = 0;

    /** The time the plot spans: one pass, or there and back again. */
    double courseSeconds (bool upAndBack) const   { return upAndBack ? 2.0 * lengthSeconds : lengthSeconds; }
};

RiserDisplay::Snapshot RiserDisplay::takeSnapshot() const
{
    Snapshot s;
    s.params = processor.readParams();
    s.curve = processor.getCurve();
    s.lengthSeconds = processor.currentLengthSeconds();
    s.bpm = processor.currentBpm.load();
    s.hostTempo = processor.hostTempo.load();
    s.numerator = processor.timeSigNumerator.load();
    s.denominator = processor.timeSigDenominator.load();
    s.lengthIndex = juce::jlimit (0, riser::kNumDivisions - 1,
                                  juce::roundToInt (processor.parameters().plain (Param::length)));
    return s;
}

//==============================================================================
float RiserDisplay::Plot::xOfProgress (float u) const noexcept
{
    return kPlotLeft + u * width;
}

float RiserDisplay::Plot::yOfNote (float note) const noexcept
{
    return bottom - (note - lowNote) / (highNote - lowNote) * height;
}

juce::Point<float> RiserDisplay::Plot::curvePosition (float curveProgress, float sweep) const noexcept
{
    // with up-and-back the curve fills the left half; the right half is its mirror
    const auto u = upAndBack ? curveProgress * 0.5f : curveProgress;
    return { xOfProgress (u), yOfNote (startNote + sweep * (targetNote - startNote)) };
}

juce::Point<float> RiserDisplay::Plot::pointPosition (const riser::CurveShape& c, int i) const noexcept
{
    return curvePosition (c.x[i], c.y[i]);
}

juce::Point<float> RiserDisplay::Plot::handlePosition (const riser::CurveShape& c, int i) const noexcept
{
    return curvePosition ((c.x[i] + c.x[i + 1]) * 0.5f, riser::segmentMiddleSweep (c, i));
}

float RiserDisplay::Plot::curveProgressAt (float px) const noexcept
{
    const auto u = (px - kPlotLeft) / width;
    return upAndBack ? u * 2.0f : u;
}

float RiserDisplay::Plot::sweepAt (float py) const noexcept
{
    const auto note = lowNote + (bottom - py) / height * (highNote - lowNote);
    return (note - startNote) / (targetNote - startNote);
}

bool RiserDisplay::Plot::hasCourse() const noexcept
{
    return std::abs (targetNote - startNote) >= kMinimumCourse;
}

RiserDisplay::Plot RiserDisplay::plot() const noexcept
{
    Plot p;
    p.width = (float) getWidth() - (kPlotLeft + kPlotRightMargin);
    p.height = (float) getHeight() - (kPlotTop + kPlotBottomMargin);
    p.bottom = kPlotTop + p.height;
    p.startNote = startNote;
    p.targetNote = targetNote;
    p.upAndBack = upAndBack;

    auto a = std::min (startNote, targetNote);
    auto b = std::max (startNote, targetNote);

    if (b - a < kMinimumSpan)
    {
        const auto grow = (kMinimumSpan - (b - a)) * 0.5f;
        a -= grow;
        b += grow;
    }

    p.lowNote = a - kRangeMargin;
    p.highNote = b + kRangeMargin;
    return p;
}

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
    modeButtons.onChange = [this] (int) { repaint(); };
    startTimerHz (30);
}

RiserDisplay::~RiserDisplay()
{
    stopTimer();
}

void RiserDisplay::resized()
{
    modeButtons.setBounds (getWidth() / 2 - 96, 7, 192, 22);
}

void RiserDisplay::timerCallback()
{
    refresh();
}

bool RiserDisplay::refresh()
{
    const auto p = processor.sweepPosition.load();
    const auto params = processor.readParams();

    if (zirod::PublishedSweep::decode (p).isSounding())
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

    // everything else the picture depends on, folded into one number (wrapping on overflow)
    const auto len = processor.currentLengthSeconds();
    const auto bpm = processor.currentBpm.load();
    uint32_t key = (uint32_t) processor.curveVersion.load() * 104729u;
    key += params.curveMode ? 15485863u : 0u;
    key += upAndBack ? 7919u : 0u;
    key += (uint32_t) params.play * 4001u;
    key += (uint32_t) truncated ((double) params.curve * 1000.0) * 31u;
    key += (uint32_t) truncated ((double) params.swell * 1000.0) * 17u;
    key += (uint32_t) truncated ((double) params.swirl * 1000.0) * 7u;
    key += (uint32_t) truncated ((double) targetNote) * 131u;
    key += (uint32_t) truncated (len * 1000.0);
    key += (uint32_t) truncated ((double) bpm * 10.0) * 3u;
    const auto changeKey = (int32_t) key;

    // a sounding riser moves every tick; otherwise only a change is worth a paint
    if (zirod::PublishedSweep::decode (p).isSounding() || ! zirod::approximatelyEqual (p, lastProgress) || changeKey != lastChangeKey)
    {
        lastChangeKey = changeKey;
        lastProgress = p;
        repaint();
        return true;
    }

    return false;
}

//==============================================================================
juce::String RiserDisplay::titleText() const      { return titleText (takeSnapshot()); }
juce::String RiserDisplay::hintText() const       { return hintText (takeSnapshot()); }
juce::String RiserDisplay::durationText() const   { return durationText (takeSnapshot()); }

juce::String RiserDisplay::titleText (const Snapshot& snap) const
{
    const auto arrow = zirod::utf8 ("  →  ");
    const auto startName = noteName (juce::roundToInt (startNote));

    auto text = startName + arrow + noteName (juce::roundToInt (targetNote));

    if (upAndBack)
        text << arrow << startName;

    const auto d = (int) std::nearbyint (targetNote - startNote);
    const auto sign = d < 0 ? zirod::utf8 ("−") : juce::String ("+");

    if (d % 12 == 0 && ! snap.params.targetMode)
        text << "   (" << sign << juce::String (std::abs (d) / 12) << " Okt)";
    else
        text << "   (" << sign << juce::String (std::abs (d)) << " HT)";

    return text;
}

juce::String RiserDisplay::lengthText() const    { return lengthText (takeSnapshot()); }

juce::String RiserDisplay::lengthText (const Snapshot& snap) const
{
    return juce::String (riser::kDivisions[snap.lengthIndex].label)
         + " = " + secondsLabel (snap.lengthSeconds)
         + zirod::utf8 ("  ·  ")
         + decimalComma (juce::String ((double) snap.bpm, 1)) + " BPM"
         + (snap.hostTempo ? " aus der DAW" : " (eigenes Tempo)");
}

juce::String RiserDisplay::hintText (const Snapshot& snap) const
{
    if (std::abs (targetNote - startNote) < kMinimumCourse)
        return zirod::utf8 ("Start- und Zielton sind gleich – nichts zu zeichnen");

    if (snap.params.curveMode)
        return zirod::utf8 ("Doppelklick: Punkt setzen/löschen · Ziehen: verschieben · "
                            "Mitte ziehen: biegen · Rechtsklick: Vorlagen");

    return zirod::utf8 ("Doppelklick: Kurve selbst zeichnen · Rechtsklick: Vorlagen");
}

juce::String RiserDisplay::durationText (const Snapshot& snap) const
{
    const auto seconds = secondsLabel (snap.lengthSeconds);
    return upAndBack ? zirod::utf8 ("2 × ") + seconds : seconds;
}

//==============================================================================
namespace
{
    /** The course sampled across the plot: where it runs and how thick its ribbon is. */
    struct Course
    {
        std::array<juce::Point<float>, kSteps + 1> points;
        std::array<float, kSteps + 1> widths;
    };

    /** The outline of a circle as one filled ring: the pixels of stroking it, without
        building a stroke, which counts with 32 points and 31 handles in every frame. */
    void fillRing (juce::Graphics& g, juce::Point<float> centre, float diameter, float thickness)
    {
        juce::Path ring;
        ring.addEllipse (juce::Rectangle<float> (diameter + thickness, diameter + thickness).withCentre (centre));
        ring.addEllipse (juce::Rectangle<float> (diameter - thickness, diameter - thickness).withCentre (centre));
        ring.setUsingNonZeroWinding (false);
        g.fillPath (ring);
    }

    /** The progress shown at a place on the time axis: up-and-back folds the second half back. */
    float foldAt (float u, bool upAndBack)
    {
        if (! upAndBack)
            return u;

        return u < 0.5f ? 2.0f * u : 2.0f * (1.0f - u);
    }
}

void RiserDisplay::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    // 1. the panel
    g.setColour (colours::panel);
    g.fillRoundedRectangle (bounds, 12.0f);
    g.setColour (colours::outline);
    g.drawRoundedRectangle (bounds.reduced (0.5f), 12.0f, 1.0f);

    // 2. everything this paint reads, once
    const auto snap = takeSnapshot();
    const auto& params = snap.params;
    const auto geometry = plot();
    const auto W = geometry.width;
    const auto H = geometry.height;
    const auto B = geometry.bottom;
    const auto s = startNote;
    const auto t = targetNote;
    const auto courseSeconds = snap.courseSeconds (upAndBack);

    // 3. a line and a name for every C in range
    g.setFont (tarn::font (11.0f, 0));

    for (auto n = (int) std::ceil (geometry.lowNote); n <= (int) geometry.highNote; ++n)
    {
        if (n % 12 != 0)
            continue;

        const auto y = geometry.yOfNote ((float) n);
        g.setColour (colours::noteLine);
        g.fillRect (kPlotLeft, y, W, 1.0f);
        g.setColour (colours::noteLabel);
        g.drawText (noteName (n), juce::Rectangle<float> (6.0f, y - 8.0f, 40.0f, 16.0f),
                    juce::Justification::centredRight, true);
    }

    // 4. beats, or bars only when there are many; nothing when even those would crowd
    {
        const auto beats = courseSeconds * (double) snap.bpm / 60.0;
        const auto beatsPerBar = (double) std::max (1, snap.numerator) * 4.0 / (double) std::max (1, snap.denominator);
        const auto step = beats > 24.0 ? beatsPerBar : 1.0;

        if (beats / step <= kMaxGridLines)
        {
            for (auto b = step; b < beats - 0.000001; b += step)
            {
                const auto x = kPlotLeft + (float) (b / beats) * W;
                const bool isBar = std::fmod (b + 0.000001, beatsPerBar) < 0.001;
                g.setColour (isBar ? colours::barLine : colours::beatLine);
                g.fillRect (x, kPlotTop, 1.0f, H);
            }
        }
    }

    // 5. the turn of an up-and-back riser
    if (upAndBack)
    {
        const auto x = kPlotLeft + W * 0.5f;
        g.setColour (colours::turnLine);

        for (auto y = kPlotTop; y < B; y += 8.0f)
            g.fillRect (x, y, 1.0f, 4.0f);

        g.setColour (palette::amber);
        g.setFont (tarn::font (11.0f, 1));
        // in hold mode the way back begins when the key is let go
        g.drawText (params.play == riser::PlayMode::hold ? "Loslassen" : "Wende",
                    juce::Rectangle<float> (x - 60.0f, B + 5.0f, 120.0f, 14.0f),
                    juce::Justification::centred, true);
    }

    // the course, its loudness and its swirl
    Course course;
    {
        const auto dt = courseSeconds / kSteps;
        std::array<float, kSteps + 1> folds;
        double cycles = 0.0;

        for (int j = 0; j <= kSteps; ++j)
        {
            const auto u = (float) j / (float) kSteps;
            const auto w = foldAt (u, upAndBack);
            folds[(size_t) j] = w;

            const auto f = params.curveMode ? snap.curve.valueAt (w) : riser::knobCurveValue (w, params.curve);
            course.points[(size_t) j] = { geometry.xOfProgress (u), geometry.yOfNote (s + f * (t - s)) };

            if (j < kSteps)
                cycles += riser::swirlRate ((double) w) * dt;
        }

        const bool ripple = cycles < kDenseTremolo;
        double phase = 0.0;

        for (int j = 0; j <= kSteps; ++j)
        {
            const auto w = folds[(size_t) j];
            auto amp = riser::swellGain (w, (double) params.swell);

            if (ripple)
                amp *= riser::tremoloGain ((double) params.swirl, phase);

            course.widths[(size_t) j] = (float) (18.0 * amp + 2.0);
            phase += riser::swirlRate ((double) w) * dt;
        }
    }

    // 6. the ribbon, brightening up to the end (or to the turn)
    {
        juce::Path ribbon;
        ribbon.preallocateSpace (3 * (2 * kSteps + 2) + 1);
        ribbon.startNewSubPath (course.points[0].translated (0.0f, -course.widths[0] * 0.5f));

        for (int j = 1; j <= kSteps; ++j)
            ribbon.lineTo (course.points[(size_t) j].translated (0.0f, -course.widths[(size_t) j] * 0.5f));

        for (int j = kSteps; j >= 0; --j)
            ribbon.lineTo (course.points[(size_t) j].translated (0.0f, course.widths[(size_t) j] * 0.5f));

        ribbon.closeSubPath();

        const auto xEnd = upAndBack ? kPlotLeft + W * 0.5f : kPlotLeft + W;
        juce::ColourGradient fill (colours::ribbonDim, kPlotLeft, 0.0f, colours::ribbonBright, xEnd, 0.0f, false);

        if (upAndBack)
            fill.addColour (1.0, colours::ribbonDim);   // right of the turn it stays dim

        g.setGradientFill (fill);
        g.fillPath (ribbon);
    }

    // 7. its centre line
    {
        juce::Path line;
        line.preallocateSpace (3 * (kSteps + 1));
        line.startNewSubPath (course.points[0]);

        for (int j = 1; j <= kSteps; ++j)
            line.lineTo (course.points[(size_t) j]);

        g.setColour (colours::centreLine);
        g.strokePath (line, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // 8. start, turn or end, and end
    {
        const auto dot = [&g] (juce::Point<float> centre)
        {
            g.fillEllipse (centre.x - 3.5f, centre.y - 3.5f, 7.0f, 7.0f);
        };

        g.setColour (palette::amber);
        dot (course.points[0]);
        dot (course.points[upAndBack ? kSteps / 2 : kSteps]);
        dot (course.points[kSteps]);
    }

    // 9. the drawn curve's handles
    if (params.curveMode && geometry.hasCourse())
    {
        const auto& c = snap.curve;

        for (int i = 0; i + 1 < c.numPoints; ++i)
        {
            if (std::abs (c.y[i + 1] - c.y[i]) <= kFlatSegment)
                continue;

            const Hit here { segment, i };
            const bool lit = hover == here || drag == here;
            const auto d = lit ? 11.0f : 8.0f;
            const auto centre = geometry.handlePosition (c, i);
            g.setColour (lit ? colours::handleLit : colours::handle);
            fillRing (g, centre, d, 1.5f);
        }

        for (int i = 0; i < c.numPoints; ++i)
        {
            const Hit here { point, i };
            const auto d = (hover == here || drag == here) ? 15.0f : 11.0f;
            const auto centre = geometry.pointPosition (c, i);
            const auto circle = juce::Rectangle<float> (d, d).withCentre (centre);

            g.setColour (colours::pointFill);
            g.fillEllipse (circle);
            g.setColour (palette::amber);
            fillRing (g, centre, d, 2.0f);
            g.setColour (palette::white);
            g.fillEllipse (juce::Rectangle<float> (0.4f * d, 0.4f * d).withCentre (centre));
        }
    }

    // 10. the playhead: a glow that grows as the riser climbs, dimmed in the release
    if (const auto sweep = zirod::PublishedSweep::decode (progress); sweep.isSounding())
    {
        const bool released = sweep.stage == zirod::PublishedSweep::Stage::releasing;
        const auto S = juce::jlimit (0.0f, 1.0f, sweep.progress);
        float place = S;

        if (upAndBack)
            place = (released || returning) ? 1.0f - S * 0.5f : S * 0.5f;

        const auto k = (int) std::nearbyint (place * (float) kSteps);
        const auto q = course.points[(size_t) juce::jlimit (0, kSteps, k)];
        const auto fade = released ? 0.5f : 1.0f;
        const auto r = 10.0f * S + 12.0f;

        juce::ColourGradient glow (released ? palette::faded (palette::white, 0x80) : palette::white, q,
                                   palette::faded (palette::glow, 0x00), { q.x + 2.2f * r, q.y }, true);
        glow.addColour (0.3, palette::glow.withAlpha (0.8f * fade));
        g.setGradientFill (glow);
        g.fillEllipse (juce::Rectangle<float> (4.4f * r, 4.4f * r).withCentre (q));

        g.setColour (released ? palette::faded (palette::white, 0x80) : palette::white);
        g.fillEllipse (juce::Rectangle<float> (0.7f * r, 0.7f * r).withCentre (q));
    }

    const auto halfWidth = (float) getWidth() * 0.5f;

    // 11. the notes and the interval
    g.setColour (palette::white);
    g.setFont (tarn::font (15.0f, 1));
    g.drawText (titleText (snap), juce::Rectangle<float> (16.0f, 8.0f, halfWidth - 116.0f, 20.0f),
                juce::Justification::centredLeft, true);

    // 12. the length, its seconds and where the tempo comes from
    g.setColour (colours::lengthText);
    g.setFont (tarn::font (12.5f, 0));
    g.drawText (lengthText (snap), juce::Rectangle<float> (halfWidth + 104.0f, 8.0f, halfWidth - 120.0f, 20.0f),
                juce::Justification::centredRight, true);

    // 13. the bottom row
    g.setFont (tarn::font (11.0f, 0));
    g.setColour (colours::noteLabel);
    g.drawText ("0", juce::Rectangle<float> (42.0f, B + 5.0f, 20.0f, 14.0f), juce::Justification::centred, true);

    g.setColour (colours::hint);
    g.drawText (hintText (snap), juce::Rectangle<float> (70.0f, B + 5.0f, upAndBack ? W * 0.5f - 80.0f : W - 120.0f, 14.0f),
                juce::Justification::centredLeft, true);
    g.drawText (durationText (snap), juce::Rectangle<float> (kPlotLeft + W - 70.0f, B + 5.0f, 80.0f, 14.0f),
                juce::Justification::centredRight, true);
}

//==============================================================================
bool RiserDisplay::drawnCurveOn() const
{
    return processor.parameters().plain (Param::curveMode) > 0.5f;
}

RiserDisplay::Hit RiserDisplay::findHit (juce::Point<float> position) const
{
    const auto geometry = plot();

    if (! drawnCurveOn() || ! geometry.hasCourse())
        return {};

    const auto c = processor.getCurve();

    // the first point within reach wins, not the nearest: a point sitting on another
    // can still be dragged off it from the lower index
    for (int i = 0; i < c.numPoints; ++i)
        if (geometry.pointPosition (c, i).getDistanceFrom (position) < kPointReach)
            return { point, i };

    for (int i = 0; i + 1 < c.numPoints; ++i)
        if (std::abs (c.y[i + 1] - c.y[i]) > kFlatSegment
            && geometry.handlePosition (c, i).getDistanceFrom (position) < kHandleReach)
            return { segment, i };

    return {};
}

void RiserDisplay::hoverAt (juce::Point<float> position)
{
    const auto h = findHit (position);

    if (h == hover)
        return;

    hover = h;

    if (h.kind == point)
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    else if (h.kind == segment)
        setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    else
        setMouseCursor (juce::MouseCursor());

    repaint();
}

void RiserDisplay::mouseMove (const juce::MouseEvent& e)
{
    hoverAt (e.position);
}

void RiserDisplay::mouseExit (const juce::MouseEvent&)
{
    hover = {};
    repaint();
}

void RiserDisplay::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
    {
        showPresetMenu();
        return;
    }

    drag = findHit (e.position);
    editCurve = processor.getCurve();
}

void RiserDisplay::mouseDrag (const juce::MouseEvent& e)
{
    if (drag.kind == none)
        return;

    const auto geometry = plot();
    const auto i = drag.index;

    // a riser that started meanwhile may have made the course flat: then there is
    // nothing to map the mouse to
    if (! geometry.hasCourse() || geometry.width <= 0.0f || geometry.height <= 0.0f
        || i < 0 || i >= editCurve.numPoints)
        return;

    const auto u = juce::jlimit (0.0f, 1.0f, geometry.curveProgressAt (e.position.x));
    auto v = juce::jlimit (0.0f, 1.0f, geometry.sweepAt (e.position.y));

    if (drag.kind == point)
    {
        if (e.mods.isShiftDown())
        {
            const auto span = targetNote - startNote;
            v = juce::jlimit (0.0f, 1.0f, std::round (v * span) / span);
        }

        editCurve = riser::withPointMoved (editCurve, i, u, v);
    }
    else
    {
        if (i + 1 >= editCurve.numPoints)
            return;

        // the handle follows the mouse height
        editCurve = riser::withSegmentBentThrough (editCurve, i, v);
    }

    commit (editCurve);
}

void RiserDisplay::mouseUp (const juce::MouseEvent& e)
{
    drag = {};
    hoverAt (e.position);
}

void RiserDisplay::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto geometry = plot();

    if (! geometry.hasCourse())
        return;

    if (! drawnCurveOn())
    {
        // the first time, the drawn curve starts as the knob's course; later the
        // curve drawn before comes back
        if (riser::isPlainLine (processor.getCurve()))
            commit (curveTemplate (1, processor.parameters().plain (Param::curve)));
        else
            switchToDrawnCurve();

        return;
    }

    auto c = processor.getCurve();
    const auto hit = findHit (e.position);

    if (hit.kind == segment)
    {
        c = riser::withSegmentStraightened (c, hit.index);
    }
    else if (hit.kind == point)
    {
        // the first and the last point stay: the curve is committed unchanged
        c = riser::withPointRemoved (c, hit.index);
    }
    else
    {
        // a full curve takes no further point, and the click changes nothing at all
        if (c.numPoints >= riser::CurveShape::kMaxPoints || geometry.width <= 0.0f || geometry.height <= 0.0f)
            return;

        c = riser::withPointInserted (c, geometry.curveProgressAt (e.position.x), geometry.sweepAt (e.position.y));
    }

    commit (c);
    hoverAt (e.position);
}

//==============================================================================
void RiserDisplay::switchToDrawnCurve()
{
    auto* mode = &processor.parameters().object (Param::curveMode);
    mode->beginChangeGesture();
    mode->setValueNotifyingHost (1.0f);
    mode->endChangeGesture();
}

void RiserDisplay::commit (const riser::CurveShape& shape)
{
    processor.setCurve (shape);

    // drawing means wanting to hear the drawing
    if (processor.parameters().object (Param::curveMode).getValue() <= 0.5f)
        switchToDrawnCurve();

    repaint();
}

riser::CurveShape RiserDisplay::curveTemplate (int number, float knobCurve)
{
    switch (number)
    {
        // the knob raises progress to 2^(2c) and a segment to 2^(3b): bend 2c/3 is the same course
        case 1:  return riser::CurveShape::fromPoints ({ { 0.0f, 0.0f, knobCurve * 2.0f / 3.0f }, { 1.0f, 1.0f, 0.0f } });
        case 2:  return riser::CurveShape::fromPoints ({ { 0.0f, 0.0f, 0.6f }, { 1.0f, 1.0f, 0.0f } });
        case 3:  return riser::CurveShape::fromPoints ({ { 0.0f, 0.0f, -0.6f }, { 1.0f, 1.0f, 0.0f } });
        case 4:  return riser::CurveShape::fromPoints ({ { 0.0f, 0.0f, 0.55f }, { 0.5f, 0.5f, -0.55f }, { 1.0f, 1.0f, 0.0f } });

        // four steps, each a vertical jump right after its x
        case 5:  return riser::CurveShape::fromPoints ({ { 0.0f, 0.0f, 0.0f },          { 0.249f, 0.0f, 0.0f },
                                     { 0.25f, 1.0f / 3.0f, 0.0f },  { 0.499f, 1.0f / 3.0f, 0.0f },
                                     { 0.5f, 2.0f / 3.0f, 0.0f },   { 0.749f, 2.0f / 3.0f, 0.0f },
                                     { 0.75f, 1.0f, 0.0f },         { 1.0f, 1.0f, 0.0f } });

        // a wave of alternately bent segments
        case 6:  return riser::CurveShape::fromPoints ({ { 0.0f, 0.0f, -0.3f },   { 0.3f, 0.5f, 0.3f },   { 0.45f, 0.3f, -0.3f },
                                     { 0.7f, 0.8f, 0.3f },    { 0.82f, 0.65f, -0.3f }, { 1.0f, 1.0f, 0.0f } });

        // bent ramps with steep drops
        case 7:  return riser::CurveShape::fromPoints ({ { 0.0f, 0.0f, 0.3f },    { 0.22f, 0.32f, 0.0f },  { 0.23f, 0.12f, 0.3f },
                                     { 0.47f, 0.6f, 0.0f },   { 0.48f, 0.4f, 0.3f },   { 0.72f, 0.85f, 0.0f },
                                     { 0.73f, 0.65f, 0.3f },  { 1.0f, 1.0f, 0.0f } });

        case 0:
        default: return riser::CurveShape::fromPoints ({ { 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } });
    }
}

juce::PopupMenu RiserDisplay::createPresetMenu (bool drawnCurveIsOn)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Kurve zeichnen");
    menu.addItem (1, "Gerade");
    menu.addItem (2, zirod::utf8 ("Aus dem Kurven-Regler übernehmen"));
    menu.addItem (3, "Langsamer Start");
    menu.addItem (4, "Schneller Start");
    menu.addItem (5, "S-Kurve");
    menu.addItem (6, "Treppe (4 Stufen)");
    menu.addItem (7, "Welle");
    menu.addItem (8, zirod::utf8 ("Sägezahn"));
    menu.addSeparator();
    menu.addItem (kBackToKnobItem, zirod::utf8 ("Zurück zum Kurven-Regler"), drawnCurveIsOn);
    return menu;
}

void RiserDisplay::showPresetMenu()
{
    // the menu outlives this call: the result finds the display only if it still exists
    createPresetMenu (drawnCurveOn())
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMousePosition(),
                        [safeThis = juce::Component::SafePointer<RiserDisplay> (this)] (int result)
                        {
                            if (safeThis != nullptr)
                                safeThis->presetChosen (result);
                        });
}

void RiserDisplay::presetChosen (int result)
{
    if (result == kBackToKnobItem)
    {
        // the drawn curve stays stored for the way back
        auto* mode = &processor.parameters().object (Param::curveMode);

        if (mode->getValue() > 0.5f)
        {
            mode->beginChangeGesture();
            mode->setValueNotifyingHost (0.0f);
            mode->endChangeGesture();
        }

        return;
    }

    if (result >= 1 && result <= kNumTemplates)
        commit (curveTemplate (presets[result - 1], processor.parameters().plain (Param::curve)));
}
