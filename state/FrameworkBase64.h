#pragma once

#include <cstddef>

namespace zirod
{

    /** Whether a state block in the framework's Base64 form, "<byte count>.<characters>", may
    reach the framework's decoder: the LV2 wrapper keeps the state that way in the host's
    project, the standalone app in its settings file. The decoder first makes room for
    the count it reads: a count that reads as negative makes that allocation throw, which
    no host survives. So the text (up to its first zero byte, within size) must start
    with a count of decimal digits alone, no larger than kMaxStateBytes, followed by a dot. */
    bool isSafeFrameworkBase64 (const void* value, size_t size);

}   // namespace zirod
