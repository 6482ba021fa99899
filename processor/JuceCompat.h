#pragma once

// The few framework calls that changed between JUCE 7 (Debian's) and JUCE 8 and
// later. Everything else in the code base uses the plain framework API.

#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>

namespace zirod
{

/** Equal within the framework's default tolerance: an absolute tolerance of the
    smallest normal number, or a relative one of the type's epsilon. JUCE 7 compares
    against the larger signed value, newer versions against the larger magnitude. */
template <typename Type>
bool approximatelyEqual (Type a, Type b) noexcept
{
   #if JUCE_MAJOR_VERSION >= 8
    return juce::approximatelyEqual (a, b);
   #else
    if (! (std::isfinite (a) && std::isfinite (b)))
        return a == b;

    const auto difference = std::abs (a - b);
    return difference <= std::numeric_limits<Type>::min()
        || difference <= std::numeric_limits<Type>::epsilon() * std::max (std::abs (a), std::abs (b));
   #endif
}

} // namespace zirod
