#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

/** The times the audio thread took for its blocks, in microseconds, and what a host's
    user meets of them: the median, the slow tail and the blocks over their budget. */
class BlockTimes
{
public:
    BlockTimes (int expectedBlocks, double budgetMicros) : budget (budgetMicros) { micros.reserve ((size_t) expectedBlocks); }

    /** Called on the audio thread: reserved beforehand, so it never allocates. */
    void add (double us) { micros.push_back (us); }

    double percentile (double p) const
    {
        auto sorted = micros;
        std::sort (sorted.begin(), sorted.end());
        return sorted.empty() ? 0.0 : sorted[(size_t) (p * (double) (sorted.size() - 1))];
    }

    double overBudget() const
    {
        return (double) std::count_if (micros.begin(), micros.end(), [this] (double us) { return us > budget; });
    }

    size_t size() const { return micros.size(); }

    /** The figures as the benchmark's counters, each name behind the prefix. */
    void report (benchmark::State& state, const std::string& prefix = {}) const
    {
        state.counters[prefix + "p50_us"] = percentile (0.5);
        state.counters[prefix + "p99_us"] = percentile (0.99);
        state.counters[prefix + "p99.9_us"] = percentile (0.999);
        state.counters[prefix + "max_us"] = percentile (1.0);
        state.counters[prefix + "over_budget"] = overBudget();
    }

private:
    std::vector<double> micros;
    double budget;
};
