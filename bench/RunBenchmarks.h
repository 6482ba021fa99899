#pragma once

#include <benchmark/benchmark.h>

/** Google Benchmark's own main, for the programs' mains, which set the framework up first. */
inline int runBenchmarks (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
