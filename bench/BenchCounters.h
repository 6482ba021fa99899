#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

/** Times a benchmark's loop and reports the two figures every benchmark here gives:
    nanoseconds per voice and sample, and how many times faster than real time the
    audio was made. */
class AudioCounters
{
public:
    AudioCounters() : start (std::chrono::steady_clock::now()) {}

    void report (benchmark::State& state, double voiceSamples, double audioSeconds) const
    {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.counters["ns_per_voice_sample"] = elapsed.count() * 1e9 / voiceSamples;
        state.counters["realtime_factor"] = audioSeconds / elapsed.count();
    }

private:
    std::chrono::steady_clock::time_point start;
};
