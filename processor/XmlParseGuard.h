#pragma once

#include <juce_core/juce_core.h>

namespace zirod
{

/** Deepest element nesting a saved state may have. Our own tree is two levels deep;
    the framework's parser, the tree conversion and the writer each recurse once per
    level, and some thirty thousand levels overflow the main thread's stack. */
constexpr int kMaxXmlNesting = 256;

/** Most attributes one element of a saved state may have. Ours have at most two; the
    framework's tree conversion and writer take time quadratic in the count (50,000
    attributes take half a minute to load and seconds at every save after). */
constexpr int kMaxXmlAttributes = 256;

/** False for text that the framework's XML parser (juce::parseXML) must not be given
    because parsing it, or turning the result into a tree, would crash, hang or read
    out of bounds:
    - text that is not strict UTF-8: the parser steps over a multi-byte character by its
      first byte alone, and a broken sequence near the end carries it past the end;
      looser forms (overlong, surrogates) and character references to something that is
      no character (0, a surrogate, above U+10FFFF) are written back as broken UTF-8, so
      a state saved after loading them would be refused when it comes back;
    - a document type declaration: its entities are expanded recursively without limit,
      so an entity that names itself overflows the stack;
    - a "&#x" reference whose hex digits run into the end of the text: the parser steps
      past the terminating zero;
    - an unknown entity in element content whose name begins with "<": the parser reads
      elements from the name, out of sight of the nesting count below;
    - a processing instruction followed by text inside an element ("<r><?x?>y</r>"):
      the parser never gets past it;
    - elements nested deeper than kMaxXmlNesting, or an element with more than
      kMaxXmlAttributes attributes.

    It walks the text as the parser does (the same characters, whitespace, comments,
    quoted attribute values and references, and the same recovery after a malformed
    tag), so that the nesting it counts is the depth the parser would reach. Everything
    else is left to the parser: true does not mean the text is well-formed. */
bool isSafeForXmlParser (const juce::String& text);

} // namespace zirod
