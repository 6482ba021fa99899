#include "BlockTimes.h"
#include "HostSession.h"
#include "PluginEditor.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <thread>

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

    // the session's automated parameters, in its order
    const zirod::Param kAutomated[HostSession::kAutomated] = { zirod::Param::cutoff, zirod::Param::resonance, zirod::Param::tone,
                                                               zirod::Param::swell, zirod::Param::width, zirod::Param::gain,
                                                               zirod::Param::noise, zirod::Param::filter };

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

        BlockTimes times (kBlocks, 1.0e6 * kBlock / kRate);

        for (auto _ : state)
        {
            std::atomic<bool> done { false };

            std::thread audio ([&] {
                HostSession::becomeRealTime();
                HostSession session (kBlock, 17);
                const auto automate = [&processor] (int index, float value) {
                    processor.parameters().object (kAutomated[index]).setValueNotifyingHost (value);
                };
                const auto process = [&processor] (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) {
                    processor.processBlock (buffer, midi);
                };

                session.play (kBlocks, process, automate, times);
                done = true;
            });

            while (! done)
                runMessageLoopStep (editor.get(), frame);

            audio.join();
        }

        times.report (state);
    }
}

BENCHMARK (audioTail)->Name ("AudioTail/editorClosed")->Arg (0)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (audioTail)->Name ("AudioTail/editorOpen")->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();
