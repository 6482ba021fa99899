// libFuzzer target for the state reader; scripts/fuzz.sh builds it with clang and the
// sanitisers and runs it. Each input is loaded twice: as a whole block, and as the XML
// text inside a block with a sound header, so that the fuzzer reaches the parser and the
// tree without first having to find the magic number and the length. It also goes
// through the VST3 state door, whose answer must never send the framework's wrapper
// outside the state. Anything that breaks a rule stops the run with the reason.

#include "StateInvariants.h"
#include "Vst3StateDoor.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>

namespace
{
    struct Fixture
    {
        juce::ScopedJuceInitialiser_GUI framework;
        ZereRiserProcessor processor, other;
    };

    Fixture& fixture()
    {
        static Fixture f;
        return f;
    }

    void loadAndCheck (const void* data, size_t size)
    {
        auto& p = fixture().processor;
        const auto before = statecheck::snapshotOf (p);
        p.setStateInformation (data, (int) size);

        auto faults = statecheck::loadFaults (before, p, data, (int) size);

        if (faults.isEmpty() && p.curveVersion.load() != before.version)
            faults = statecheck::reloadFaults (p, fixture().other);

        if (faults.isNotEmpty())
        {
            std::cerr << "state loader fault: " << faults << std::endl;
            std::abort();
        }
    }

    void stop (const char* reason)
    {
        std::cerr << "VST3 state door fault: " << reason << std::endl;
        std::abort();
    }

    // the framework's MemoryBlock comparison hands memcmp a null pointer for empty blocks
    bool sameBytes (const juce::MemoryBlock& block, const void* data, size_t size)
    {
        return block.getSize() == size && (size == 0 || std::memcmp (block.getData(), data, size) == 0);
    }

    /** What goes on is the state itself, or its front with the wrapper's framing around no
        data; and a size in the wrapper's trailer always fits inside what goes on. */
    void checkVst3Door (const void* data, size_t size)
    {
        juce::MemoryBlock forFramework;

        if (! zirod::vst3StateForFramework (data, size, forFramework))
            return;

        const auto* bytes = static_cast<const char*> (forFramework.getData());
        const auto n = forFramework.getSize();

        if (n < 23 || std::memcmp (bytes + n - 15, "JUCEPrivateData", 15) != 0)
        {
            if (! sameBytes (forFramework, data, size))
                stop ("a state without the trailer was changed");

            return;
        }

        const auto dataSize = (juce::uint64) juce::ByteOrder::littleEndianInt64 (bytes + n - 23);

        if (n < 31 || dataSize > n - 31)
            stop ("the trailer's size runs outside the state");

        if (! sameBytes (forFramework, data, size)
            && (dataSize != 0 || n - 31 > size || std::memcmp (bytes, data, n - 31) != 0))
            stop ("a changed state is not the front of the offered one without the wrapper's data");
    }
}

// undefined behaviour stops the run like a crash, except what the framework is known for
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1:suppressions=" ZIROD_UBSAN_SUPPRESSIONS;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max() / 2)
        return 0;

    loadAndCheck (data, size);
    checkVst3Door (data, size);

    const auto wrapped = statecheck::blockWithBytes (data, size);
    loadAndCheck (wrapped.getData(), wrapped.getSize());
    return 0;
}
