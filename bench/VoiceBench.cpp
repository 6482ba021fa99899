#include "BenchCounters.h"
#include "Voice.h"
#include "VoiceBank.h"

#include <vector>

namespace
{
    constexpr float kRate = 48000.0f;

    // A voice at the default sound, sweeping two octaves up over a minute in hold mode:
    // it keeps sweeping and sounding however long the benchmark runs.
    riser::Voice sweepingVoice (bool drawnCurve, int note = 48)
    {
        riser::Params params;
        params.play = riser::PlayMode::hold;
        params.curveMode = drawnCurve;

        riser::Voice voice;
        voice.prepare (kRate);
        voice.start (note, 1.0f, 0x1234u + (uint32_t) note, params, 60.0f);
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

namespace
{
    // The given number of voices (as above, from different notes) through the voice bank
    // in blocks of the given size, without the processor: side by side in the lanes
    // (lanes:1) or voice by voice (lanes:0).
    void bank (benchmark::State& state)
    {
        using Path = riser::VoiceBank::Path;
        const auto path = state.range (0) != 0 ? Path::Lanes : Path::Scalar;
        const int numVoices = (int) state.range (1);
        const int kBlock = (int) state.range (2);

        riser::VoiceBank voiceBank (path);

        if (voiceBank.path() != path)
            state.SkipWithError ("this processor has no AVX2 and FMA for the lanes");

        std::vector<riser::Voice> voices;

        for (int v = 0; v < numVoices; ++v)
            voices.push_back (sweepingVoice (false, 40 + 5 * v));

        std::vector<riser::Voice*> pointers;

        for (auto& v : voices)
            pointers.push_back (&v);

        std::vector<float> left (kBlock), right (kBlock);
        int64_t samples = 0;

        const AudioCounters counters;

        for (auto _ : state)
        {
            std::fill (left.begin(), left.end(), 0.0f);
            std::fill (right.begin(), right.end(), 0.0f);
            voiceBank.render (pointers.data(), numVoices, { left.data(), right.data(), 0.55f }, kBlock);
            benchmark::DoNotOptimize (left.data());
            benchmark::DoNotOptimize (right.data());
            samples += kBlock;
        }

        counters.report (state, (double) samples * numVoices, (double) samples / kRate);
    }
}

BENCHMARK (bank)->ArgNames ({ "lanes", "voices", "block" })->Args ({ 1, 8, 32 })->Args ({ 0, 8, 32 })->Args ({ 1, 8, 128 })->Args ({ 0, 8, 128 })->Args ({ 1, 8, 512 })->Args ({ 0, 8, 512 })->Args ({ 1, 2, 128 })->Args ({ 0, 2, 128 })->Args ({ 1, 1, 128 })->Args ({ 0, 1, 128 });
BENCHMARK (voicePerSample)->ArgName ("drawnCurve")->Arg (0)->Arg (1);
BENCHMARK (voiceInBlocks)->ArgName ("drawnCurve")->Arg (0)->Arg (1);
