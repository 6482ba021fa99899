#include "RiserDisplay.h"

#include "PluginProcessor.h"
#include "PublishedSweep.h"
#include "SwellAndSwirl.h"
#include "TarnFont.h"
#include "RiserDisplayParts.h"

using namespace riserdisplay;

// The picture: panel, grids, the ribbon of the course, the drawn curve's handles, the
// playhead and the texts.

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
    const auto snap = takeSnapshot (processor.readParams());
    const auto geometry = plot();
    const auto W = geometry.width;
    const auto H = geometry.height;
    const auto B = geometry.bottom;
    const auto s = startNote;
    const auto t = targetNote;
    const auto courseSeconds = snap.courseSeconds();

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
        g.drawText (snap.play == riser::PlayMode::hold ? "Loslassen" : "Wende",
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

            const auto f = snap.curveMode ? snap.curve.valueAt (w) : riser::knobCurveValue (w, snap.knobCurve);
            course.points[(size_t) j] = { geometry.xOfProgress (u), geometry.yOfNote (s + f * (t - s)) };

            if (j < kSteps)
                cycles += riser::swirlRate ((double) w) * dt;
        }

        const bool ripple = cycles < kDenseTremolo;
        double phase = 0.0;

        for (int j = 0; j <= kSteps; ++j)
        {
            const auto w = folds[(size_t) j];
            auto amp = riser::swellGain (w, (double) snap.swell);

            if (ripple)
                amp *= riser::tremoloGain ((double) snap.swirl, phase);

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
        const auto dot = [&g] (juce::Point<float> centre) {
            g.fillEllipse (centre.x - 3.5f, centre.y - 3.5f, 7.0f, 7.0f);
        };

        g.setColour (palette::amber);
        dot (course.points[0]);
        dot (course.points[upAndBack ? kSteps / 2 : kSteps]);
        dot (course.points[kSteps]);
    }

    // 9. the drawn curve's handles
    if (snap.curveMode && geometry.hasCourse())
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
