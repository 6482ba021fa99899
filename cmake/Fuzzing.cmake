# ZIROD_BUILD_FUZZERS builds the libFuzzer target for the state loader. libFuzzer comes
# with clang, and everything, the framework included, is compiled with the address and
# undefined-behaviour sanitisers, so it gets a build folder of its own (scripts/fuzz.sh).
option (ZIROD_BUILD_FUZZERS "Build the libFuzzer targets (needs clang)" OFF)

if (ZIROD_BUILD_FUZZERS)
    if (NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message (FATAL_ERROR "ZIROD_BUILD_FUZZERS needs clang: configure with -DCMAKE_CXX_COMPILER=clang++ "
                             "-DCMAKE_C_COMPILER=clang in a separate build folder (scripts/fuzz.sh does)")
    endif()

    # fuzzer-no-link: coverage for every library; only the fuzz target links libFuzzer's main.
    # Undefined behaviour stays recoverable so that the target's suppressions apply; the
    # target halts on everything else (tests/fuzz/StateFuzzer.cpp).
    add_compile_options (-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options (-fsanitize=address,undefined)
endif()
