#include "ProcessorFixture.h"

#include <cmath>

namespace
{
    constexpr double kRate = 44100.0;
    constexpr int kBlock = 512;
    constexpr float kFloor = 1.0e-5f;   // -100 dBFS RMS: the hall's own rounding floor is below
    constexpr float kNoStep = 3.2e-5f;   // -90 dBFS: the largest step a stop may leave

    juce::MidiBuffer oneMessage (const juce::MidiMessage& message)
    {
        juce::MidiBuffer midi;
        midi.addEvent (message, 0);
        return midi;
    }

    float peakOf (const juce::AudioBuffer<float>& block)
    {
        float peak = 0.0f;

        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            peak = std::max (peak, block.getMagnitude (ch, 0, block.getNumSamples()));

        return peak;
    }

    bool allZero (const juce::AudioBuffer<float>& block)
    {
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            for (int i = 0; i < block.getNumSamples(); ++i)
                if (block.getSample (ch, i) != 0.0f)
                    return false;

        return true;
    }

    /** A short riser played and released, then blocks until the output is exact zeros
        (or 60 s have passed); how it ended. */
    struct TailEnding
    {
        int blocksUntilZero = -1;   // -1: it never reached zero
        float loudestInLastTenthSecond = 0.0f;
        float levelOfLastTenthSecond = 0.0f;   // RMS
        bool staysZero = true;
    };

    TailEnding playAndListen (PreparedProcessor& fixture)
    {
        auto& p = fixture.processor;
        setPlainValue (p, "length", 0.0f);   // the shortest riser
        setPlainValue (p, "release", 0.05f);

        fixture.run (kBlock, oneMessage (juce::MidiMessage::noteOn (1, 60, 1.0f)));
        fixture.run (kBlock * 8);
        fixture.run (kBlock, oneMessage (juce::MidiMessage::noteOff (1, 60)));

        TailEnding ending;
        const int lastTenthBlocks = (int) std::ceil (0.1 * kRate / kBlock);
        std::vector<float> recentPeaks, recentLevels;

        for (int block = 0; block < (int) (60.0 * kRate / kBlock); ++block)
        {
            const auto& out = fixture.run (kBlock);

            if (allZero (out))
            {
                ending.blocksUntilZero = block;
                break;
            }

            recentPeaks.push_back (peakOf (out));
            recentLevels.push_back (out.getRMSLevel (0, 0, kBlock) * out.getRMSLevel (0, 0, kBlock)
                                    + out.getRMSLevel (1, 0, kBlock) * out.getRMSLevel (1, 0, kBlock));
        }

        double sumOfSquares = 0.0;
        int counted = 0;

        for (size_t i = recentPeaks.size() > (size_t) lastTenthBlocks ? recentPeaks.size() - (size_t) lastTenthBlocks : 0;
             i < recentPeaks.size(); ++i, ++counted)
        {
            ending.loudestInLastTenthSecond = std::max (ending.loudestInLastTenthSecond, recentPeaks[i]);
            sumOfSquares += recentLevels[i] / 2.0;
        }

        ending.levelOfLastTenthSecond = counted > 0 ? (float) std::sqrt (sumOfSquares / counted) : 0.0f;

        // a few seconds more: the silence is not a pause in the tail
        for (int block = 0; block < (int) (3.0 * kRate / kBlock); ++block)
            ending.staysZero = ending.staysZero && allZero (fixture.run (kBlock));

        return ending;
    }
}

TEST (HallTail, TheOutputFallsToExactZerosOnceTheTailIsInaudible)
{
    // the smallest, the default and the largest hall, and the loudest gain, whose floor
    // lies highest
    const struct
    {
        float hall, gain;
    } cases[] = { { 0.0f, 0.0f }, { 0.3f, 0.0f }, { 1.0f, 0.0f }, { 1.0f, 6.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("hall ") + juce::String (c.hall) + ", gain " + juce::String (c.gain));
        PreparedProcessor fixture (kRate, kBlock);
        setPlainValue (fixture.processor, "hall", c.hall);
        setPlainValue (fixture.processor, "gain", c.gain);

        const auto ending = playAndListen (fixture);

        ASSERT_GE (ending.blocksUntilZero, 0) << "the tail never ended";
        EXPECT_LT (ending.levelOfLastTenthSecond, kFloor) << "the tail was cut while audible";
        EXPECT_LT (ending.loudestInLastTenthSecond, kNoStep);
        EXPECT_TRUE (ending.staysZero);
    }
}

TEST (HallTail, ANoteAfterTheSilenceSoundsAsFromAFreshStart)
{
    // the hall is cleared when it stops: waking it is no step, and the next riser is the
    // one a freshly prepared instrument plays, sample for sample
    PreparedProcessor woken (kRate, kBlock);
    ASSERT_GE (playAndListen (woken).blocksUntilZero, 0);

    PreparedProcessor fresh (kRate, kBlock);
    setPlainValue (fresh.processor, "length", 0.0f);
    setPlainValue (fresh.processor, "release", 0.05f);
    fresh.run (kBlock * 4);   // the hall's glide to its settings, as the other one had

    ProcessorTestAccess::setVoiceSeeds (woken.processor, 7);
    ProcessorTestAccess::setVoiceSeeds (fresh.processor, 7);

    const auto noteOn = oneMessage (juce::MidiMessage::noteOn (1, 64, 0.8f));

    for (int block = 0; block < 40; ++block)
    {
        const auto midi = block == 0 ? noteOn : juce::MidiBuffer {};
        juce::AudioBuffer<float> expected;
        expected.makeCopyOf (fresh.run (kBlock, midi));
        const auto& actual = woken.run (kBlock, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < kBlock; ++i)
                ASSERT_EQ (actual.getSample (ch, i), expected.getSample (ch, i)) << "block " << block << ", sample " << i;
    }
}

TEST (HallTail, AFreshInstrumentIsSilentUntilTheFirstNote)
{
    PreparedProcessor fixture (kRate, kBlock);

    for (int block = 0; block < 4; ++block)
        ASSERT_TRUE (allZero (fixture.run (kBlock)));

    EXPECT_GT (peakOf (fixture.run (kBlock, oneMessage (juce::MidiMessage::noteOn (1, 60, 1.0f)))), 0.0f);
}
