#include "HostedVst3.h"
#include "LibmFloor.h"

#include <time.h>

// What a voice-sample costs through a real VST3 host, against what the voice-by-voice
// path's maths calls alone cost (LibmFloor): eight held risers sweeping at 48 kHz in
// blocks of 128, the hall at its default, in the built plugin loaded by the project's
// own host. The two run in turns in the same thread, so that a machine busy with other
// work weighs on both alike; each is timed by the thread's own CPU time.

namespace
{
    constexpr double kRate = 48000.0;
    constexpr int kBlock = 128;
    constexpr int kVoices = 8;
    constexpr int kBlocksPerTurn = 64;

    double threadSeconds()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
    }

    void vst3EightVoicesAgainstLibmFloor (benchmark::State& state)
    {
        HostedPlugin plugin;

        if (! loadBuiltVst3 (plugin, kRate, kBlock, state))
            return;

        // held risers over 16 bars (32 s, longer than a run): the voices keep sounding
        if (! setByText (plugin, "Spiel", "Halten") || ! setByText (plugin, "Länge", "16 Takte"))
        {
            state.SkipWithError ("the plugin does not take the play mode and length by their texts");
            return;
        }

        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;

        for (int i = 0; i < kVoices; ++i)
            midi.addEvent (juce::MidiMessage::noteOn (1, 40 + 5 * i, 0.9f), 0);

        for (int i = 0; i < 8; ++i)
            plugin.render (buffer, midi);

        if (! (buffer.getMagnitude (0, kBlock) > 0.0f))
        {
            state.SkipWithError ("the voices are not sounding");
            return;
        }

        LibmFloor floor;
        const int64_t voiceSamplesPerTurn = (int64_t) kBlocksPerTurn * kBlock * kVoices;
        double hostSeconds = 0.0, floorSeconds = 0.0;
        int64_t voiceSamples = 0;

        for (auto _ : state)
        {
            const double start = threadSeconds();

            for (int b = 0; b < kBlocksPerTurn; ++b)
                plugin.render (buffer, midi);

            const double between = threadSeconds();
            benchmark::DoNotOptimize (floor.run (voiceSamplesPerTurn));
            const double end = threadSeconds();

            hostSeconds += between - start;
            floorSeconds += end - between;
            voiceSamples += voiceSamplesPerTurn;
        }

        const double host = 1.0e9 * hostSeconds / (double) voiceSamples;
        const double floorCost = 1.0e9 * floorSeconds / (double) voiceSamples;
        state.counters["host_ns_per_voice_sample"] = host;
        state.counters["floor_ns_per_voice_sample"] = floorCost;
        state.counters["host_over_floor"] = host / floorCost;
        state.counters["floor_calls_per_voice_sample"] = LibmFloor::callsPerVoiceSample();
        state.counters["host_realtime_factor"] = (double) voiceSamples / kVoices / kRate / hostSeconds;
    }
}

BENCHMARK (vst3EightVoicesAgainstLibmFloor)->Unit (benchmark::kMillisecond);
