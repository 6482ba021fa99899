#pragma once

#include <juce_core/juce_core.h>

#include "StateSize.h"

#include <cstddef>

namespace zirod
{

    /** What the framework's VST3 wrapper may be given of a component state a host hands
    back, written into forFramework; false when none of it may reach the wrapper.

    The wrapper saves the instrument's block, eight zero bytes, its own data (the host's
    bypass switch, as a binary juce::ValueTree), that data's size as a 64-bit number and
    the text "JUCEPrivateData". On loading it believes the size: a damaged one sends it
    reading outside the state, and damaged data inside a believable size can make the
    tree reader allocate without bound. So:
    - a state without that text at its end goes on unchanged: the wrapper reads none of
      it and hands all of it to the instrument's reader (states from before the wrapper
      kept data of its own);
    - a state whose size does not fit inside it, or whose eight bytes before the data are
      not zero, is refused whole: where the instrument's block ends cannot be known;
    - data that is exactly what the wrapper writes (bypass on or off, or nothing) goes on
      unchanged;
    - any other data is replaced by none, so the bypass keeps its setting and the
      instrument's block goes on to its own reader.
    A state larger than kMaxStateBytes is refused. */
    bool vst3StateForFramework (const void* data, size_t sizeInBytes, juce::MemoryBlock& forFramework);

    /** The most the framework's VST3 wrapper adds behind the instrument's block when it saves. */
    size_t vst3WrapperBytes();

}   // namespace zirod
