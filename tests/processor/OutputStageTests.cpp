#include "ProcessorFixture.h"

#include <cmath>

namespace
{
    // A stand-in voice that adds a constant to every channel from its note-on on,
    // so that the output stage can be measured on a known input.
    struct ConstantSound : juce::SynthesiserSound
    {
        bool appliesToNote (int) override { return true; }
        bool appliesToChannel (int) override { return true; }
    };

    struct ConstantVoice : juce::SynthesiserVoice
    {
        explicit ConstantVoice (float levelToAdd) : level (levelToAdd) {}

        bool canPlaySound (juce::SynthesiserSound*) override { return true; }
        void startNote (int, float, juce::SynthesiserSound*, int) override {}
        void stopNote (float, bool) override { clearCurrentNote(); }
        void pitchWheelMoved (int) override {}
        void controllerMoved (int, int) override {}

        void renderNextBlock (juce::AudioBuffer<float>& out, int start, int num) override
        {
            for (int ch = 0; ch < out.getNumChannels(); ++ch)
                for (int i = start; i < start + num; ++i)
                    out.addSample (ch, i, level);
        }

        float level;
    };

    void useConstantVoice (ZereRiserProcessor& processor, float level)
    {
        auto& synth = ProcessorTestAccess::synth (processor);
        synth.clearVoices();
        synth.clearSounds();
        synth.addVoice (new ConstantVoice (level));
        synth.addSound (new ConstantSound());
    }

    /** A processor whose synthesiser plays one constant voice. With "hall" at 0 the
        reverb passes the dry signal at twice its level, so a voice adding 0.5 feeds
        1.0 into the output stage. */
    struct ConstantInput : PreparedProcessor
    {
        ConstantInput()
        {
            setPlainValue (processor, "hall", 0.0f);
            useConstantVoice (processor, 0.5f);

            juce::MidiBuffer noteOn;
            noteOn.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
            run (512, noteOn);
            run (4096);   // the reverb's level ramps settle
        }
    };
}

TEST (OutputStage, FullScaleInputLeavesAsTanhOfOne)
{
    ConstantInput fixture;
    const auto& out = fixture.run (64);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            ASSERT_FLOAT_EQ (out.getSample (ch, i), std::tanh (1.0f));
}

TEST (OutputStage, GainChangeRampsLinearlyOverTwentyMilliseconds)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);

        ConstantInput fixture;
        fixture.processor.prepareToPlay (rate, 4096);   // ends the note: start it again
        juce::MidiBuffer noteOn;
        noteOn.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
        fixture.run (512, noteOn);
        fixture.run (4096);

        setPlainValue (fixture.processor, "gain", -6.0f);
        const auto& out = fixture.run (4096);

        const int rampLength = (int) std::floor (0.02 * rate);
        const float target = juce::Decibels::decibelsToGain (-6.0f);

        // the gain seen by each sample is atanh of the output (the input is 1.0)
        const auto gainAt = [&out] (int i) { return std::atanh (out.getSample (0, i)); };

        EXPECT_NEAR (gainAt (0), 1.0f - (1.0f - target) / (float) rampLength, 1e-4f);
        EXPECT_NEAR (gainAt (rampLength / 2), 1.0f - (1.0f - target) * (float) (rampLength / 2 + 1) / (float) rampLength, 1e-4f);
        EXPECT_GT (gainAt (rampLength - 2), target + 1e-5f);
        EXPECT_FLOAT_EQ (out.getSample (0, rampLength - 1), std::tanh (target));
        EXPECT_FLOAT_EQ (out.getSample (1, 4095), std::tanh (target));
    }
}

TEST (OutputStage, PrepareSetsTheGainWithoutARamp)
{
    PreparedProcessor fixture;
    useConstantVoice (fixture.processor, 0.5f);
    setPlainValue (fixture.processor, "hall", 0.0f);
    setPlainValue (fixture.processor, "gain", -12.0f);
    fixture.processor.prepareToPlay (44100.0, 512);

    juce::MidiBuffer noteOn;
    noteOn.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    const auto& out = fixture.run (1024, noteOn);

    // past the reverb's own 10 ms level ramp but inside the 20 ms a gain ramp would take
    EXPECT_FLOAT_EQ (out.getSample (0, 600), std::tanh (juce::Decibels::decibelsToGain (-12.0f)));
}

TEST (OutputStage, MonoAndWideBuffersStayWithinOne)
{
    for (int channels : { 1, 4 })
    {
        SCOPED_TRACE (channels);
        PreparedProcessor fixture (48000.0, 256, channels);
        useConstantVoice (fixture.processor, 3.0f);

        juce::MidiBuffer noteOn;
        noteOn.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
        const auto& out = fixture.run (256, noteOn);

        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < 256; ++i)
                ASSERT_LE (std::abs (out.getSample (ch, i)), 1.0f);

        // channels past the first two get gain and tanh but no reverb: the dry signal alone
        if (channels == 4)
            EXPECT_FLOAT_EQ (out.getSample (3, 100), std::tanh (3.0f));
    }
}
