#pragma once

namespace riser
{

/** A state-variable filter in the topology-preserving trapezoidal form: low-pass,
    band-pass and high-pass from one pair of integrators, stable under fast
    coefficient changes. */
struct Svf
{
    float ic1eq = 0.0f, ic2eq = 0.0f;         // integrator states
    float a1 = 1.0f, a2 = 0.0f, a3 = 0.0f;
    float k = 1.4f;                            // damping, 1/Q

    /** The coefficients for a cutoff in Hz, held between 16 Hz and 0.47 times the rate. */
    struct Tuning
    {
        float a1, a2, a3, k;
    };

    static Tuning tuningFor (float cutoffHz, float damping, float sampleRate) noexcept;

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
    void reset() noexcept   { ic1eq = ic2eq = 0.0f; }

    struct Outputs
    {
        float low, band, high;
    };

    Outputs process (float x) noexcept
    {
        const float t = x - ic2eq;
        const float band = a1 * ic1eq + a2 * t;
        const float low = ic2eq + a2 * ic1eq + a3 * t;
        ic1eq = 2.0f * band - ic1eq;
        ic2eq = 2.0f * low - ic2eq;
        return { low, band, x - k * band - low };
    }
};

} // namespace riser
