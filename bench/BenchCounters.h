#pragma once

#include <benchmark/benchmark.h>

/** The two figures every benchmark here reports: nanoseconds per voice and sample, and
    how many times faster than real time the audio was made. */
inline void reportAudioCounters (benchmark::State& state, double voiceSamples, double audioSeconds)
{
    // a rate inverted is time per item; the item counted in billionths gives nanoseconds
    state.counters["ns_per_voice_sample"] = benchmark::Counter (voiceSamples * 1e-9,
                                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
}
