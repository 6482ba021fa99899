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

void Svf::setCutoff (float cutoffHz, float damping, float sampleRate) noexcept
{
    const float f = cutoffHz < kLowestCutoff ? kLowestCutoff
                                             : std::min (kHighestCutoffRatio * sampleRate, cutoffHz);
    k = damping;
    const float g = std::tan (kPi * f / sampleRate);
    a1 = 1.0f / ((k + g) * g + 1.0f);
    a2 = g * a1;
    a3 = g * a2;
}

} // namespace riser
