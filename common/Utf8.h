#pragma once

#include <juce_core/juce_core.h>

namespace zirod
{

    /** German text written in the source as UTF-8 (ä, ö, ü, ß, arrows, the minus sign).
    The framework would take a plain char pointer for ASCII. */
    inline juce::String utf8 (const char* text)
    {
        return juce::String::fromUTF8 (text);
    }

}   // namespace zirod
