// libFuzzer target for the state loader; scripts/fuzz.sh builds it with clang and the
// sanitisers and runs it. Each input is loaded twice: as a whole block, and as the XML
// text inside a block with a sound header, so that the fuzzer reaches the parser and the
// tree without first having to find the magic number and the length. Anything the
// processor does that the rules forbid stops the run with the reason.

#include "StateInvariants.h"

#include <cstdint>
#include <cstdlib>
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

    const auto wrapped = statecheck::blockWithBytes (data, size);
    loadAndCheck (wrapped.getData(), wrapped.getSize());
    return 0;
}
