#include "BlockTimes.h"
#include "HostSession.h"
#include "HostedVst3.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <thread>

#include <sys/resource.h>

// The audio thread's slowest blocks through a real VST3 host while the plugin's editor
// is open, against the same session with it closed: the built plugin in the project's
// own host, eight voices at most at block 128 and 48 kHz, random notes and automation
// sent as a DAW sends them (the automation in the block's parameter changes, the edit
// controller told on the message thread). Open, the editor is attached to a window of
// the host's, as a DAW shows it, and paints as its own 30 Hz timers ask, while the host's
// message thread runs its loop, which carries the plugin's messages too. Closed and open
// take turns, so that a machine busy with other work weighs on both alike. What counts
// is the tail: the 99.9th percentile of the block times, open against closed; and how
// often the audio thread went to sleep within its blocks (the system's count of its
// voluntary context switches), which is how often it waited for something.

namespace
{
    constexpr double kRate = 48000.0;
    constexpr int kBlock = 128;
    constexpr int kTurns = 4;
    constexpr int kBlocksPerTurn = 5000;   // 13 s of audio; both ways 53 s, the tail the slowest 20 blocks

    // the session's automated parameters, in its order, by the names the host shows
    const char* const kAutomated[HostSession::kAutomated] = { "Cutoff", "Resonanz", "Ton", "Anschwellen",
                                                              "Breite", "Lautstärke", "Rauschen", "Filter" };

    /** How often the calling thread has given up its core of its own accord: waited for a
        lock, a futex or anything else that puts it to sleep. */
    long voluntarySwitches()
    {
        rusage usage {};
        getrusage (RUSAGE_THREAD, &usage);
        return usage.ru_nvcsw;
    }

    /** Plays one turn of the session on an audio thread of its own while this, the message
        thread, runs the host's loop. Adds the times of the blocks, and to `waits` how often
        the audio thread slept while it played them. */
    void playTurn (HostedPlugin& plugin, juce::AudioProcessorParameter* const* automated,
                   HostSession& session, BlockTimes& times, long& waits)
    {
        std::atomic<bool> done { false };

        std::thread audio ([&] {
            HostSession::becomeRealTime();
            const auto automate = [automated] (int index, float value) { automated[index]->setValue (value); };
            const auto process = [&plugin] (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) {
                plugin.instance->processBlock (buffer, midi);
            };
            const long switchesBefore = voluntarySwitches();

            session.play (kBlocksPerTurn, process, automate, times);

            waits += voluntarySwitches() - switchesBefore;
            done = true;
        });

        while (! done)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (2);

        audio.join();
    }

    void vst3AudioTail (benchmark::State& state)
    {
        // the host's window, which shows the plugin's editor when it is open
        juce::DocumentWindow window ("Yon's Zirod", juce::Colours::black, 0);
        HostedPlugin plugin;

        if (! loadBuiltVst3 (plugin, kRate, kBlock, state))
            return;

        juce::AudioProcessorParameter* automated[HostSession::kAutomated] {};

        for (int i = 0; i < HostSession::kAutomated; ++i)
        {
            automated[i] = plugin.parameter (juce::String::fromUTF8 (kAutomated[i]));

            if (automated[i] == nullptr)
            {
                state.SkipWithError ("the host does not see the automated parameters");
                return;
            }
        }

        if (! plugin.instance->hasEditor())
        {
            state.SkipWithError ("the plugin has no editor");
            return;
        }

        const double budget = 1.0e6 * kBlock / kRate;
        BlockTimes closed (kTurns * kBlocksPerTurn, budget), open (kTurns * kBlocksPerTurn, budget);
        HostSession session (kBlock, 17);
        long closedWaits = 0, openWaits = 0;

        for (auto _ : state)
        {
            for (int turn = 0; turn < kTurns; ++turn)
            {
                playTurn (plugin, automated, session, closed, closedWaits);

                std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.instance->createEditorIfNeeded());

                if (editor == nullptr)
                {
                    state.SkipWithError ("the plugin's editor does not open");
                    return;
                }

                // the plugin's view attaches to the window once it is on the screen
                window.setContentNonOwned (editor.get(), true);
                window.setVisible (true);

                while (! editor->isShowing())
                    juce::MessageManager::getInstance()->runDispatchLoopUntil (2);

                playTurn (plugin, automated, session, open, openWaits);

                window.setVisible (false);
                window.clearContentComponent();
                editor.reset();
            }
        }

        closed.report (state, "closed_");
        open.report (state, "open_");
        state.counters["closed_waits"] = (double) closedWaits;
        state.counters["open_waits"] = (double) openWaits;
        state.counters["open_over_closed_p99.9"] = open.percentile (0.999) / closed.percentile (0.999);
    }
}

BENCHMARK (vst3AudioTail)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();
