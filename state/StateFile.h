#pragma once

#include "Vst3StateDoor.h"

#include <juce_core/juce_core.h>

#include <cstddef>

namespace zirod
{

    /** What a file named by a user (or a command line) holds, or why it was not read. */
    struct FileReading
    {
        enum class Refusal
        {
            none,
            missing,   // nothing of that name
            folder,   // a folder, not a file
            notAFile,   // a device, a pipe, a socket: reading it could last for ever
            tooLarge,   // more bytes than the caller takes
            unreadable   // no permission, or the system failed to read it
        };

        juce::MemoryBlock bytes;   // the file's bytes when read
        Refusal refusal = Refusal::none;
        juce::String reason;   // why, in English, for logs and tools; empty when read

        bool accepted() const { return refusal == Refusal::none; }
    };

    /** Reads a regular file whole when it holds at most maxBytes. Anything else is refused
    before a byte is read: the file is opened without waiting (a pipe nobody writes into
    cannot stall it) and must be a regular file; and no more than maxBytes + 1 bytes are
    ever read, so a file that grows while it is read is refused as too large instead of
    filling the memory. */
    FileReading readRegularFile (const juce::File& file, size_t maxBytes);

    /** A saved state a user names: a regular file of at most kMaxStateBytes. */
    FileReading readStateFile (const juce::File& file);

}   // namespace zirod
