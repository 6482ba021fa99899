#include "LargestStates.h"
#include "PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace
{
    double peakResidentMegabytes()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return (double) usage.ru_maxrss / 1024.0;
    }

    // The largest block any door takes, one shape of content the instrument does not know
    // filling all of it, loaded into a processor: read or refused, it must take a small,
    // fixed share of a second. The peak is the whole program's so far (it only grows).
    void loadLargestState (benchmark::State& state)
    {
        const auto shape = largest::shapes()[(size_t) state.range (0)];
        const auto block = largest::blockOf (shape);
        state.SetLabel (shape.name);

        for (auto _ : state)
        {
            ZereRiserProcessor processor;
            benchmark::DoNotOptimize (processor.loadState (block.getData(), block.getSize()));
        }

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) block.getSize());
        state.counters["peak_rss_mb"] = peakResidentMegabytes();
    }
}

BENCHMARK (loadLargestState)->DenseRange (0, (int) largest::shapes().size() - 1)->Unit (benchmark::kMillisecond);
