#pragma once

// Blocks as large as any door takes, each filled with one shape of content the instrument
// does not know: the state tests show each is read or refused with bounded work, the
// benchmark times them. Made here, never kept as files.

#include "Parameters.h"
#include "StateReader.h"
#include "StateSize.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

namespace largest
{

    /** One shape: how the text begins, the piece repeated (given its number), how it ends,
    and whether the reader takes it. */
    struct Shape
    {
        const char* name;
        std::string head;
        std::function<std::string (size_t)> piece;
        std::string tail;
        bool taken;
    };

    /** A block as copyXmlToBinary lays it out: magic, stored length, the text and a zero. */
    inline juce::MemoryBlock blockWithText (const std::string& text)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) text.size());
        out.write (text.data(), text.size());
        out.writeByte (0);
        out.flush();
        return block;
    }

    /** A block of exactly `bytes` bytes whose text is the shape's head, as many pieces as
    fit, blanks to fill, and its tail. */
    inline juce::MemoryBlock blockOf (const Shape& shape, size_t bytes = zirod::kMaxStateBytes)
    {
        const size_t textBytes = bytes - 9;
        std::string text = shape.head;
        text.reserve (textBytes);

        for (size_t i = 0;; ++i)
        {
            const auto piece = shape.piece (i);

            if (text.size() + piece.size() + shape.tail.size() > textBytes)
                break;

            text += piece;
        }

        // blanks between elements are text, which the reader ignores; in a value they count
        text.append (textBytes - text.size() - shape.tail.size(), ' ');
        text += shape.tail;
        return blockWithText (text);
    }

    inline std::string numbered (const char* prefix, size_t i)
    {
        return prefix + std::to_string (i);
    }

    /** Every shape, each filling the whole block. */
    inline std::vector<Shape> shapes()
    {
        const auto constant = [] (std::string text) { return [text] (size_t) { return text; }; };

        return {
            { "distinct element names", "<ZERUZIZIR>",
              [] (size_t i) { return "<" + numbered ("e", i) + "/>"; }, "</ZERUZIZIR>", false },
            { "distinct attribute names", "<ZERUZIZIR>",
              [] (size_t i) { return "<e " + numbered ("a", i) + "=\"\"/>"; }, "</ZERUZIZIR>", false },
            { "many elements of one name", "<ZERUZIZIR>", constant ("<e/>"), "</ZERUZIZIR>", false },
            { "many attributes of few names", "<ZERUZIZIR>",
              [] (size_t i) { return "<e " + numbered ("a", i % 200) + "=\"\" " + numbered ("b", i % 200) + "=\"\"/>"; },
              "</ZERUZIZIR>", false },
            { "many parameter children", "<ZERUZIZIR>",
              constant ("<PARAM id=\"cutoff\" value=\"1000\"/>"), "</ZERUZIZIR>", false },
            { "one long name", "<ZERUZIZIR><", constant ("n"), "/></ZERUZIZIR>", false },
            { "one long unknown value", "<ZERUZIZIR junk=\"", constant ("x"), "\"/>", false },
            { "one long value the writer escapes", "<ZERUZIZIR junk='", constant ("\""), "'/>", false },
            { "one long parameter value", "<ZERUZIZIR><PARAM id=\"cutoff\" value=\"1000", constant ("0"), "\"/></ZERUZIZIR>", false },
            { "one long curve", "<ZERUZIZIR drawnCurve=\"0 0|", constant ("0.5 0.5 0|"), "1 1\"/>", true },
            { "one long comment", "<ZERUZIZIR><!--", constant ("-x"), "--></ZERUZIZIR>", true },
        };
    }

    /** A block whose root carries one unknown attribute of `count` copies of `piece`. */
    inline juce::MemoryBlock blockWithUnknownValue (const std::string& piece, size_t count)
    {
        std::string text = "<ZERUZIZIR junk='";
        text.reserve (text.size() + piece.size() * count + 3);

        for (size_t i = 0; i < count; ++i)
            text += piece;

        text += "'/>";
        return blockWithText (text);
    }

    /** The largest such block the reader takes (found by halving), and the smallest it
    refuses, for a piece that the framework writes as `writtenBytes` bytes: the limit lies
    within the last 64 kB of what a saved block may hold. */
    inline std::pair<juce::MemoryBlock, juce::MemoryBlock> largestTakenWithUnknownValue (const std::string& piece,
                                                                                         size_t writtenBytes)
    {
        const auto taken = [&piece] (size_t count) {
            const auto block = blockWithUnknownValue (piece, count);
            return zirod::readStateBlock (block.getData(), block.getSize(), "ZERUZIZIR", zirod::parameterIds()).accepted();
        };

        size_t low = (zirod::kMaxStateBlockBytes - 64 * 1024) / writtenBytes;   // taken
        size_t high = zirod::kMaxStateBlockBytes / writtenBytes + 1;   // refused

        if (! taken (low) || taken (high))
            return {};

        while (high - low > 1)
        {
            const auto middle = low + (high - low) / 2;
            (taken (middle) ? low : high) = middle;
        }

        return { blockWithUnknownValue (piece, low), blockWithUnknownValue (piece, high) };
    }

}   // namespace largest
