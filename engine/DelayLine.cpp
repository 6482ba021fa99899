#include "DelayLine.h"

#include <algorithm>

namespace riser
{

    namespace
    {
        constexpr float kLowestPeriodHz = 15.0f;   // below the resonator's 20 Hz floor
        constexpr uint64_t kHeadroom = 4;   // interpolation and the length bound

        // the output high-pass: 4th-order Butterworth at 20 Hz, two sections with the
        // dampings 2 cos (pi/8) and 2 cos (3 pi/8); 32.7 Hz (C1) loses 0.02 dB
        constexpr float kFloorHz = 20.0f;
        constexpr float kFloorDamping1 = 1.847759f;
        constexpr float kFloorDamping2 = 0.76536686f;
    }

    void DelayLine::setSizeFor (float sampleRate)
    {
        const uint64_t needed = (uint64_t) (sampleRate / kLowestPeriodHz) + kHeadroom;

        uint64_t size = 1;
        while (size < needed)
            size *= 2;

        buffer.assign ((size_t) size, 0.0f);
        mask = size - 1;
        floorHigh1.setCutoff (kFloorHz, kFloorDamping1, sampleRate);
        floorHigh2.setCutoff (kFloorHz, kFloorDamping2, sampleRate);
        clear();
    }

    void DelayLine::clear() noexcept
    {
        std::fill (buffer.begin(), buffer.end(), 0.0f);
        writeIndex = 0;
        lowpass = 0.0f;
        dcLevel = 0.0f;
        floorHigh1.reset();
        floorHigh2.reset();
    }

}   // namespace riser
