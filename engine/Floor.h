#pragma once

#include <cstdint>

namespace riser
{

/** The floor of a float of magnitude below 2^31: exactly what std::floor gives, in a
    few instructions where the portable std::floor expands to a long sequence. */
inline float floorOf (float x) noexcept
{
    const auto truncated = (float) (int32_t) x;
    return truncated > x ? truncated - 1.0f : truncated;
}

} // namespace riser
