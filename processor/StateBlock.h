#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zirod
{

/** The magic number that opens a block written by juce::AudioProcessor::copyXmlToBinary:
    the bytes "VC2!" read as a little-endian 32-bit number. */
constexpr juce::uint32 kXmlBlockMagic = 0x21324356;

/** The XML text of a saved-state block as the framework reads it back: empty unless the
    block has more than 8 bytes, the magic number and a stored length above 0; otherwise
    the first min (stored length, size - 8) bytes after the header, as UTF-8. */
juce::String xmlTextOfBlock (const void* data, int sizeInBytes);

/** The state tree in a block written by getStateInformation, or an invalid tree when the
    block is not one: too short, a wrong magic number, no text, text that is not XML or
    that the parser must not see (isSafeForXmlParser), or a root tag other than stateType
    (compared without regard to case).

    The tree that comes back has the type stateType whatever the case of the stored tag,
    an attribute written twice on one element keeps only its first value (the one the
    tree reads), and a parameter value that reads as NaN is dropped, so that parameter
    takes its default (the parameter tree would otherwise set it to NaN). */
juce::ValueTree readStateBlock (const void* data, int sizeInBytes, const juce::Identifier& stateType);

} // namespace zirod
