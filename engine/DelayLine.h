#pragma once

#include "Svf.h"
#include "VoiceChain.h"

#include <cstdint>
#include <vector>

namespace riser
{

    /** The resonator's circular buffer with its filters: in the loop the one-pole
    low-pass that darkens the ring and the DC blocker that keeps it from ringing at
    0 Hz, on the way out a 20 Hz high-pass. The size is a power of two, so an index
    wraps with a mask. */
    struct DelayLine
    {
        std::vector<float> buffer;
        uint64_t mask = 0;   // buffer size - 1
        uint64_t writeIndex = 0;   // next slot to write
        float lowpass = 0.0f;
        float dcLevel = 0.0f;   // what the DC blocker takes out of the loop
        Svf floorHigh1, floorHigh2;   // the 20 Hz high-pass of the resonator's output

        /** Sizes the buffer for the longest period the resonator plays at this rate
        (a 15 Hz period with room to spare) and clears it. Allocates: never on the
        audio thread. */
        void setSizeFor (float sampleRate);

        /** Zeroes the buffer, the write position and the filter memories; keeps the size. */
        void clear() noexcept;

        bool isSized() const noexcept { return ! buffer.empty(); }

        /** The sample written delaySamples ago, linearly interpolated. The delay must lie
        between 0 and the buffer size. */
        float read (float delaySamples) const noexcept
        {
            const float r = (float) writeIndex - delaySamples;
            const float size = (float) buffer.size();
            // adding the size keeps the index non-negative, where truncation is the floor
            const auto i = (uint64_t) (r + size);
            const float frac = r - chain::floorOf (r);
            return chain::interpolate (buffer[i & mask], buffer[(i + 1) & mask], frac);
        }

        void write (float sample) noexcept
        {
            buffer[writeIndex] = sample;
            writeIndex = (writeIndex + 1) & mask;
        }
    };

}   // namespace riser
