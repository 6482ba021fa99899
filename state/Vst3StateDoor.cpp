/*
 * Walks back from the end of a state to find the wrapper's framing: closing text, data size, data,
 * zero field. The data is compared byte for byte with forms the framework writes, not parsed as a
 * tree. The result is a refusal, an unchanged copy, or the instrument's block with fresh framing.
 */
#include "Vst3StateDoor.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstring>

namespace zirod
{

    namespace
    {
        constexpr char kTrailerText[] = "JUCEPrivateData";
        constexpr size_t kTextBytes = sizeof (kTrailerText) - 1;
        constexpr size_t kNumberBytes = sizeof (juce::uint64);

        /** The wrapper's own data as the framework writes it, for bypass on or off. */
        juce::MemoryBlock wrapperData (bool bypassed)
        {
            juce::ValueTree data (kTrailerText);
            data.setProperty ("Bypass", bypassed, nullptr);

            juce::MemoryOutputStream out;
            data.writeToStream (out);
            return out.getMemoryBlock();
        }

        bool isWrapperData (const char* bytes, size_t size)
        {
            // Built on the first call and kept; the forms follow whatever the linked framework
            // writes.
            static const juce::MemoryBlock forms[] = { wrapperData (false), wrapperData (true) };

            for (const auto& form : forms)
                if (form.getSize() == size && std::memcmp (form.getData(), bytes, size) == 0)
                    return true;

            return false;
        }
    }

    size_t vst3WrapperBytes()
    {
        return kNumberBytes + juce::jmax (wrapperData (false).getSize(), wrapperData (true).getSize())
            + kNumberBytes + kTextBytes;
    }

    bool vst3StateForFramework (const void* data, size_t sizeInBytes, juce::MemoryBlock& forFramework)
    {
        // Emptied first, so a refusal leaves no earlier content behind.
        forFramework.reset();

        if (sizeInBytes > kMaxStateBytes || (data == nullptr && sizeInBytes > 0))
            return false;

        const auto* bytes = static_cast<const char*> (data);
        const auto* end = bytes + sizeInBytes;

        // The length test must come first: below 23 bytes the size field would start before the
        // buffer.
        if (sizeInBytes < kTextBytes + kNumberBytes
            || std::memcmp (end - kTextBytes, kTrailerText, kTextBytes) != 0)
        {
            forFramework.append (data, sizeInBytes);
            return true;
        }

        // the text, the size and the zero bytes before the data must all fit, and the data too
        const auto dataSize = juce::ByteOrder::littleEndianInt64 (end - kTextBytes - kNumberBytes);
        const auto framing = kTextBytes + 2 * kNumberBytes;

        // Framing takes 31 bytes, so a 100-byte state allows at most 69 of data; testing it first
        // keeps the subtraction from wrapping.
        if (sizeInBytes < framing || dataSize > (juce::uint64) (sizeInBytes - framing))
            return false;

        // In a 100-byte state with a dataSize of 20, dataStart is 57 and blockEnd 49.
        const auto dataStart = sizeInBytes - kTextBytes - kNumberBytes - (size_t) dataSize;
        const auto blockEnd = dataStart - kNumberBytes;

        if (juce::ByteOrder::littleEndianInt64 (bytes + blockEnd) != 0)
            return false;

        if (dataSize == 0 || isWrapperData (bytes + dataStart, (size_t) dataSize))
        {
            forFramework.append (data, sizeInBytes);
            return true;
        }

        // the instrument's block, then the wrapper's framing around no data of its own
        juce::MemoryOutputStream out (forFramework, false);
        out.write (bytes, blockEnd);
        // First the zero field ahead of the data, then a data size of zero.
        out.writeInt64 (0);
        out.writeInt64 (0);
        out.write (kTrailerText, kTextBytes);
        return true;
    }

}   // namespace zirod
