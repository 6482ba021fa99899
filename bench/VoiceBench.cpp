#include "BenchCounters.h"
#include "Voice.h"

namespace
{
    constexpr float kRate = 48000.0f;

    // A voice at the default sound, sweeping two octaves up over a minute in hold mode:
    // it keeps sweeping and sounding however long the benchmark runs.
    riser::Voice sweepingVoice (bool drawnCurve)
    {
        riser::Params params;
        params.play = riser::PlayMode::hold;
        params.curveMode = drawnCurve;

        riser::Voice voice;
        voice.prepare (kRate);
        voice.start (48, 1.0f, 0x1234u, params, 60.0f);
        return voice;
    }

    // One voice, one nextSample() call at a time.
    void voicePerSample (benchmark::State& state)
    {
        auto voice = sweepingVoice (state.range (0) != 0);

        float left = 0.0f, right = 0.0f;
        int64_t samples = 0;

        const AudioCounters counters;

        for (auto _ : state)
        {
            voice.nextSample (left, right);
            benchmark::DoNotOptimize (left);
            benchmark::DoNotOptimize (right);
            ++samples;
        }

        counters.report (state, (double) samples, (double) samples / kRate);
    }

    // One voice in blocks, as the synthesiser renders it.
    void voiceInBlocks (benchmark::State& state)
    {
        auto voice = sweepingVoice (state.range (0) != 0);
        float left[riser::Voice::kChunkSamples], right[riser::Voice::kChunkSamples];
        int64_t samples = 0;

        const AudioCounters counters;

        for (auto _ : state)
        {
            samples += voice.render (left, right, riser::Voice::kChunkSamples);
            benchmark::DoNotOptimize (left);
            benchmark::DoNotOptimize (right);
        }

        counters.report (state, (double) samples, (double) samples / kRate);
    }
}

BENCHMARK (voicePerSample)->ArgName ("drawnCurve")->Arg (0)->Arg (1);
BENCHMARK (voiceInBlocks)->ArgName ("drawnCurve")->Arg (0)->Arg (1);
