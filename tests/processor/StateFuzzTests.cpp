// Tens of thousands of random, damaged and odd state blocks, the same ones on every run.
// Each either changes nothing at all or leaves a sound state; a failure prints the
// block's index and its bytes in the framework's Base64 (juce::MemoryBlock::
// fromBase64Encoding turns it back into the block) so that it can be replayed by hand.

#include "ProcessorFixture.h"
#include "StateInvariants.h"

#include <random>

using namespace statecheck;

namespace
{
    constexpr std::uint32_t kSeed = 0x5a1d0c0d;
    constexpr int kBlocks = 25000;

    // Makes the stream of test blocks. One generator feeds the random choices, so the seed and the
    // order of the draws fix the sequence: adding, removing or reordering a pick changes the
    // blocks that follow it. The standard leaves the algorithm of the distributions open, so
    // another standard library may give other blocks for the same seed.
    class BlockMaker
    {
    public:
        explicit BlockMaker (std::uint32_t seed) : rng (seed)
        {
            // Two sound states to damage later: the defaults, and one whose curve has 32 points.
            // Dividing by 31 puts the last x at exactly 1, and i % 5 makes y climb 0, 0.25, 0.5,
            // 0.75, 1 and start again.
            ZereRiserProcessor p;
            valid.push_back (savedState (p));

            setPlainValue (p, "tempo", 77.7f);
            setPlainValue (p, "noise", 5);
            riser::CurveShape curve;
            curve.numPoints = 32;
            for (int i = 0; i < 32; ++i)
            {
                curve.x[i] = (float) i / 31.0f;
                curve.y[i] = (float) (i % 5) / 4.0f;
                curve.bend[i] = 0.5f;
            }
            p.setCurve (curve);
            valid.push_back (savedState (p));
        }

        juce::MemoryBlock next()
        {
            // The weights are one in ten for raw bytes, one in ten for loose text, four in ten for
            // a damaged copy of a sound state and four in ten (6 to 9) for a freshly built tree.
            switch (pick (10))
            {
                case 0: return randomBytes();
                case 1:
                {
                    const auto text = randomText (pick (200));
                    return blockWithBytes (text.data(), text.size());
                }
                case 2:
                case 3:
                case 4:
                case 5:
                    return mutated (valid[(size_t) pick ((int) valid.size())]);
                default: return structured();
            }
        }

    private:
        // Gives 0 to n - 1, both included, so n must be at least 1. Callers that pick a place in a
        // block check for an empty one first.
        int pick (int n) { return std::uniform_int_distribution<int> (0, n - 1) (rng); }
        bool chance (int percent) { return pick (100) < percent; }

        juce::String oneOf (std::initializer_list<const char*> options)
        {
            return *(options.begin() + pick ((int) options.size()));
        }

        juce::MemoryBlock randomBytes()
        {
            juce::MemoryBlock block ((size_t) pick (64));

            for (size_t i = 0; i < block.getSize(); ++i)
                block[i] = (char) pick (256);

            // now and then with our magic number, so that the length and text get read
            if (block.getSize() >= 8 && chance (50))
                block.copyFrom ("VC2!", 0, 4);

            return block;
        }

        // characters the parser and the curve reader care about, and broken UTF-8 (kept as
        // bytes: a juce::String would repair it)
        std::string randomText (int length)
        {
            static const char* const pieces[] = { "<", ">", "/", "\"", "'", "=", "&", ";", "#", "x", " ", "|",
                                                  "0", "1", ".", "-", "e", "nan", "inf", "ZERUZIZIR", "PARAM",
                                                  "drawnCurve", "id", "value", "<!--", "-->", "<![CDATA[", "]]>",
                                                  "<?", "?>", "&amp;", "&#x", "&#", "&#xD800;", "&#0;", "\n",
                                                  "\xc3\xa4", "\xff", "\xc0\xb2", "\xed\xa0\x80", "\xf4\x90\x80\x80" };
            std::string text;

            for (int i = 0; i < length; ++i)
                text += pieces[pick ((int) std::size (pieces))];

            return text;
        }

