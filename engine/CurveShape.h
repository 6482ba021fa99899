#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

namespace riser
{

    /** The drawn sweep curve: progress (0..1) in, sweep position (0..1) out.

    Up to kMaxPoints points joined by segments; each segment bends by its own
    exponent. A plain value record, copied whole between the editor, the
    processor and the voices.
*/
    struct CurveShape
    {
        static constexpr int kMaxPoints = 32;

        int32_t numPoints = 2;
        float x[kMaxPoints] = { 0.0f, 1.0f };
        float y[kMaxPoints] = { 0.0f, 1.0f };
        float bend[kMaxPoints] = {};   // bend[i] shapes the segment from point i to i+1

        /** Repairs the record in place so that every invariant holds:
        2..32 points, x from 0 to 1 never falling, y in [0, 1], bend in [-1, 1]. */
        void sanitise() noexcept;

        /** The sweep position at the given progress, always in [0, 1]. */
        float valueAt (float progress) const noexcept;

        /** A curve from (x, y, bend) triples, as a template table writes them; at most
        kMaxPoints are taken, and nothing is repaired. */
        static CurveShape fromPoints (std::initializer_list<std::array<float, 3>> points) noexcept
        {
            CurveShape curve;
            curve.numPoints = 0;

            for (const auto& p : points)
            {
                if (curve.numPoints == kMaxPoints)
                    break;

                curve.x[curve.numPoints] = p[0];
                curve.y[curve.numPoints] = p[1];
                curve.bend[curve.numPoints] = p[2];
                ++curve.numPoints;
            }

            return curve;
        }
    };

    /** Two curves are equal when their points in use are: the entries beyond numPoints
    mean nothing. */
    inline bool operator== (const CurveShape& a, const CurveShape& b) noexcept
    {
        if (a.numPoints != b.numPoints)
            return false;

        for (int i = 0; i < a.numPoints && i < CurveShape::kMaxPoints; ++i)
            if (a.x[i] != b.x[i] || a.y[i] != b.y[i] || a.bend[i] != b.bend[i])
                return false;

        return true;
    }

    inline bool operator!= (const CurveShape& a, const CurveShape& b) noexcept { return ! (a == b); }

    /** The power a segment of the given bend raises its phase to: 1/8 at bend -1, 1 at 0,
    8 at +1. The evaluation, the voices and the curve's drawing all take it from here. */
    float segmentExponent (float bend) noexcept;

    /** The knob curve: progress raised to 2^(2 * curve), so -1 rises early and +1 late. */
    float knobCurveValue (float progress, float curve) noexcept;

    /** The knob curve in two steps, for a caller that evaluates one curve at many
    progress values: knobCurvePower (p, knobCurveExponent (c)) == knobCurveValue (p, c). */
    float knobCurveExponent (float curve) noexcept;
    float knobCurvePower (float progress, float exponent) noexcept;

}   // namespace riser
