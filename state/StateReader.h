#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "CurveShape.h"

#include <cstddef>

namespace zirod
{

/** The magic number that opens a block written by juce::AudioProcessor::copyXmlToBinary:
    the bytes "VC2!" read as a little-endian 32-bit number. */
constexpr juce::uint32 kXmlBlockMagic = 0x21324356;

/** Deepest element nesting a saved state may have. Ours is two levels deep (the root and
    its PARAM children); the rest leaves room for what a later version may add. */
constexpr int kMaxStateNesting = 8;

/** Most attributes one element may have. Ours have at most two; the tree stores them in
    a list that is searched for every addition, so thousands would take seconds. */
constexpr int kMaxStateAttributes = 256;

/** What a saved-state block holds, or why it is not one. */
struct StateReading
{
    juce::ValueTree tree;       // invalid when refused
    riser::CurveShape curve;    // the tree's "drawnCurve", read and sanitised
    juce::String refusal;       // empty when accepted

    bool accepted() const { return tree.isValid(); }
};

/** What an XML text holds as a tree, or why it is refused. */
struct XmlTreeReading
{
    juce::ValueTree tree;       // invalid when refused
    juce::String refusal;       // empty when accepted

    bool accepted() const { return tree.isValid(); }
};

/** Reads length bytes of XML text with expat into a tree whose root has the type rootType
    (the stored tag is compared without regard to case), or refuses it: text that is not
    well-formed XML in strict UTF-8, a document type declaration, a processing instruction,
    an entity other than XML's own five, an attribute written twice on one element,
    nesting deeper than kMaxStateNesting or an element with more than kMaxStateAttributes
    attributes. Every attribute and child is kept; text and comments are ignored. */
XmlTreeReading readXmlTree (const char* text, int length, const juce::Identifier& rootType);

/** Reads a block as getStateInformation writes it: "VC2!", the text length n, n bytes
    of XML text and a zero. The text taken is the first min (n, size - 8) bytes up to
    any zero byte; the block is refused when it is shorter than 9 bytes, has another
    magic number or a stored length of 0 or of 2^31 and more, or when its text
    - is not well-formed XML in strict UTF-8 (expat decides, the framework's parser never
      sees outside bytes),
    - has a document type declaration, a processing instruction (the XML declaration is
      none), an entity other than XML's own five, an attribute
      written twice on one element, nesting deeper than kMaxStateNesting or an element
      with more than kMaxStateAttributes attributes,
    - or has a root element other than stateType (compared without regard to case).

    An accepted tree has the type stateType whatever the case of the stored tag, keeps
    every attribute and child it had (a later version's additions survive a save),
    ignores text and comments, and has any child's "value" that reads as
    NaN removed, so that the parameter takes its default (the parameter tree would
    otherwise set it to NaN). */
StateReading readStateBlock (const void* data, size_t sizeInBytes, const juce::Identifier& stateType);

} // namespace zirod
