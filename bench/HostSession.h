#pragma once

#include "BlockTimes.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <chrono>
#include <vector>

#if defined(__linux__)
 #include <pthread.h>
 #include <sched.h>
#endif

/** A host's session as its audio thread delivers it, one block at a time: now and then a
    key goes down or up (at most eight held), and two automated parameters move in every
    block. The parameters are numbered 0 to kAutomated - 1; each benchmark maps them to the
    instrument's (the cutoff, resonance, tone, swell, width, gain, noise and filter). */
class HostSession
{
public:
    static constexpr int kAutomated = 8;
    static constexpr int kMostHeld = 8;

    HostSession (int blockSize, int seed) : block (blockSize), random (seed) { held.reserve (kMostHeld); }

    /** The block's MIDI into `midi` (cleared first); `setParameter (index, value)` moves
        the automated parameters. */
    template <typename SetParameter>
    void step (juce::MidiBuffer& midi, SetParameter&& setParameter)
    {
        midi.clear();

        if (random.nextInt (8) == 0)
        {
            if ((int) held.size() == kMostHeld || (! held.empty() && random.nextBool()))
            {
                const auto at = (size_t) random.nextInt ((int) held.size());
                midi.addEvent (juce::MidiMessage::noteOff (1, held[at]), random.nextInt (block));
                held.erase (held.begin() + (long) at);
            }
            else
            {
                const int note = 36 + random.nextInt (48);
                midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.5f + 0.5f * random.nextFloat()), random.nextInt (block));
                held.push_back (note);
            }
        }

        for (int i = 0; i < 2; ++i)
        {
            const int index = random.nextInt (kAutomated);
            setParameter (index, random.nextFloat());
        }
    }

    /** Plays `blocks` blocks of the session on the calling thread, the audio thread: each
        block's MIDI and automation, then `process (buffer, midi)`, both timed into `times`. */
    template <typename Process, typename SetParameter>
    void play (int blocks, Process&& process, SetParameter&& setParameter, BlockTimes& times)
    {
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);

        for (int b = 0; b < blocks; ++b)
        {
            const auto start = std::chrono::steady_clock::now();
            step (midi, setParameter);
            process (buffer, midi);
            const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
            times.add (took.count());
        }
    }

    /** Hosts run their audio threads at a real-time priority, so that other programs do
        not hold them up: what is left in the tail is then what the instrument waits for.
        Where the system does not allow it, the thread runs as it is. */
    static void becomeRealTime()
    {
#if defined(__linux__)
        sched_param param {};
        param.sched_priority = sched_get_priority_min (SCHED_FIFO) + 10;
        pthread_setschedparam (pthread_self(), SCHED_FIFO, &param);
#endif
    }

private:
    int block;
    juce::Random random;
    std::vector<int> held;
};
