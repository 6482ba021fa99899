// The state door in front of the framework's VST3 wrapper, given component states as a
// host hands them back: the wrapper's trailer is believed only when it fits the state
// and its data is what the wrapper writes.

#include "Vst3StateDoor.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    juce::MemoryBlock fixture (const char* name)
    {
        juce::MemoryBlock block;
        EXPECT_TRUE (juce::File (ZIROD_STATE_FIXTURES).getChildFile (name).loadFileAsData (block)) << name;
        return block;
    }

    constexpr size_t kTrailerText = 15, kNumber = 8;

    /** Where the wrapper's stored size of its own data sits: the 8 bytes before the text. */
    size_t sizeField (const juce::MemoryBlock& state) { return state.getSize() - kTrailerText - kNumber; }

    juce::MemoryBlock withSize (juce::MemoryBlock state, juce::uint64 size)
    {
        for (size_t i = 0; i < kNumber; ++i)
            state[sizeField (state) + i] = (char) ((size >> (8 * i)) & 0xff);
        return state;
    }

    /** Empty when the wrapper, believing the state's trailer, reads inside the state and
        finds no data or data it wrote itself (that of one of the two fixtures). */
    juce::String wrapperFaults (const juce::MemoryBlock& state)
    {
        const auto size = state.getSize();

        if (size < kTrailerText + kNumber
            || std::memcmp (juce::addBytesToPointer (state.getData(), (int) (size - kTrailerText)), "JUCEPrivateData", kTrailerText) != 0)
            return {};

        const auto dataSize = (juce::uint64) juce::ByteOrder::littleEndianInt64 (
            juce::addBytesToPointer (state.getData(), (int) sizeField (state)));

        if (size < kTrailerText + 2 * kNumber || dataSize > size - kTrailerText - 2 * kNumber)
            return "the data's size " + juce::String ((juce::int64) dataSize) + " runs outside the state";

        if (dataSize == 0)
            return {};

        const juce::MemoryBlock data (juce::addBytesToPointer (state.getData(), (int) (sizeField (state) - dataSize)),
                                      (size_t) dataSize);

        for (auto* name : { "vst3-default.state", "vst3-bypassed.state" })
        {
            const auto written = fixture (name);
            const auto writtenSize = (juce::uint64) juce::ByteOrder::littleEndianInt64 (
                juce::addBytesToPointer (written.getData(), (int) sizeField (written)));

            if (writtenSize == dataSize
                && juce::MemoryBlock (juce::addBytesToPointer (written.getData(), (int) (sizeField (written) - dataSize)),
                                      (size_t) dataSize)
                    == data)
                return {};
        }

        return "the data is not the wrapper's";
    }

    /** The instrument's block with the wrapper's framing and no data of its own. */
    juce::MemoryBlock withoutWrapperData (const juce::MemoryBlock& instrumentBlock)
    {
        juce::MemoryOutputStream out;
        out.write (instrumentBlock.getData(), instrumentBlock.getSize());
        out.writeInt64 (0);
        out.writeInt64 (0);
        out << "JUCEPrivateData";
        return out.getMemoryBlock();
    }
}

TEST (Vst3StateDoor, StatesTheWrapperWroteGoOnUnchanged)
{
    for (auto* name : { "vst3-default.state", "vst3-bypassed.state", "default.state", "drawn-curve.state" })
    {
        SCOPED_TRACE (name);
        const auto state = fixture (name);
        juce::MemoryBlock forFramework;

        ASSERT_TRUE (zirod::vst3StateForFramework (state.getData(), state.getSize(), forFramework));
        EXPECT_EQ (forFramework, state);
    }
}

