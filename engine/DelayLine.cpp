#include "DelayLine.h"

#include <algorithm>

namespace riser
{

namespace
{
    constexpr float kLowestPeriodHz = 15.0f;   // below the resonator's 20 Hz floor
    constexpr uint64_t kHeadroom = 4;          // interpolation and the length bound
}

void DelayLine::setSizeFor (float sampleRate)
{
    const uint64_t needed = (uint64_t) (sampleRate / kLowestPeriodHz) + kHeadroom;

    uint64_t size = 1;
    while (size < needed)
        size *= 2;

    buffer.assign ((size_t) size, 0.0f);
    mask = size - 1;
    writeIndex = 0;
    lowpass = 0.0f;
}

void DelayLine::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writeIndex = 0;
    lowpass = 0.0f;
}

} // namespace riser
