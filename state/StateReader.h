#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "CurveShape.h"
#include "StateSize.h"

#include <cstddef>

namespace zirod
{

    /** The magic number that opens a block written by juce::AudioProcessor::copyXmlToBinary:
    the bytes "VC2!" read as a little-endian 32-bit number. */
    constexpr juce::uint32 kXmlBlockMagic = 0x21324356;

    /** Deepest element nesting a saved state may have. Ours is two levels deep (the root and
    its PARAM children); the rest leaves room for what a later version may add. */
    constexpr int kMaxStateNesting = 8;

    /** Most attributes one element may have besides the instrument's own. Ours have at most
    two; the tree stores them in a list that is searched for every addition, so thousands
    would take seconds. */
    constexpr int kMaxStateAttributes = 256;

    /** Most distinct element and attribute names a text may use besides the instrument's
    own. Every name becomes an identifier in the framework's one global sorted pool,
    where each new one is inserted in order: a text of a million names took minutes. */
    constexpr int kMaxStateNames = 1024;

    /** Longest element or attribute name, in bytes. Ours are at most ten. */
    constexpr int kMaxStateNameLength = 256;

    /** Most elements and attributes a text may hold in all, besides the instrument's own:
    ours has 23 elements and 45 attributes, and each costs the tree a hundred bytes or
    so, where the text may spend four. */
    constexpr int kMaxStateElements = 16384;
    constexpr int kMaxStateAttributeCount = 65536;

    /** Longest text a parameter's "value" may have as the framework writes it. The
    instrument writes a number (at most 24 characters); the limit lets the space that
    its own content takes in a saved block be known beforehand. */
    constexpr int kMaxStateValueLength = 64;

    /** What a saved-state block holds, or why it is not one. */
    struct StateReading
    {
        juce::ValueTree tree;   // invalid when refused
        riser::CurveShape curve;   // the tree's "drawnCurve", read and sanitised
        juce::String refusal;   // empty when accepted

        bool accepted() const { return tree.isValid(); }
    };

    /** What an XML text holds as a tree, or why it is refused. */
    struct XmlTreeReading
    {
        juce::ValueTree tree;   // invalid when refused
        juce::String refusal;   // empty when accepted

        /** When refused: the elements whose start tags were read before the refusal, with
        their attributes (what a file cut off while it was written still holds). */
        juce::ValueTree readBeforeRefusal;

        bool accepted() const { return tree.isValid(); }
    };

    /** Reads length bytes of XML text with expat into a tree whose root has the type rootType
    (the stored tag is compared without regard to case; an invalid rootType takes any
    root under its own name), or refuses it: text that is not
    well-formed XML in strict UTF-8, a document type declaration, a processing instruction,
    an entity other than XML's own five, an attribute written twice on one element,
    nesting deeper than kMaxStateNesting, an element with more than kMaxStateAttributes
    attributes, more than kMaxStateNames distinct names, a name longer than
    kMaxStateNameLength, or more than kMaxStateElements elements or
    kMaxStateAttributeCount attributes. Every attribute and child is kept; text and
    comments are ignored. Time and memory grow linearly with the text. */
    XmlTreeReading readXmlTree (const char* text, int length, const juce::Identifier& rootType);

    /** Reads a block as getStateInformation writes it: "VC2!", the text length n, n bytes
    of XML text and a zero. The text taken is the first min (n, size - 8) bytes up to
    any zero byte; the block is refused when it is shorter than 9 bytes or larger than
    kMaxStateBytes, has another magic number or a stored length of 0 or of 2^31 and
    more, or when its text
    - is not well-formed XML in strict UTF-8 (expat decides, the framework's parser never
      sees outside bytes),
    - has a document type declaration, a processing instruction (the XML declaration is
      none), an entity other than XML's own five, an attribute
      written twice on one element, or breaks one of readXmlTree's limits,
    - has a root element other than stateType (compared without regard to case),
    - or carries more than the instrument could save again: the limits of readXmlTree
      count only what is not the instrument's own (see below), a parameter's value may
      be at most kMaxStateValueLength characters, and what is not its own must leave
      room for its own content within kMaxStateBlockBytes, so that whatever is taken
      saves to a block that every door takes back.

    The instrument's own content is what it writes into every state and rewrites on
    loading: the root's "drawnCurve", and for each of parameterIds the last child of the
    root whose "id" names it (the parameter tree takes that one), with its type, "id" and
    "value". Everything else counts against the limits, so a state the instrument has
    saved is always taken again.

    An accepted tree has the type stateType whatever the case of the stored tag, keeps
    every attribute and child it had (a later version's additions survive a save),
    ignores text and comments, and has any child's "value" that reads as
    NaN removed, so that the parameter takes its default (the parameter tree would
    otherwise set it to NaN). */
    StateReading readStateBlock (const void* data, size_t sizeInBytes, const juce::Identifier& stateType,
                                 const juce::StringArray& parameterIds);

}   // namespace zirod
