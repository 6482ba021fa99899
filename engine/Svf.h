#pragma once

#include "SvfStep.h"

namespace riser
{

    /** A state-variable filter in the topology-preserving trapezoidal form: low-pass,
    band-pass and high-pass from one pair of integrators, stable under fast
    coefficient changes (its step is the voice chain's, SvfStep.h). */
    struct Svf
    {
        float ic1eq = 0.0f, ic2eq = 0.0f;   // integrator states
        float a1 = 1.0f, a2 = 0.0f, a3 = 0.0f;
        float k = 1.4f;   // damping, 1/Q

        using Tuning = chain::SvfTuning<float>;
        using Outputs = chain::SvfOutputs<float>;

        /** The coefficients for a cutoff in Hz, held between 16 Hz and 0.47 times the rate. */
        static Tuning tuningFor (float cutoffHz, float damping, float sampleRate) noexcept;

        Tuning tuning() const noexcept { return { a1, a2, a3, k }; }

        void setTuning (const Tuning& t) noexcept
        {
            a1 = t.a1;
            a2 = t.a2;
            a3 = t.a3;
            k = t.k;
        }

        void setCutoff (float cutoffHz, float damping, float sampleRate) noexcept
        {
            setTuning (tuningFor (cutoffHz, damping, sampleRate));
        }

        /** Both integrator states to 0. */
        void reset() noexcept { ic1eq = ic2eq = 0.0f; }

        Outputs process (float x) noexcept
        {
            return chain::svfStep (ic1eq, ic2eq, x, tuning());
        }
    };

}   // namespace riser
