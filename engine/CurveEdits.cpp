/*
 * Edits a curve by value: each edit copies the shape, changes the copy and returns it, unchanged
 * if the index or the point count rules the edit out. Points lie in order of x, and bend[i]
 * belongs to the segment from point i to point i + 1, so inserting and removing shift all three
 * arrays together. The first and last points cannot be removed or moved sideways.
 */
#include "CurveEdits.h"

#include <algorithm>
#include <cmath>

namespace riser
{

    float segmentMiddleSweep (const CurveShape& c, int i) noexcept
    {
        // Halfway along, a power curve with exponent e has risen by 0.5^e, which is 2^-e: exponent
        // 1 gives a half, 2 a quarter.
        const float middle = std::exp2 (-segmentExponent (c.bend[i]));
        return c.y[i] + (c.y[i + 1] - c.y[i]) * middle;
    }

    CurveShape withPointInserted (const CurveShape& curve, float progress, float sweep) noexcept
    {
        auto c = curve;

        if (c.numPoints >= CurveShape::kMaxPoints)
            return c;

        const float u = std::clamp (progress, kInsertMargin, 1.0f - kInsertMargin);
        const float v = std::clamp (sweep, 0.0f, 1.0f);

        // Unless an inner point lies at or after u, the new point goes just before the last one.
        int k = c.numPoints - 1;

        for (int j = 1; j <= c.numPoints - 2; ++j)
        {
            if (u <= c.x[j])
            {
                k = j;
                break;
            }
        }

        // Runs from the top down, so that each entry is copied before it is overwritten.
        for (int j = c.numPoints; j > k; --j)
        {
            c.x[j] = c.x[j - 1];
            c.y[j] = c.y[j - 1];
            c.bend[j] = c.bend[j - 1];
        }

        c.x[k] = u;
        c.y[k] = v;
        // Both halves of the split segment start with its old bend.
        c.bend[k] = c.bend[k - 1];
        ++c.numPoints;
        return c;
    }

    CurveShape withPointRemoved (const CurveShape& curve, int index) noexcept
    {
        auto c = curve;

        if (index <= 0 || index >= c.numPoints - 1)
            return c;

        // The removed point's bend goes with it; the joined segment keeps the bend of the one
        // before.
        for (int j = index; j < c.numPoints - 1; ++j)
        {
            c.x[j] = c.x[j + 1];
            c.y[j] = c.y[j + 1];
            c.bend[j] = c.bend[j + 1];
        }

        --c.numPoints;
        return c;
    }

    CurveShape withPointMoved (const CurveShape& curve, int i, float progress, float sweep) noexcept
    {
        auto c = curve;

        if (i < 0 || i >= c.numPoints)
            return c;

        const float u = std::clamp (progress, 0.0f, 1.0f);

        if (i > 0 && i < c.numPoints - 1)
        {
            const float earliest = c.x[i - 1] + kPointGap;
            // std::clamp is undefined when its lower limit exceeds the upper, as happens between
            // neighbours less than two gaps apart.
            c.x[i] = u < earliest ? earliest : std::min (u, c.x[i + 1] - kPointGap);
        }

        c.y[i] = std::clamp (sweep, 0.0f, 1.0f);
        return c;
    }

    CurveShape withSegmentBentThrough (const CurveShape& curve, int i, float sweep) noexcept
    {
        auto c = curve;

        if (i < 0 || i + 1 >= c.numPoints)
            return c;

        // the bend whose segment has come this fraction r of its rise at its middle:
        // 0.5^(2^(3b)) = r
        const float r = (std::clamp (sweep, 0.0f, 1.0f) - c.y[i]) / (c.y[i + 1] - c.y[i]);
        // A fraction of 0.25 gives log2(2) / 3, a bend of a third. The limits on r keep the
        // logarithms away from 0 and 1, where they have no finite result.
        const float b = r < 0.02f ? kSteepestBend
                                  : std::log2 (std::log (std::min (r, 0.98f)) / -std::log (2.0f)) / 3.0f;
        c.bend[i] = std::clamp (b, -1.0f, 1.0f);
        return c;
    }

    CurveShape withSegmentStraightened (const CurveShape& curve, int i) noexcept
    {
        auto c = curve;

        if (i >= 0 && i < CurveShape::kMaxPoints)
            c.bend[i] = 0.0f;

        return c;
    }

    bool isPlainLine (const CurveShape& c) noexcept
    {
        // Changing CurveShape's default values also changes what counts as plain here.
        return c == CurveShape {};
    }

}   // namespace riser