        // Takes the block by value, so the damage lands in a copy and the states in `valid` stay
        // whole for later picks.
        juce::MemoryBlock mutated (juce::MemoryBlock block)
        {
            // One to four edits: n starts at 1 to 4 and is lowered before the test. The size is
            // read afresh for each edit, since the one before may have shortened or even emptied
            // the block.
            for (int n = 1 + pick (4); --n >= 0;)
            {
                const auto size = (int) block.getSize();

                switch (pick (9))
                {
                    case 0:
                        if (size > 0) block[(size_t) pick (size)] = (char) pick (256);
                        break;
                    case 1:
                        if (size > 0) block[(size_t) pick (size)] ^= (char) (1 << pick (8));
                        break;
                    case 2:
                        if (size > 0) block.setSize ((size_t) pick (size));
                        break;
                    case 3:
                        if (size > 0) block.removeSection ((size_t) pick (size), (size_t) pick (64));
                        break;
                    case 4:
                    {
                        const auto text = randomText (1 + pick (8));
                        // The place may equal the size, which appends the text, and 0 is a legal
                        // place in an empty block.
                        block.insert (text.data(), text.size(), (size_t) pick (size + 1));
                        break;
                    }
                    case 5:
                        if (size >= 8)
                        {
                            // Lengths for the header's second word: zero, one, the largest
                            // positive int, two that are negative as an int, the honest one (size
                            // less 8 header bytes and the closing zero), one too long and a random
                            // shorter one. At size 8 the honest one wraps round to 0xffffffff.
                            const juce::uint32 lengths[] = { 0, 1, 0x7fffffffu, 0x80000000u, 0xffffffffu,
                                                             (juce::uint32) size - 9, (juce::uint32) size + 100,
                                                             (juce::uint32) pick (size) };
                            const auto length = juce::ByteOrder::swapIfBigEndian (lengths[pick ((int) std::size (lengths))]);
                            block.copyFrom (&length, 4, 4);
                        }
                        break;
                    case 6:
                        // Aims at the first four bytes, where the magic number stands in a whole
                        // block.
                        if (size > 0) block[(size_t) pick (juce::jmin (size, 4))] = (char) pick (256);
                        break;
                    case 7:
                    {
                        // a copy of a stretch of the block somewhere else in it
                        if (size < 2) break;
                        // The stretch ends inside the block: with size 10 and from 7, the length
                        // is 1 to 3. It is copied to a block of its own first, because the
                        // insertion moves the bytes it came from.
                        const auto from = pick (size), length = 1 + pick (juce::jmin (size - from, 256));
                        juce::MemoryBlock piece (juce::addBytesToPointer (block.getData(), from), (size_t) length);
                        block.insert (piece.getData(), piece.getSize(), (size_t) pick (size));
                        break;
                    }
                    default:
                    {
                        // replace a number in the text by one of the odd ones
                        const auto text = oddNumber();
                        // The place is random, so up to five bytes of whatever stands there give
                        // way to the number. An empty block takes it at 0, which avoids pick (0).
                        const auto at = size > 0 ? pick (size) : 0;
                        block.removeSection ((size_t) at, (size_t) pick (6));
                        block.insert (text.toRawUTF8(), text.getNumBytesAsUTF8(), (size_t) juce::jmin (at, (int) block.getSize()));
                        break;
                    }
                }
            }

            return block;
        }

        juce::String oddNumber()
        {
            switch (pick (4))
            {
                case 0: return oneOf ({ "nan", "-nan", "NaN", "inf", "-inf", "INF", "1e30", "-1e30", "1e-45",
                                        "", " ", "abc", "0x10", "+", "-", ".", "1e", "-0", "99999999999" });
                case 1: return juce::String (std::uniform_real_distribution<double> (-3.0, 3.0) (rng), pick (7));
                case 2: return juce::String (pick (30) - 5);
                default: return juce::String (std::uniform_real_distribution<double> (-30000.0, 30000.0) (rng));
            }
        }

