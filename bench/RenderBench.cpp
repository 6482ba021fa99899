#include "BenchCounters.h"
#include "PluginProcessor.h"
#include "Render.h"

namespace
{
    // zirod-render's path: one 16-bar riser at 120 BPM and 48 kHz in one-shot mode,
    // bounced until its release and hall tail have fallen silent, into the bytes of a
    // 24-bit WAV file as the program writes it (the file itself is not written).
    void renderSixteenBarRiser (benchmark::State& state)
    {
        zirod::RenderOptions options;
        options.sampleRate = 48000.0;
        options.tempo = 120.0;
        options.seed = 1;

        double audioSeconds = 0.0, samples = 0.0;
        AudioCounters counters;

        for (auto _ : state)
        {
            ZereRiserProcessor processor;
            processor.setVoiceSeeds (1);
            zirod::applySetting (processor, "length", "16 Takte");
            zirod::applySetting (processor, "play", "Einmalig");

            juce::MemoryBlock wav;
            juce::String error;
            const auto result = zirod::bounceToWav (processor, zirod::singleNote (options, 32.0), options, wav, error);

            if (error.isNotEmpty())
                state.SkipWithError (error.toRawUTF8());

            audioSeconds += result.seconds;
            samples += result.seconds * options.sampleRate;
            benchmark::DoNotOptimize (wav.getData());
        }

        counters.report (state, samples, audioSeconds);
        state.counters["audio_seconds_per_render"] = audioSeconds / (double) state.iterations();
    }
}

BENCHMARK (renderSixteenBarRiser)->Unit (benchmark::kMillisecond)->Iterations (3);
