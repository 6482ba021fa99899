#pragma once

#include "CurveShape.h"

namespace riser
{

    // The edits a user makes to a drawn curve, as pure functions: each takes a curve and
    // returns the edited copy. Coordinates are the curve's own: progress (x) and sweep
    // position (y), both 0..1. None of them repairs the whole curve; the processor
    // sanitises whatever it is handed.

    /** The sweep position at the middle of a segment's time, where its bend handle sits:
    the segment has come 2^-e of its rise there. */
    float segmentMiddleSweep (const CurveShape&, int segment) noexcept;

    /** A new point at (progress, sweep), placed before the first inner point at or after
    it, so that it splits a segment; both halves keep that segment's bend. The progress
    stays clear of the first and last point's time. A full curve comes back unchanged. */
    CurveShape withPointInserted (const CurveShape&, float progress, float sweep) noexcept;

    /** An inner point removed; the merged segment keeps the bend of the segment before
    it. The first and the last point cannot be removed: the curve comes back unchanged. */
    CurveShape withPointRemoved (const CurveShape&, int index) noexcept;

    /** A point moved to (progress, sweep), both clamped to 0..1. An inner point stays
    kPointGap clear of its neighbours in time; the first and last keep their time and
    move in pitch only. */
    CurveShape withPointMoved (const CurveShape&, int index, float progress, float sweep) noexcept;

    /** The segment bent so that its middle sits at the given sweep position: the handle
    follows the pointer's height. Pulling towards the segment's end reaches bend -1;
    pulling towards its start stops at kSteepestBend. */
    CurveShape withSegmentBentThrough (const CurveShape&, int segment, float sweep) noexcept;

    /** The segment made straight (bend 0). */
    CurveShape withSegmentStraightened (const CurveShape&, int segment) noexcept;

    /** Whether the curve is still the plain default line from (0, 0) to (1, 1). */
    bool isPlainLine (const CurveShape&) noexcept;

    /** How close an inner point may come to its neighbours' time. */
    constexpr float kPointGap = 0.001f;

    /** How close a new point may come to the start and the end of the curve's time. */
    constexpr float kInsertMargin = 0.0005f;

    /** The bend reached at 2 % of a segment's rise, the steepest a handle can pull. */
    constexpr float kSteepestBend = 0.832227051f;

}   // namespace riser
