/*
 * Holds isSafeForXmlParser to a fixed verdict on hand-written texts, then gives some of the
 * accepted ones to juce::parseXML itself. Safe means that the parser gets through the text, not
 * that the text is well-formed: plain words and unclosed tags pass. The long texts are built from
 * a repeated piece, and where a case sits on a limit its count comes from the guard's own
 * constant, so it moves when the limit does.
 */
#include "XmlParseGuard.h"

#include <gtest/gtest.h>

namespace
{
    // Returns a juce::String so that a literal can be joined to either side with +; zero times
    // gives empty text.
    juce::String repeated (const char* piece, int times)
    {
        juce::String s;

        for (int i = 0; i < times; ++i)
            s << piece;

        return s;
    }

    // The 44 spare levels keep a run of tags over the limit even if a broken tag in front of it
    // swallows one or two.
    constexpr int kTooDeep = zirod::kMaxXmlNesting + 44;
}

TEST (XmlParseGuard, PassesWhatTheParserReadsSafelyAndStopsItsHazards)
{
    // The limits are inclusive: the exact count passes and one more fails, and attributes count
    // even when they repeat one name. Decimal references are reckoned as the character minus '0',
    // whatever the character: "1abc" runs 1, 59, 640, 6451, a valid character, while "1!!" runs 1,
    // -5, -65, which is none. Broken UTF-8 is given with its byte length, so that a text can end
    // right after a lead byte.
    const struct { const char* name; juce::String text; bool safe; } cases[] = {
        { "empty text", "", true },
        { "our own state", "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <ZERUZIZIR drawnCurve=\"0.00000 0.00000 "
                           "0.0000|1.00000 1.00000 0.0000\"><PARAM id=\"tempo\" value=\"120.0\"/></ZERUZIZIR>", true },
        { "comments, CDATA, instructions and references",
          "<!-- c --><?pi x?><r a='&amp;&lt;&#60;&#x3C;'><![CDATA[<<<]]>&gt;&#x41;&#65;<!-- <a> --></r>", true },
        { "text that is no XML at all", "ZERUZIZIR 0 0|1 1", true },
        { "a flat tree of many children", "<r>" + repeated ("<a/><b></b>", 2000) + "</r>", true },
        { "close tags with other names", "<r>" + repeated ("<b></x>", 2000) + "</r>", true },
        { "nesting at the limit", repeated ("<a>", zirod::kMaxXmlNesting), true },
        { "an unknown entity in an attribute", "<r a=\"&<b>;\"/>", true },
        { "valid multi-byte characters", juce::String::fromUTF8 ("<r a=\"\xc3\xa4\xe2\x80\x93\xf0\x9f\x8e\xb5\"/>"), true },
        { "references to the last characters", "<r a='&#x10FFFF;&#1114111;&#xD7FF;&#xE000;'/>", true },
        { "a decimal reference whose letters count as digits", "<r>&#1abc;</r>", true },

        { "attributes up to the limit", "<r" + repeated (" a='1'", zirod::kMaxXmlAttributes) + "/>", true },
        { "nesting past the limit", repeated ("<a>", zirod::kMaxXmlNesting + 1), false },
        { "attributes past the limit", "<r" + repeated (" a='1'", zirod::kMaxXmlAttributes + 1) + "/>", false },
        { "nesting past the limit in single quotes", "<r x='>'>" + repeated ("<a x='/>'>", kTooDeep), false },
        { "a document type", "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY a \"&xa;\">]><r/>", false },
        { "a document type after a comment", "<!-- x --> <!DOCTYPE r><r/>", false },
        { "a hex reference cut off by the end", "<r>&#x", false },
        { "hex digits running into the end", "<r a=\"&#x3C", false },
        { "a tag-like entity name in content", "<r>&<a><a>;</r>", false },
        { "an instruction followed by text", "<r><?x?>y</r>", false },
        { "a broken multi-byte character", juce::String::fromUTF8 ("<r>\xff", 4), false },
        { "a multi-byte character cut off by the end", juce::String::fromUTF8 ("<r a=\"\xc3", 7), false },
        { "a lone continuation byte", juce::String::fromUTF8 ("<r>\x80</r>", 8), false },
        { "an overlong encoding", juce::String::fromUTF8 ("<r\xc0\xb2/>", 6), false },
        { "an encoded surrogate", juce::String::fromUTF8 ("<r a='\xed\xa0\x80'/>", 13), false },
        { "a reference to a surrogate", "<r a='&#xD800;'/>", false },
        { "a reference beyond Unicode", "<r>&#1114112;</r>", false },
        { "a reference to 0", "<r>&#0;</r>", false },
        { "a decimal reference that adds up to no character", "<r>&#1!!;</r>", false },
        { "an instruction between blanks and text", "<r> <?x?>\n y</r>", false },
        { "an instruction between elements", "<r> <?x?> <a/><?y?></r>", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // EXPECT rather than ASSERT, so one wrong verdict does not hide the rows after it.
        EXPECT_EQ (zirod::isSafeForXmlParser (c.text), c.safe);
    }
}

TEST (XmlParseGuard, CountsNestingTheWayTheParserRecoversFromBrokenTags)
{
    // after a broken tag the parser goes on with its parent's children, so elements that
    // follow still nest; quotes in a broken tag do not hide them
    const juce::String deep = repeated ("<b>", kTooDeep);

    // The three prefixes break the tag at different points: a quote where a name belongs, a name
    // without "=", and a value without quotes.
    EXPECT_FALSE (zirod::isSafeForXmlParser ("<r><a \"" + deep + "\">"));
    EXPECT_FALSE (zirod::isSafeForXmlParser ("<r><a x \"" + deep));
    EXPECT_FALSE (zirod::isSafeForXmlParser ("<r><a x=y \"" + deep));

    // a decimal reference swallows up to twelve characters of anything, quotes included
    // ("9" and the quote make 9 * 10 - 14, an "L"), so the parser stays inside the
    // attribute and never sees these tags
    EXPECT_TRUE (zirod::isSafeForXmlParser ("<r a=\"&#9\";>" + deep));

    // an element that fails to open ends its parent: nothing nests below it
    EXPECT_TRUE (zirod::isSafeForXmlParser ("<r>< >" + deep));

    // an unknown entity skips everything up to its semicolon
    EXPECT_TRUE (zirod::isSafeForXmlParser ("<r a=\"&x\">" + deep + ";\"/>"));
}

TEST (XmlParseGuard, EveryVerdictOfSafeSurvivesTheParser)
{
    // texts the guard lets through must parse without crashing; broken ones are fine
    const juce::String texts[] = {
        "<r a=\"&#9\";>" + repeated ("<b>", 3000),
        "<r a=\"&x\">" + repeated ("<b>", 3000) + ";\"/>",
        "<r>" + repeated ("<b></x>", 3000) + "</r>",
        "<r>< >" + repeated ("<b>", 3000),
        "<r>&#0000000000065<a/></r>",
        "<r>&#x000000041;</r>",
    };

    for (const auto& text : texts)
    {
        // ASSERT stops the test before a refused text can reach the parser; the message shows 40
        // characters because some texts run to thousands.
        ASSERT_TRUE (zirod::isSafeForXmlParser (text)) << text.substring (0, 40);
        // The result is dropped: getting back from the call is the whole check, and a null result
        // for a malformed text is fine.
        juce::parseXML (text);
    }
}
