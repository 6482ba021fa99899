/*
 * Converts riser progress, notes and sweep to pixels and back. plot() builds a fresh Plot from the
 * current size and notes, which painting, hit testing and dragging share so that handles are
 * grabbed where they are drawn. The pixel-to-value methods don't clamp, and callers check
 * hasCourse() and a positive size before using them.
 */
#include "RiserDisplay.h"

#include "CurveEdits.h"
#include "RiserDisplayParts.h"

using namespace riserdisplay;

// The one mapping between the riser and the display's pixels.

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
    // Right of the turn this passes 1 instead of folding back, so a drag there clamps to the
    // curve's end.
    return upAndBack ? u * 2.0f : u;
}

float RiserDisplay::Plot::sweepAt (float py) const noexcept
{
    const auto note = lowNote + (bottom - py) / height * (highNote - lowNote);
    // The signed interval makes a falling riser also read 0 at its start and 1 at its target.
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
        // Notes 60 and 64 span 4, so each side grows by 4; with margins, 54 to 70 is shown.
        const auto grow = (kMinimumSpan - (b - a)) * 0.5f;
        a -= grow;
        b += grow;
    }

    p.lowNote = a - kRangeMargin;
    p.highNote = b + kRangeMargin;
    return p;
}
