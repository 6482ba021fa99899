// A saved state a user names is read only when it is a regular file no larger than a
// state may be, and never more of it than that limit and one byte: a device, a pipe or
// a huge file is refused with its reason, at once.

#include "FilesThatAreNotFiles.h"

#include <gtest/gtest.h>

TEST (StateFile, WhatIsNoFileToReadIsRefusedWithItsReason)
{
    FilesThatAreNotFiles names;

    for (const auto& c : names.cases)
    {
        SCOPED_TRACE (c.what);
        const auto reading = zirod::readStateFile (c.file);

        EXPECT_FALSE (reading.accepted());
        EXPECT_EQ (reading.refusal, c.refusal);
        EXPECT_TRUE (reading.reason.contains (c.reason)) << reading.reason;
        EXPECT_TRUE (reading.bytes.isEmpty());
    }
}

TEST (StateFile, ARegularFileIsReadWholeUpToTheLimit)
{
    FilesThatAreNotFiles names;
    const auto small = names.folder.getChildFile ("small.state");
    small.replaceWithText ("VC2!");
    const auto full = names.folder.getChildFile ("full.state");
    full.create();
    std::filesystem::resize_file (full.getFullPathName().toStdString(), zirod::kMaxStateBytes);

    const struct
    {
        const char* what;
        juce::File file;
        size_t size;
    } cases[] = {
        { "an empty file", names.folder.getChildFile ("empty.state"), 0 },
        { "a few bytes", small, 4 },
        { "exactly the limit", full, zirod::kMaxStateBytes },
    };

    names.folder.getChildFile ("empty.state").create();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto reading = zirod::readStateFile (c.file);

        ASSERT_TRUE (reading.accepted()) << reading.reason;
        EXPECT_EQ (reading.bytes.getSize(), c.size);
    }

    EXPECT_EQ (zirod::readStateFile (small).bytes.toString(), "VC2!");
}

#if ! JUCE_WINDOWS
TEST (StateFile, AFileThatSaysItIsEmptyIsStillReadToItsEnd)
{
    // the system's own files report no size, but have one
    const auto reading = zirod::readRegularFile (juce::File ("/proc/self/status"), 1 << 20);

    ASSERT_TRUE (reading.accepted()) << reading.reason;
    EXPECT_TRUE (reading.bytes.toString().contains ("Pid:"));

    // and are refused past the limit all the same, one byte beyond it having been read
    EXPECT_EQ (zirod::readRegularFile (juce::File ("/proc/self/status"), 16).refusal,
               zirod::FileReading::Refusal::tooLarge);
}
#endif
