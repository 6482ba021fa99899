#include "BenchCounters.h"
#include "PluginProcessor.h"

#include <algorithm>

namespace
{
    constexpr double kRate = 48000.0;
    constexpr int kVoices = 8;

    void setPlain (ZereRiserProcessor& processor, zirod::Param id, float value)
    {
        auto& param = processor.parameters().object (id);
        param.setValueNotifyingHost (param.convertTo0to1 (value));
    }

    using Path = riser::VoiceBank::Path;

    // The whole processor as a host drives it: the given number of held risers sweeping
    // over 16 bars (32 s, longer than any run here), the hall at its default, the
    // output stage, blocks of the given size; the voices in the lanes or voice by voice.
    void runProcessor (benchmark::State& state, int voices, Path path = Path::Lanes)
    {
        const int blockSize = (int) state.range (0);

        ZereRiserProcessor processor;
        processor.setVoicePath (path);

        if (processor.voicePath() != path)
            state.SkipWithError ("this processor has no AVX2 and FMA for the lanes");

        processor.setPlayConfigDetails (0, 2, kRate, blockSize);
        processor.prepareToPlay (kRate, blockSize);
        setPlain (processor, zirod::Param::play, 0.0f);   // hold: the voices keep sounding
        setPlain (processor, zirod::Param::length, 20.0f);   // "16 Takte"

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int i = 0; i < voices; ++i)
            midi.addEvent (juce::MidiMessage::noteOn (1, 40 + 5 * i, 0.9f), 0);

        processor.processBlock (buffer, midi);

        if (voices > 0 && ! zirod::PublishedSweep::decode (processor.sweepPosition.load()).isSounding())
            state.SkipWithError ("the voices are not sounding");

        int64_t blocks = 0;

        const AudioCounters counters;

        for (auto _ : state)
        {
            midi.clear();
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            ++blocks;
        }

        const double samples = (double) blocks * blockSize;
        counters.report (state, samples * std::max (voices, 1), samples / kRate);
    }

    // eight voices side by side in the lanes, and the same voice by voice
    void processorEightVoices (benchmark::State& state) { runProcessor (state, kVoices); }
    void processorEightVoicesScalar (benchmark::State& state) { runProcessor (state, kVoices, Path::Scalar); }

    // one voice sounding, seven idle
    void processorOneVoice (benchmark::State& state) { runProcessor (state, 1); }
    void processorOneVoiceScalar (benchmark::State& state) { runProcessor (state, 1, Path::Scalar); }

    // no note: what the instrument costs while it waits (the hall asleep)
    void processorIdle (benchmark::State& state) { runProcessor (state, 0); }
}

BENCHMARK (processorEightVoices)->ArgName ("block")->Arg (32)->Arg (128)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (processorEightVoicesScalar)->ArgName ("block")->Arg (32)->Arg (128)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (processorOneVoice)->ArgName ("block")->Arg (128)->Unit (benchmark::kMicrosecond);
BENCHMARK (processorOneVoiceScalar)->ArgName ("block")->Arg (128)->Unit (benchmark::kMicrosecond);
BENCHMARK (processorIdle)->ArgName ("block")->Arg (128)->Arg (512)->Unit (benchmark::kMicrosecond);
