// The processor with its voices rendered side by side in the lanes against the same
// processor rendering voice by voice: one session of notes, steals, the pitch wheel and
// automation, played into both.

#include "ProcessorFixture.h"
#include "VoiceStateDifference.h"

#include <algorithm>
#include <random>
#include <vector>

namespace
{
// shorter in the sanitizer and Debug builds, which run several times slower
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || ! defined(NDEBUG)
    constexpr double kSeconds = 4.0;
#else
    constexpr double kSeconds = 30.0;
#endif

    // Each voice's samples lie within 1e-6 of the reference (the engine's tests hold the
    // bank to that); here eight of them at 0.55 add up, pass the hall and up to +6 dB
    // of gain before the output's tanh.
    constexpr float kTolerance = 8 * 0.55f * 1e-6f * 2.0f;

    const riser::Voice& riserOf (ZereRiserProcessor& p, int index)
    {
        const auto* voice = dynamic_cast<const RiserSynthesiser::RiserVoice*> (ProcessorTestAccess::synth (p).getVoice (index));
        return voice->engineVoice();
    }
}

TEST (VoiceBankInProcessor, LanesAndVoiceByVoicePlayTheSameSession)
{
    if (! riser::VoiceBank::processorHasLanes())
        GTEST_SKIP() << "this processor has no AVX2 and FMA: there are no lanes to compare";

    constexpr double rate = 48000.0;
    constexpr int maxBlock = 1024;

    for (int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        PreparedProcessor lanes (rate, maxBlock, channels), reference (rate, maxBlock, channels);
        reference.processor.setVoicePath (riser::VoiceBank::Path::Scalar);
        ASSERT_EQ (lanes.processor.voicePath(), riser::VoiceBank::Path::Lanes);
        ProcessorTestAccess::setVoiceSeeds (lanes.processor, 77u);
        ProcessorTestAccess::setVoiceSeeds (reference.processor, 77u);

        std::mt19937 random (31337u + (uint32_t) channels);
        const auto& parameters = lanes.processor.getParameters();
        std::vector<int> held;
        long samples = 0;
        float largest = 0.0f;
        int notes = 0;

        while ((double) samples < kSeconds * rate)
        {
            // automation of any parameter, the same on both
            if (random() % 3 == 0)
            {
                const int index = (int) (random() % (unsigned) parameters.size());
                const float value = std::uniform_real_distribution<float> (0.0f, 1.0f) (random);
                parameters[index]->setValueNotifyingHost (value);
                reference.processor.getParameters()[index]->setValueNotifyingHost (value);
            }

            const int numSamples = 1 + (int) (random() % maxBlock);
            juce::MidiBuffer midi;

            for (int e = (int) (random() % 4); e > 0; --e)
            {
                const int at = (int) (random() % (unsigned) numSamples);
                const int kind = (int) (random() % 6);

                if (kind <= 2)
                {
                    // more notes than voices: the synthesiser steals
                    const int note = 20 + (int) (random() % 90);
                    midi.addEvent (juce::MidiMessage::noteOn (1 + (int) (random() % 16), note, 0.2f + 0.1f * (float) (random() % 8)), at);
                    held.push_back (note);
                    ++notes;
                }
                else if (kind <= 4 && ! held.empty())
                {
                    const size_t which = random() % held.size();
                    midi.addEvent (juce::MidiMessage::noteOff (1 + (int) (random() % 16), held[which]), at);
                    held.erase (held.begin() + (long) which);
                }
                else
                {
                    midi.addEvent (juce::MidiMessage::pitchWheel (1 + (int) (random() % 16), (int) (random() % 16384)), at);
                }
            }

            const auto& a = lanes.run (numSamples, midi);
            const auto& b = reference.run (numSamples, midi);

            for (int ch = 0; ch < channels; ++ch)
            {
                for (int i = 0; i < numSamples; ++i)
                {
                    const float d = std::abs (a.getSample (ch, i) - b.getSample (ch, i));
                    largest = std::max (largest, d);
                    ASSERT_LE (d, kTolerance) << "channel " << ch << ", sample " << samples + i;
                }
            }

            for (int v = 0; v < ProcessorTestAccess::synth (lanes.processor).getNumVoices(); ++v)
            {
                ASSERT_EQ (zirod::test::firstDifference (riserOf (lanes.processor, v), riserOf (reference.processor, v)), "")
                    << "voice " << v << " after " << samples + numSamples << " samples";
                ASSERT_EQ (ProcessorTestAccess::synth (lanes.processor).getVoice (v)->isVoiceActive(),
                           ProcessorTestAccess::synth (reference.processor).getVoice (v)->isVoiceActive());
            }

            ASSERT_EQ (lanes.processor.sweepPosition.load(), reference.processor.sweepPosition.load());
            samples += numSamples;
        }

        EXPECT_GT (notes, 100);
        RecordProperty (channels == 2 ? "largest_difference_stereo" : "largest_difference_mono", std::to_string (largest * 1e9f) + " e-9");
    }
}
