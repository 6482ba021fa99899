// The check in front of the framework's Base64 decoder (the LV2 wrapper's state, the
// standalone app's settings file): the text reaches the decoder only when the byte count
// it starts with is one the decoder can make room for.

#include "FrameworkBase64.h"
#include "Vst3StateDoor.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <string>

TEST (FrameworkBase64, OnlyACountOfDigitsWithinTheLimitReachesTheWrapper)
{
    juce::MemoryBlock saved;
    saved.loadFromHexString ("5643322103000000613e0000");   // any block
    const auto written = saved.toBase64Encoding().toStdString();

    const struct
    {
        const char* name;
        std::string text;
        bool safe;
    } cases[] = {
        { "what the framework writes", written, true },
        { "an empty block", "0.", true },
        { "the largest count taken", std::to_string (zirod::kMaxStateBytes) + ".", true },
        { "a count past it", std::to_string (zirod::kMaxStateBytes + 1) + ".", false },
        { "a negative count", "-5.abc", false },
        { "a count that wraps round to a negative", "4294967291.abc", false },
        { "twenty digits", "99999999999999999999.abc", false },
        { "a leading blank", " 12.abc", false },
        { "a plus sign", "+12.abc", false },
        { "no count", ".abc", false },
        { "no dot", "12", false },
        { "empty text", "", false },
        { "a zero before the dot", std::string ("12\0.abc", 7), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (zirod::isSafeFrameworkBase64 (c.text.data(), c.text.size()), c.safe);

        // the host's value usually carries its closing zero
        EXPECT_EQ (zirod::isSafeFrameworkBase64 (c.text.c_str(), c.text.size() + 1), c.safe);
    }

    // the size bounds the text: a count cut off before its dot is no count
    EXPECT_FALSE (zirod::isSafeFrameworkBase64 (written.data(), 2));
    EXPECT_FALSE (zirod::isSafeFrameworkBase64 (nullptr, 4));
}
