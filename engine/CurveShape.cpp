#include "CurveShape.h"

#include <algorithm>
#include <cmath>

namespace riser
{

    namespace
    {
        float clampProgress (float progress) noexcept
        {
            // a NaN progress counts as the start rather than poisoning the sweep
            if (! (progress >= 0.0f)) return 0.0f;
            if (progress > 1.0f) return 1.0f;
            return progress;
        }

        // a non-finite value becomes 0 (also +inf), then it is clamped
        float finiteClamped (float value, float low, float high) noexcept
        {
            if (! std::isfinite (value))
                value = 0.0f;

            return std::clamp (value, low, high);
        }

        void repairPoint (CurveShape& c, int i) noexcept
        {
            c.y[i] = finiteClamped (c.y[i], 0.0f, 1.0f);
            c.bend[i] = finiteClamped (c.bend[i], -1.0f, 1.0f);
        }
    }

    void CurveShape::sanitise() noexcept
    {
        if (numPoints <= 1)
        {
            numPoints = 2;
            x[0] = 0.0f;
            x[1] = 1.0f;
        }
        else
        {
            numPoints = std::min (numPoints, kMaxPoints);
            x[0] = 0.0f;
            x[numPoints - 1] = 1.0f;
        }

        repairPoint (*this, 0);

        for (int i = 1; i < numPoints; ++i)
        {
            // a point left of its neighbour collapses onto it: never sorted, so the
            // points keep their order and a vertical step stays possible.
            // Written with negated comparisons so that a NaN x takes its neighbour's place.
            if (! (x[i] >= x[i - 1]))
                x[i] = x[i - 1];
            else
                x[i] = std::min (x[i], 1.0f);

            repairPoint (*this, i);
        }
    }

    float CurveShape::valueAt (float progress) const noexcept
    {
        const float t = clampProgress (progress);

        if (numPoints < 2)
            return t;

        int s = numPoints - 2;

        for (int i = 0; i <= numPoints - 3; ++i)
        {
            if (t <= x[i + 1])
            {
                s = i;
                break;
            }
        }

        const float dx = x[s + 1] - x[s];
        float u = dx > 0.000001f ? (t - x[s]) / dx : 1.0f;
        u = std::clamp (u, 0.0f, 1.0f);

        return (y[s + 1] - y[s]) * std::pow (u, segmentExponent (bend[s])) + y[s];
    }

    float segmentExponent (float bend) noexcept
    {
        // bends outside -1..1 (an unrepaired record) count as the nearer end
        return bend < -1.0f ? 0.125f : std::exp2 (3.0f * std::min (bend, 1.0f));
    }

    float knobCurveExponent (float curve) noexcept
    {
        return std::exp2 (2.0f * curve);
    }

    float knobCurvePower (float progress, float exponent) noexcept
    {
        return std::pow (clampProgress (progress), exponent);
    }

    float knobCurveValue (float progress, float curve) noexcept
    {
        return knobCurvePower (progress, knobCurveExponent (curve));
    }

}   // namespace riser
