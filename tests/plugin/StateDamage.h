#pragma once

#include <juce_core/juce_core.h>

#include <random>

/** What a damaged project, a bad disk or a confused host hands a plugin instead of its
    saved state: every kind drawn from one seeded generator, so a seed names one block. */
namespace state_damage
{
    inline int pick (std::mt19937& random, int low, int high)
    {
        return std::uniform_int_distribution<int> (low, high) (random);
    }

    inline juce::MemoryBlock randomBytes (std::mt19937& random, int size)
    {
        juce::MemoryBlock block ((size_t) juce::jmax (0, size));

        for (size_t i = 0; i < block.getSize(); ++i)
            block[i] = (char) pick (random, 0, 255);

        return block;
    }

    /** Text that reads as XML or numbers in places: damage of this kind tends to keep
        the block readable and so reaches further than random bytes. */
    inline char likelyCharacter (std::mt19937& random)
    {
        static const char characters[] = "0123456789.-+eE \"'<>/=&;|#xnaifNAIF";
        return characters[pick (random, 0, (int) sizeof (characters) - 2)];
    }

    /** A block that is not this plugin's: random bytes, another plugin's XML, another
        framework's headers, or this format's header with nonsense behind it. */
    inline juce::MemoryBlock foreignBlock (std::mt19937& random)
    {
        const auto xmlBlock = [] (const juce::String& text) {
            // the framework's binary XML wrapping: "VC2!", length, text, zero
            juce::MemoryOutputStream out;
            out.writeInt (0x21324356);
            out.writeInt ((int) text.getNumBytesAsUTF8() + 1);
            out << text;
            out.writeByte (0);
            return out.getMemoryBlock();
        };

        switch (pick (random, 0, 6))
        {
            case 0: return {};
            case 1: return randomBytes (random, pick (random, 1, 16));
            case 2: return randomBytes (random, pick (random, 17, 4000));
            case 3: return xmlBlock ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PARAMS gain=\"0.5\"/>");
            case 4:
            {
                // a tree of the right name with values of every wrong kind
                juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ZERUZIZIR drawnCurve=\"");

                for (int i = 0, n = pick (random, 0, 40); i < n; ++i)
                    text << (i > 0 ? "|" : "") << juce::String (pick (random, -5, 5) * 0.37) << " nan 1e39";

                text << "\">";

                for (auto id : { "gain", "cutoff", "noise", "length", "release", "target", "octaves", "swell" })
                    text << "<PARAM id=\"" << id << "\" value=\""
                         << juce::StringArray { "nan", "inf", "-inf", "1e38", "-1e38", "", "12abc", "-0" }[pick (random, 0, 7)]
                         << "\"/>";

                return xmlBlock (text + "</ZERUZIZIR>");
            }
            case 5:
            {
                // a VST2 bank's header, as hosts that moved from VST2 may hand over
                juce::MemoryOutputStream out;
                out.write ("CcnK", 4);
                out.writeIntBigEndian (pick (random, -1, 1 << 30));
                out.write ("FBCh", 4);
                out.writeIntBigEndian (2);
                out << randomBytes (random, pick (random, 0, 200));
                return out.getMemoryBlock();
            }
            default:
            {
                // this format's magic number and a length that lies
                juce::MemoryOutputStream out;
                out.writeInt (0x21324356);
                out.writeInt (juce::StringArray { "0", "-1", "2147483647", "-2147483648", "1", "100000" }[pick (random, 0, 5)].getIntValue());
                out << randomBytes (random, pick (random, 0, 64));
                return out.getMemoryBlock();
            }
        }
    }

    /** The block with damage of one seeded kind: bytes changed anywhere (the size field of
        a trailer at the end among them), cut short, extended, or replaced by a foreign
        block. lengthFields lists offsets of 8-byte little-endian sizes worth aiming at. */
    inline juce::MemoryBlock damage (const juce::MemoryBlock& original, std::mt19937& random,
                                     const juce::Array<int>& lengthFields, juce::String& kind)
    {
        juce::MemoryBlock block (original);
        const auto size = (int) block.getSize();
        const auto anyPosition = [&] { return pick (random, 0, juce::jmax (0, size - 1)); };

        if (size == 0)
        {
            kind = "foreign";
            return foreignBlock (random);
        }

        switch (pick (random, 0, 9))
        {
            case 0:
            case 1:
            {
                const int count = pick (random, 1, 8);
                kind = juce::String (count) + " random bytes";

                for (int i = 0; i < count; ++i)
                    block[(size_t) anyPosition()] = (char) pick (random, 0, 255);

                break;
            }
            case 2:
            case 3:
            {
                const int count = pick (random, 1, 4);
                kind = juce::String (count) + " likely characters";

                for (int i = 0; i < count; ++i)
                    block[(size_t) anyPosition()] = likelyCharacter (random);

                break;
            }
            case 4:
            {
                if (lengthFields.isEmpty())
                    return damage (original, random, lengthFields, kind);

                const int field = lengthFields[pick (random, 0, lengthFields.size() - 1)];
                const int byte = field + pick (random, 0, 7);
                kind = "length field byte " + juce::String (byte);
                block[(size_t) byte] = (char) pick (random, 0, 255);
                break;
            }
            case 5:
            {
                const int bit = pick (random, 0, size * 8 - 1);
                kind = "bit " + juce::String (bit);
                block[(size_t) (bit / 8)] = (char) (block[(size_t) (bit / 8)] ^ (1 << (bit % 8)));
                break;
            }
            case 6:
            {
                const int newSize = pick (random, 0, size - 1);
                kind = "cut to " + juce::String (newSize);
                block.setSize ((size_t) newSize);
                break;
            }
            case 7:
            {
                const int extra = pick (random, 1, 600);
                kind = "extended by " + juce::String (extra);
                block.append (randomBytes (random, extra).getData(), (size_t) extra);
                break;
            }
            case 8:
            {
                // a second copy behind the first, as a careless host might concatenate
                kind = "doubled";
                block.append (original.getData(), original.getSize());
                break;
            }
            default:
                kind = "foreign";
                return foreignBlock (random);
        }

        return block;
    }
}
