#pragma once

// The voice chain is written once, as templates over its sample type: float for one
// voice, and eight floats side by side for the voice bank's lanes (EightLanes.h, whose
// type has the same operations under the same names). These are the float ones.
//
// The vector unit is compiled for AVX2 and includes these too. So that the linker can
// never hand the baseline code an AVX2 copy of an inline function, everything of the
// chain lives in a namespace named after the instruction set it is compiled for.

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__AVX2__)
 #define ZIROD_CHAIN_TARGET avx2
#else
 #define ZIROD_CHAIN_TARGET baseline
#endif

namespace riser::chain
{

    inline namespace ZIROD_CHAIN_TARGET
    {

        inline float select (bool m, float ifTrue, float ifFalse) noexcept { return m ? ifTrue : ifFalse; }
        inline uint32_t select (bool m, uint32_t ifTrue, uint32_t ifFalse) noexcept { return m ? ifTrue : ifFalse; }
        inline bool anyOf (bool m) noexcept { return m; }
        inline float minOf (float a, float b) noexcept { return std::min (a, b); }
        inline float maxOf (float a, float b) noexcept { return std::max (a, b); }
        inline float sqrtOf (float x) noexcept { return std::sqrt (x); }

        /** The floor of a float of magnitude below 2^31: exactly what std::floor gives, in a
    few instructions where the portable std::floor expands to a long sequence. */
        inline float floorOf (float x) noexcept
        {
            const auto truncated = (float) (int32_t) x;
            return truncated > x ? truncated - 1.0f : truncated;
        }

    }   // namespace ZIROD_CHAIN_TARGET

}   // namespace riser::chain
