#include "FrameworkBase64.h"

#include "StateSize.h"

#include <cstring>

namespace zirod
{

    bool isSafeFrameworkBase64 (const void* value, size_t size)
    {
        if (value == nullptr)
            return false;

        const auto* text = static_cast<const char*> (value);
        const auto* zero = static_cast<const char*> (std::memchr (text, 0, size));
        const auto length = zero != nullptr ? (size_t) (zero - text) : size;

        size_t count = 0, digits = 0;

        for (; digits < length && text[digits] >= '0' && text[digits] <= '9'; ++digits)
        {
            count = count * 10 + (size_t) (text[digits] - '0');

            if (count > kMaxStateBytes)
                return false;
        }

        return digits > 0 && digits < length && text[digits] == '.';
    }

}   // namespace zirod
