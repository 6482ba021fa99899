/*
 * Takes the filter's coefficients from the voice chain's own formula, run with scalar maths.
 */
#include "Svf.h"

#include "VoiceCoefficients.h"

namespace riser
{

    Svf::Tuning Svf::tuningFor (float cutoffHz, float damping, float sampleRate) noexcept
    {
        return chain::svfTuningFor (chain::ScalarMaths {}, cutoffHz, damping, sampleRate);
    }

}   // namespace riser
