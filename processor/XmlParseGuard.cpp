#include "XmlParseGuard.h"

#include <cstring>

namespace zirod
{

namespace
{
    using Chars = juce::String::CharPointerType;

    // the parser's own notion of a name character: ASCII letters, digits and "_-:.",
    // and above U+009F whatever is a letter or digit
    bool isNameChar (juce::juce_wchar c)
    {
        if (c < 160)
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == '_' || c == '-' || c == ':' || c == '.';

        return juce::CharacterFunctions::isLetterOrDigit (c);
    }

    Chars endOfName (Chars p)
    {
        while (isNameChar (*p))
            ++p;

        return p;
    }

    bool startsWith (Chars p, const char* ascii)
    {
        const auto length = (int) std::strlen (ascii);
        return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (ascii), length) == 0;
    }

    bool startsWithIgnoringCase (Chars p, const char* ascii)
    {
        const auto length = (int) std::strlen (ascii);
        return juce::CharacterFunctions::compareIgnoreCaseUpTo (p, juce::CharPointer_ASCII (ascii), length) == 0;
    }

    /** UTF-8 in its strict form: shortest encodings only, no surrogates, nothing above
        U+10FFFF. The framework reads looser forms, but writes some of them back broken,
        so a state saved after loading one would be refused when it comes back. */
    bool isStrictUtf8 (const char* text, size_t numBytes)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*> (text);

        for (size_t i = 0; i < numBytes;)
        {
            const auto lead = bytes[i];

            if (lead < 0x80)
            {
                ++i;
                continue;
            }

            size_t extra = 0;
            unsigned char low = 0x80, high = 0xbf;   // the range of the first continuation byte

            if      (lead >= 0xc2 && lead <= 0xdf)  extra = 1;
            else if (lead == 0xe0)                  { extra = 2; low = 0xa0; }
            else if (lead >= 0xe1 && lead <= 0xec)  extra = 2;
            else if (lead == 0xed)                  { extra = 2; high = 0x9f; }
            else if (lead >= 0xee && lead <= 0xef)  extra = 2;
            else if (lead == 0xf0)                  { extra = 3; low = 0x90; }
            else if (lead >= 0xf1 && lead <= 0xf3)  extra = 3;
            else if (lead == 0xf4)                  { extra = 3; high = 0x8f; }
            else                                    return false;

            if (numBytes - i <= extra || bytes[i + 1] < low || bytes[i + 1] > high)
                return false;

            for (size_t k = 2; k <= extra; ++k)
                if (bytes[i + k] < 0x80 || bytes[i + k] > 0xbf)
                    return false;

            i += extra + 1;
        }

