#pragma once

#include "SampleOps.h"

namespace riser::chain
{

    inline namespace ZIROD_CHAIN_TARGET
    {

        /** A state-variable filter's coefficients: a1, a2, a3 from the cutoff, k the damping (1/Q). */
        template <typename Real>
        struct SvfTuning
        {
            Real a1, a2, a3, k;
        };

        template <typename Real>
        struct SvfOutputs
        {
            Real low, band, high;
        };

        /** One step of a state-variable filter in the topology-preserving trapezoidal form:
    low-pass, band-pass and high-pass from one pair of integrators. */
        template <typename Real>
        SvfOutputs<Real> svfStep (Real& ic1eq, Real& ic2eq, Real x, const SvfTuning<Real>& t) noexcept
        {
            const Real d = x - ic2eq;
            const Real band = t.a1 * ic1eq + t.a2 * d;
            const Real low = ic2eq + t.a2 * ic1eq + t.a3 * d;
            ic1eq = 2.0f * band - ic1eq;
            ic2eq = 2.0f * low - ic2eq;
            return { low, band, x - t.k * band - low };
        }

    }   // namespace ZIROD_CHAIN_TARGET

}   // namespace riser::chain
