#pragma once

#include <cstddef>

namespace zirod
{

/** Whether the state text an LV2 host hands back may reach the framework's LV2 wrapper.
    The wrapper keeps the state block as the framework's Base64 form, "<byte count>.<
    characters>", and decodes it by first making room for the count it reads: a count
    that reads as negative makes that allocation throw, which no host survives. So the
    text (up to its first zero byte, within size) must start with a count of decimal
    digits alone, no larger than kMaxStateBytes, followed by a dot. */
bool isSafeLv2StateText (const void* value, size_t size);

} // namespace zirod