TEST (Vst3StateDoor, ASizeThatDoesNotFitNeverReachesTheWrapper)
{
    const auto state = fixture ("vst3-bypassed.state");
    const auto block = fixture ("drawn-curve.state");
    const auto dataSize = (juce::uint64) juce::ByteOrder::littleEndianInt64 (
        juce::addBytesToPointer (state.getData(), (int) sizeField (state)));

    // one byte too many takes in the block's closing zero, which reads as one of the zero
    // bytes before the data: the data is then not the wrapper's, and the block goes on
    // without its zero (its stored length still covers all of its text)
    const juce::MemoryBlock oneShort (block.getData(), block.getSize() - 1);

    const struct
    {
        const char* name;
        juce::uint64 size;
        bool goesOn;
    } cases[] = {
        { "the size of the whole state", state.getSize(), false },
        { "one byte too many", dataSize + 1, true },
        { "one byte too few", dataSize - 1, false },
        { "none", 0, false },
        { "the largest", ~(juce::uint64) 0, false },
        { "the top bit", (juce::uint64) 1 << 63, false },
        { "reaching past the start by one", state.getSize() - kTrailerText - 2 * kNumber + 1, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto damaged = withSize (state, c.size);
        juce::MemoryBlock forFramework ("left over", 9);

        EXPECT_EQ (zirod::vst3StateForFramework (damaged.getData(), damaged.getSize(), forFramework), c.goesOn);
        EXPECT_EQ (forFramework, c.goesOn ? withoutWrapperData (oneShort) : juce::MemoryBlock());
    }
}

TEST (Vst3StateDoor, WhatGoesOnIsAlwaysSafeForTheWrapper)
{
    // every single byte of the trailer and the data changed to every value
    const auto state = fixture ("vst3-bypassed.state");
    const auto firstByte = fixture ("drawn-curve.state").getSize();

    for (size_t i = firstByte; i < state.getSize(); ++i)
    {
        for (int value = 0; value < 256; ++value)
        {
            auto damaged = state;
            damaged[i] = (char) value;
            juce::MemoryBlock forFramework;

            if (zirod::vst3StateForFramework (damaged.getData(), damaged.getSize(), forFramework))
                EXPECT_EQ (wrapperFaults (forFramework), "") << "byte " << i << " = " << value;
        }
    }
}

TEST (Vst3StateDoor, WrapperDataItDidNotWriteIsDroppedAndTheBlockGoesOn)
{
    const auto state = fixture ("vst3-bypassed.state");
    const auto block = fixture ("drawn-curve.state");
    const auto dataStart = block.getSize() + kNumber;

    // a byte of the bypass tree changed to each of a few values: its type's name, the
    // count of its properties, the property's name, the value's size and type marker,
    // the count of children
    for (const auto offset : { 0, 16, 17, 18, 25, 26, 27, 28 })
    {
        for (const auto value : { 0x00, 0x04, 0x7f, 0xff })
        {
            auto damaged = state;
            damaged[dataStart + (size_t) offset] = (char) value;

            if (damaged == state)
                continue;

            SCOPED_TRACE (juce::String (offset) + " = " + juce::String (value));
            juce::MemoryBlock forFramework;
            ASSERT_TRUE (zirod::vst3StateForFramework (damaged.getData(), damaged.getSize(), forFramework));
            EXPECT_EQ (forFramework, withoutWrapperData (block));
        }
    }
}

TEST (Vst3StateDoor, ShortAndHugeStates)
{
    juce::MemoryBlock forFramework;

    const auto state = [] (const char* bytes, size_t size) { return juce::MemoryBlock (bytes, size); };

    const struct
    {
        const char* name;
        juce::MemoryBlock state;
        bool goesOn;
    } cases[] = {
        { "the text alone, too short to be the wrapper's", state ("JUCEPrivateData", 15), true },
        { "a size but no zero bytes", state ("\0\0\0\0\0\0\0\0JUCEPrivateData", 23), false },
        { "seven of the eight zero bytes", state ("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0JUCEPrivateData", 30), false },
        { "an empty block and no data", state ("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0JUCEPrivateData", 31), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (zirod::vst3StateForFramework (c.state.getData(), c.state.getSize(), forFramework), c.goesOn);

        if (c.goesOn)
            EXPECT_EQ (forFramework, c.state);
    }

    // nothing of the wrapper's own: all of it is the instrument's, to be refused by its reader
    EXPECT_TRUE (zirod::vst3StateForFramework ("short", 5, forFramework));
    EXPECT_EQ (forFramework, juce::MemoryBlock ("short", 5));

    juce::MemoryBlock huge (zirod::kMaxStateBytes + 1, true);
    EXPECT_FALSE (zirod::vst3StateForFramework (huge.getData(), huge.getSize(), forFramework));
}