        return true;
    }

    bool isUnicodeCharacter (juce::int64 code)
    {
        return code > 0 && code <= 0x10ffff && ! (code >= 0xd800 && code <= 0xdfff);
    }

    /** One walk through the text, step for step as the parser takes it. Iterative where
        the parser recurses: the nesting is a counter here. */
    class ParserWalk
    {
    public:
        explicit ParserWalk (Chars text) : p (text) {}

        bool isSafe()
        {
            skipBlanks();

            if (startsWith (p, "<?xml"))
            {
                const auto headerEnd = p.indexOf (juce::CharPointer_ASCII ("?>"));

                if (headerEnd < 0)
                    return true;   // a broken header: the parser stops here

                p += headerEnd + 2;
                skipBlanks();
            }

            if (startsWith (p, "<!DOCTYPE"))
                return false;

            if (readElementStart() != Element::opened)
                return ! unsafe;

            int depth = 1;

            while (depth > 0 && ! unsafe && ! outOfData)
            {
                const auto beforeBlanks = p;
                skipBlanks();

                if (outOfData)
                    break;

                if (*p != '<')
                {
                    // text: the parser reads it from before the blanks, where a processing
                    // instruction (which only the blank-skipping knows) would bring it back
                    // to the same spot for ever
                    p = beforeBlanks;
                    readCharacterBlock();

                    if (p == beforeBlanks && ! outOfData)
                        return false;

                    continue;
                }

                if (p[1] == '/')
                {
                    // any closing tag ends the innermost element, whatever its name
                    const auto closeTag = p.indexOf ((juce::juce_wchar) '>');

                    if (closeTag >= 0)
                        p += closeTag + 1;

                    --depth;
                    continue;
                }

                if (p[1] == '!' && startsWith (p + 2, "[CDATA["))
                {
                    p += 9;
                    const auto end = p.indexOf (juce::CharPointer_ASCII ("]]>"));

                    if (end < 0)
                        break;

                    p += end + 3;
                    continue;
                }

                switch (readElementStart())
                {
                    case Element::failed:   --depth; break;   // the parent's child list ends here
                    case Element::complete: break;
                    case Element::opened:
                        if (++depth > kMaxXmlNesting)
                            return false;
                        break;
                }
            }

            return ! unsafe;
        }

    private:
        enum class Element { failed, complete, opened };

        // whitespace, comments and processing instructions, as the parser skips them
        void skipBlanks()
        {
            for (;;)
            {
                p = p.findEndOfWhitespace();

                if (p.isEmpty())
                {
                    outOfData = true;
                    return;
                }

                if (*p != '<')
                    return;

                if (p[1] == '!' && p[2] == '-' && p[3] == '-')
                {
                    p += 4;
                    if (! skipPast ("-->"))
                        return;
                }
                else if (p[1] == '?')
                {
                    p += 2;
                    if (! skipPast ("?>"))
                        return;
                }
                else
                {
                    return;
                }
            }
        }

        bool skipPast (const char* ascii)
        {
            const auto index = p.indexOf (juce::CharPointer_ASCII (ascii));

            if (index < 0)
            {
                outOfData = true;
                return false;
            }

            p += index + (int) std::strlen (ascii);
            return true;
        }

        // a tag and its attributes: opened when the element's children follow
        Element readElementStart()
        {
            skipBlanks();

            if (outOfData || *p != '<')
                return Element::failed;

            ++p;
            auto nameEnd = endOfName (p);

            if (nameEnd == p)
            {
                // a gap after "<" is allowed
                skipBlanks();
                nameEnd = endOfName (p);

                if (nameEnd == p)
                    return Element::failed;
            }

            p = nameEnd;

            for (int attributes = 0;; ++attributes)
            {
                if (attributes > kMaxXmlAttributes)
                {
                    unsafe = true;
                    return Element::complete;
                }

                skipBlanks();
                const auto c = *p;

                if (c == '/' && p[1] == '>')
                {
                    p += 2;
                    return Element::complete;
                }

                if (c == '>')
                {
                    ++p;
                    return Element::opened;
                }

                if (! isNameChar (c))
                    return Element::complete;   // a malformed tag ends without children

                p = endOfName (p);
                skipBlanks();

                if (*p == 0)
                    return Element::complete;

                if (*p++ != '=')
                    return Element::complete;

                skipBlanks();

                if (*p != '"' && *p != '\'')
                    return Element::complete;

                readQuotedString();

                if (unsafe || outOfData)
                    return Element::complete;
            }
        }

        void readQuotedString()
        {
            const auto quote = *p;
            ++p;

            for (;;)
            {
                const auto c = *p;

                if (c == 0)
                {
                    outOfData = true;
                    return;
                }

                if (c == quote)
                {
                    ++p;
                    return;
                }

                if (c == '&')
                {
                    readReference (false);

                    if (unsafe || outOfData)
                        return;
                }
                else
                {
                    ++p;
                }
            }
        }

        // text between elements, up to the next tag that is not a comment
        void readCharacterBlock()
        {
            for (;;)
            {
                const auto c = *p;

                if (c == '<')
                {
                    if (p[1] == '!' && p[2] == '-' && p[3] == '-')
                    {
                        p += 4;
                        if (! skipPast ("-->"))
                            return;
                        continue;
                    }

                    return;
                }

                if (c == 0)
                {
                    outOfData = true;
                    return;
                }

                if (c == '&')
                {
                    readReference (true);

                    if (unsafe || outOfData)
                        return;
                }
                else
                {
                    ++p;
                }
            }
        }

        // "&...": the parser's reading of a reference, with its three hazards
        void readReference (bool inContent)
        {
            ++p;

            for (auto* named : { "amp;", "quot;", "apos;", "lt;", "gt;" })
            {
                if (startsWithIgnoringCase (p, named))
                {
                    p += (int) std::strlen (named);
                    return;
                }
            }

            if (*p == '#')
            {
                ++p;
                juce::int64 code = 0;   // what the parser makes of the reference

                if (*p == 'x' || *p == 'X')
                {
                    ++p;

                    for (int digits = 0; *p != ';'; ++p)
                    {
                        const auto digit = juce::CharacterFunctions::getHexDigitValue (*p);

                        if (digit < 0 || ++digits > 8)
                        {
                            // the parser steps over the character that stopped it, even the end
                            if (*p == 0)
                                unsafe = true;

                            break;
                        }

                        code = (code << 4) | digit;
                    }

                    ++p;
                }
                else if (*p >= '0' && *p <= '9')
                {
                    // up to 12 characters of any kind, each counted as a digit, then the
                    // one after them
                    for (int chars = 0; *p != ';'; ++p)
                    {
                        if (*p == 0)
                            return;

                        if (++chars > 12)
                            break;

                        code = code * 10 + ((int) *p - '0');
                    }

                    ++p;
                }
                else
                {
                    return;   // "&#" alone is read as "&"
                }

                // anything else would be written back as broken UTF-8
                if (! isUnicodeCharacter (code))
                    unsafe = true;

                return;
            }

            const auto semicolon = p.indexOf ((juce::juce_wchar) ';');

            if (semicolon < 0)
            {
                outOfData = true;
                return;
            }

            // without a document type an unknown entity reads as its own name, and in
            // element content a name that looks like a tag is parsed as elements
            if (inContent && *p == '<' && semicolon > 1)
                unsafe = true;

            p += semicolon + 1;
        }

        Chars p;
        bool outOfData = false;
        bool unsafe = false;
    };
}

bool isSafeForXmlParser (const juce::String& text)
{
    // the parser steps over a multi-byte character by its first byte alone, so a broken
    // sequence can carry it past the end; only valid UTF-8 is walked at all
    const auto* bytes = text.toRawUTF8();

    if (! isStrictUtf8 (bytes, std::strlen (bytes)))
        return false;

    return ParserWalk (text.getCharPointer()).isSafe();
}

} // namespace zirod