        juce::String curveText()
        {
            // Mostly 0 to 41 entries, which falls on both sides of the 32 points a curve keeps.
            // About one text in 400 has 1000 to 3999 instead, so that long texts occur without
            // slowing down the whole run.
            const int entries = pick (400) == 0 ? 1000 + pick (3000) : pick (42);
            juce::StringArray pieces;

            for (int i = 0; i < entries; ++i)
            {
                juce::StringArray parts;

                // Zero to four parts where an entry has room for x, y and bend, so there are
                // empty, short and overlong entries. The numbers run from -0.2 to 1.2 and so fall
                // outside 0 to 1 now and then.
                for (int n = pick (5); --n >= 0;)
                    parts.add (chance (70) ? juce::String (std::uniform_real_distribution<double> (-0.2, 1.2) (rng), 1 + pick (6))
                                           : oddNumber());

                pieces.add (parts.joinIntoString (chance (10) ? "  " : " "));
            }

            return pieces.joinIntoString ("|");
        }

        juce::MemoryBlock structured()
        {
            juce::XmlElement root (chance (85) ? "ZERUZIZIR" : oneOf ({ "zeruzizir", "ZeRuZiZiR", "OTHER", "PARAM", "a" }));

            if (chance (90))
                root.setAttribute ("drawnCurve", curveText());

            // The 22 ids are also drawn from by pick (22) below, so a change to this list has to
            // change that number too.
            static const char* const ids[] = { "noise", "play", "filter", "length", "tempo", "targetMode", "direction",
                                               "octaves", "target", "tone", "rough", "cutoff", "resonance", "tracking",
                                               "curve", "curveMode", "swell", "swirl", "width", "release", "hall", "gain" };

            for (auto* id : ids)
            {
                if (chance (10))
                    continue;   // a missing child

                auto* child = root.createNewChildElement (chance (95) ? "PARAM" : "OTHER");
                child->setAttribute ("id", id);

                if (chance (95))
                    child->setAttribute ("value", oddNumber());
            }

            // extra children, now and then thousands (put in front: appending walks the list)
            for (int n = pick (400) == 0 ? 2000 + pick (2000) : pick (3); --n >= 0;)
            {
                // The root takes ownership of the element when it is prepended. Half of the extras
                // repeat a real id, and being in front they come before the regular child of that
                // id.
                auto* extra = new juce::XmlElement ("PARAM");
                extra->setAttribute ("id", chance (50) ? ids[pick (22)] : "junk");
                extra->setAttribute ("value", oddNumber());
                root.prependChildElement (extra);
            }

            return blockOf (root);
        }

        std::mt19937 rng;
        std::vector<juce::MemoryBlock> valid;
    };
}

TEST (StateFuzz, EveryBlockIsRejectedWithoutATraceOrLeavesASoundState)
{
    BlockMaker maker (kSeed);
    // p is kept from block to block, so loads also start from whatever earlier blocks left behind,
    // and `before` is taken anew for each. `copy` is there for the reload check.
    ZereRiserProcessor p, copy;
    setPlainValue (p, "gain", -7.5f);

    int taken = 0;

    for (int i = 0; i < kBlocks; ++i)
    {
        const auto block = maker.next();
        const auto before = snapshotOf (p);
        load (p, block);

        // An accepted block is told by the changed curve version. The && order below matters:
        // `taken` goes up only for an accepted block without faults, and every eighth of those is
        // also saved and loaded into `copy`.
        auto faults = loadFaults (before, p, block.getData(), (int) block.getSize());

        // what was taken comes back the same from its own saved state
        if (faults.isEmpty() && p.curveVersion.load() != before.version && ++taken % 8 == 0)
            faults = reloadFaults (p, copy);

        if (faults.isNotEmpty())
        {
            ADD_FAILURE() << "block " << i << ": " << faults << "\nBase64: " << block.toBase64Encoding();
            // Stops at the first fault, since later blocks would start from a state that is
            // already wrong.
            break;
        }
    }

    // the mix must reach both outcomes in earnest
    EXPECT_GT (taken, kBlocks / 4);
    // With 25000 blocks, the accepted ones must number between 6251 and 18749. A mix that drifts
    // out of this would mostly exercise one outcome.
    EXPECT_LT (taken, kBlocks * 3 / 4);
}
