#pragma once

#include <cstddef>

namespace zirod
{

    /** Largest state any door takes in: ours are about a kilobyte, and a host or file that
    offers more is offering something else. */
    constexpr size_t kMaxStateBytes = 16 * 1024 * 1024;

    /** Largest block the instrument's reader takes, and so the largest it can save: the
    VST3 wrapper adds its own data (about sixty bytes) behind the block, and the whole
    must still be a state the VST3 door takes back. The LV2 and settings doors keep the
    block itself (in Base64) and take up to kMaxStateBytes of it. */
    constexpr size_t kMaxStateBlockBytes = kMaxStateBytes - 1024;

}   // namespace zirod
