#include "PluginEditor.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#if defined(__linux__)
 #include <pthread.h>
 #include <sched.h>
#endif

#if ! JUCE_MODAL_LOOPS_PERMITTED
namespace juce
{
    // the framework's own step of its message loop (plugins build without modal loops)
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}
#endif

// The audio thread's slowest blocks while the editor is open and painting, against the
// same session with no editor: eight voices at block 128 and 48 kHz, random notes and
// automation on the audio thread as a host sends them, every block timed. Meanwhile
// the message thread paints the whole editor over and over and runs its timers (the
// polls of the display and the controls). What counts is the tail: the 99.9th
// percentile of the block times, open against closed.

namespace
{
    constexpr double kRate = 48000.0;
    constexpr int kBlock = 128;
    constexpr int kBlocks = 20000;   // 53 s of audio; the tail is the slowest 20 blocks
    constexpr int kVoices = 8;

    const zirod::Param kAutomated[] = { zirod::Param::cutoff, zirod::Param::resonance, zirod::Param::tone,
                                        zirod::Param::swell, zirod::Param::width, zirod::Param::gain,
                                        zirod::Param::noise, zirod::Param::filter };

    /** One block's MIDI and automation: a voice now and then starts or lets go, and two
        parameters move, as a host's automation lanes move them. */
    void hostStep (ZereRiserProcessor& processor, juce::Random& random, juce::MidiBuffer& midi,
                   std::vector<int>& held)
    {
        midi.clear();

        if (random.nextInt (8) == 0)
        {
            if ((int) held.size() == kVoices || (! held.empty() && random.nextBool()))
            {
                const auto at = (size_t) random.nextInt ((int) held.size());
                midi.addEvent (juce::MidiMessage::noteOff (1, held[at]), random.nextInt (kBlock));
                held.erase (held.begin() + (long) at);
            }
            else
            {
                const int note = 36 + random.nextInt (48);
                midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.5f + 0.5f * random.nextFloat()), random.nextInt (kBlock));
                held.push_back (note);
            }
        }

        for (int i = 0; i < 2; ++i)
        {
            auto& param = processor.parameters().object (kAutomated[random.nextInt ((int) std::size (kAutomated))]);
            param.setValueNotifyingHost (random.nextFloat());
        }
    }

    /** Hosts run their audio threads at a real-time priority, so that other programs do
        not hold them up: what is left in the tail is then what the instrument waits for.
        Where the system does not allow it, the thread runs as it is. */
    void becomeRealTime()
    {
#if defined(__linux__)
        sched_param param {};
        param.sched_priority = sched_get_priority_min (SCHED_FIFO) + 10;
        pthread_setschedparam (pthread_self(), SCHED_FIFO, &param);
#endif
    }

    void runMessageLoopStep (ZereRiserEditor* editor, juce::Image& frame)
    {
        if (editor != nullptr)
        {
            juce::Graphics g (frame);
            editor->paintEntireComponent (g, true);
        }

#if JUCE_MODAL_LOOPS_PERMITTED
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
#else
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {}

        if (editor == nullptr)
            std::this_thread::yield();
#endif
    }

    void audioTail (benchmark::State& state)
    {
        const bool withEditor = state.range (0) != 0;

        ZereRiserProcessor processor;
        processor.setPlayConfigDetails (0, 2, kRate, kBlock);
        processor.prepareToPlay (kRate, kBlock);

        std::unique_ptr<ZereRiserEditor> editor;

        if (withEditor)
            editor = std::make_unique<ZereRiserEditor> (processor);

        juce::Image frame (juce::Image::ARGB, ZereRiserEditor::kDesignWidth, ZereRiserEditor::kDesignHeight, true,
                           juce::SoftwareImageType());

        std::vector<double> micros;
        micros.reserve (kBlocks);

        for (auto _ : state)
        {
            std::atomic<bool> done { false };
            micros.clear();

            std::thread audio ([&] {
                becomeRealTime();
                juce::AudioBuffer<float> buffer (2, kBlock);
                juce::MidiBuffer midi;
                midi.ensureSize (4096);
                std::vector<int> held;
                held.reserve (kVoices);
                juce::Random random (17);

                for (int block = 0; block < kBlocks; ++block)
                {
                    const auto start = std::chrono::steady_clock::now();
                    hostStep (processor, random, midi, held);
                    processor.processBlock (buffer, midi);
                    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
                    micros.push_back (took.count());
                }

                done = true;
            });

            while (! done)
                runMessageLoopStep (editor.get(), frame);

            audio.join();
        }

        std::sort (micros.begin(), micros.end());
        const auto percentile = [&micros] (double p) { return micros[(size_t) (p * (double) (micros.size() - 1))]; };

        state.counters["p50_us"] = percentile (0.5);
        state.counters["p99_us"] = percentile (0.99);
        state.counters["p99.9_us"] = percentile (0.999);
        state.counters["max_us"] = micros.back();
        state.counters["over_budget"] = (double) std::count_if (micros.begin(), micros.end(),
                                                                [] (double us) { return us > 1.0e6 * kBlock / kRate; });
    }
}

BENCHMARK (audioTail)->Name ("AudioTail/editorClosed")->Arg (0)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (audioTail)->Name ("AudioTail/editorOpen")->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();
