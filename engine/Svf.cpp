#include "Svf.h"

#include <algorithm>
#include <cmath>

namespace riser
{

    namespace
    {
        constexpr float kPi = 3.14159265358979f;
        constexpr float kLowestCutoff = 16.0f;
        constexpr float kHighestCutoffRatio = 0.47f;   // of the rate: tan stays far from its pole
    }

    Svf::Tuning Svf::tuningFor (float cutoffHz, float damping, float sampleRate) noexcept
    {
        const float f = cutoffHz < kLowestCutoff ? kLowestCutoff
                                                 : std::min (kHighestCutoffRatio * sampleRate, cutoffHz);
        const float g = std::tan (kPi * f / sampleRate);
        const float a1 = 1.0f / ((damping + g) * g + 1.0f);
        const float a2 = g * a1;
        return { a1, a2, g * a2, damping };
    }

}   // namespace riser
