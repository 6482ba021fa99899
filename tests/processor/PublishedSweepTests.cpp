/*
 * Sends a stage and its progress through PublishedSweep::encode and decode and compares what comes
 * back. Input and expectation differ where progress has no meaning (silent) or is out of range
 * (negative or NaN), and there it must read as 0.
 */
#include "PublishedSweep.h"

#include <gtest/gtest.h>

#include <limits>

using zirod::PublishedSweep;
using Stage = PublishedSweep::Stage;

TEST (PublishedSweep, TheEditorReadsBackWhatTheAudioThreadPublished)
{
    struct Case
    {
        const char* what;
        Stage stage;
        float progress;
        Stage expectStage;
        float expectProgress;
    };
    // Progress 0 appears with all three stages, so the encoding has to keep them apart even there.
    const Case cases[] = {
        { "silent", Stage::silent, 0.7f, Stage::silent, 0.0f },
        { "sweeping at the start", Stage::sweeping, 0.0f, Stage::sweeping, 0.0f },
        { "sweeping at the end", Stage::sweeping, 1.0f, Stage::sweeping, 1.0f },
        { "releasing at the top", Stage::releasing, 1.0f, Stage::releasing, 1.0f },
        { "releasing at the start", Stage::releasing, 0.0f, Stage::releasing, 0.0f },
        { "releasing below the start", Stage::releasing, -0.3f, Stage::releasing, 0.0f },
        { "releasing with a NaN progress", Stage::releasing, std::numeric_limits<float>::quiet_NaN(),
          Stage::releasing, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto read = PublishedSweep::decode (PublishedSweep::encode (c.stage, c.progress));
        EXPECT_EQ (read.stage, c.expectStage);
        EXPECT_EQ (read.progress, c.expectProgress);
        EXPECT_EQ (read.isSounding(), c.expectStage != Stage::silent);
    }

    // A published value that is itself NaN must read as silence.
    EXPECT_FALSE (PublishedSweep::decode (std::numeric_limits<float>::quiet_NaN()).isSounding());
}
