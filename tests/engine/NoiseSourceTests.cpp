/*
 * Checks the noise generator from its raw random sequence up to the level and spectrum of its
 * colours. The first tests fix the sequence, the reset and the seeds derived from a note counter.
 * The later ones render long stretches and measure them statistically, which is repeatable because
 * the seeds are fixed. The last one compares two generators step by step, since a change of colour
 * in mid-stream relies on their state advancing alike.
 */
#include "NoiseSource.h"
#include "FrequencyAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using riser::NoiseSource;

namespace
{
    // Starts from a freshly reset source, so two calls with the same arguments give the same
    // samples.
    std::vector<float> render (int colour, float sampleRate, int numSamples, uint32_t seed = 0x1234567u)
    {
        NoiseSource source;
        source.reset (seed);
        std::vector<float> out ((size_t) numSamples);

        for (auto& s : out)
            s = source.next (colour, sampleRate);

        return out;
    }

    // the multiplicative inverse modulo 2^32 of an odd number (Newton's iteration)
    uint32_t inverseOf (uint32_t odd)
    {
        // An odd number times itself is 1 modulo 8, so this first guess is right in its lowest 3
        // bits.
        uint32_t x = odd;

        // Each round doubles the number of correct bits: 3, 6, 12, 24, 48. Four rounds cover 32
        // bits, and a further one changes nothing.
        for (int i = 0; i < 5; ++i)
            x *= 2u - odd * x;

        return x;
    }

    // Indexed by the colour's number, so the order must follow that of the colour values.
    const char* const kColourNames[] = { "white", "pink", "brown", "blue", "violet", "grey", "velvet" };
}

TEST (NoiseSource, XorshiftFromStateOne)
{
    NoiseSource source;
    EXPECT_EQ (source.state, 1u);

    const float white = source.nextWhite();
    // Worked by hand with the shifts 13, 17 and 5: 1 becomes 8193, the right shift adds nothing,
    // and 8193 ^ (8193 << 5) is 270369.
    EXPECT_EQ (source.state, 270369u);
    EXPECT_FLOAT_EQ (white, 270369.0f * 4.656613e-10f);

    // read as a signed number: both signs, always in [-1, 1)
    float lowest = 0.0f, highest = 0.0f;
    double sum = 0.0;

    for (int i = 0; i < 1000000; ++i)
    {
        const float w = source.nextWhite();
        lowest = std::min (lowest, w);
        highest = std::max (highest, w);
        sum += w;
    }

    EXPECT_GE (lowest, -1.0f);
    EXPECT_LT (highest, 1.0f);
    // The limits near -1 and 1 show that the whole range is used, not just respected.
    EXPECT_LT (lowest, -0.999f);
    EXPECT_GT (highest, 0.999f);
    EXPECT_NEAR (sum / 1000000.0, 0.0, 0.005);
}

TEST (NoiseSource, ResetStartsTheSameSequenceAndClearsMemories)
{
    NoiseSource a, b;
    a.reset (99);

    // Fills the filter memories, so that the reset has something to clear.
    for (int i = 0; i < 1000; ++i)
        a.next (NoiseSource::Grey, 48000.0f);

    a.reset (7);
    b.reset (7);
    EXPECT_EQ (a.brown, 0.0f);
    EXPECT_EQ (a.b6, 0.0f);

    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (a.next (NoiseSource::Blue, 48000.0f), b.next (NoiseSource::Blue, 48000.0f));
}

TEST (NoiseSource, SeedsAreDistinctAndNeverZero)
{
    uint32_t counter = 0xDEADBEEFu;

    for (int note = 0; note < 1000; ++note, counter += riser::kSeedStep)
    {
        // An xorshift generator that starts at 0 stays at 0, so a zero seed would silence the
        // note.
        const auto seeds = riser::noiseSeedsFor (counter);
        ASSERT_NE (seeds.left, 0u);
        ASSERT_NE (seeds.right, 0u);
        ASSERT_NE (seeds.hiss, 0u);
        ASSERT_NE (seeds.left, seeds.right);
        ASSERT_NE (seeds.right, seeds.hiss);

        const auto next = riser::noiseSeedsFor (counter + riser::kSeedStep);
        ASSERT_NE (seeds.left, next.left) << "the next note must start a fresh sequence";
    }
}

TEST (NoiseSource, ASeedThatComesOutZeroTakesTheGoldenRatio)
{
    struct Formula
    {
        const char* which;
        uint32_t multiplier, offset;
        // A pointer to the member this row's formula computes, so that one loop can check all
        // three.
        uint32_t riser::NoiseSeeds::*seed;
    };

    const Formula formulas[] = {
        { "left", 0x9E3779B1u, 0xF1A299FAu, &riser::NoiseSeeds::left },
        { "right", 0x85EBCA77u, 0x2BA88F5Au, &riser::NoiseSeeds::right },
        { "hiss", 0xC2B2AE3Du, 0x3C95BF1Au, &riser::NoiseSeeds::hiss },
    };

    for (const auto& f : formulas)
    {
        SCOPED_TRACE (f.which);
        // the counter value v for which v * multiplier + offset wraps to exactly 0
        const uint32_t v = (0u - f.offset) * inverseOf (f.multiplier);
        // Confirms the inverse first; with a wrong one, the check below would look at an ordinary
        // seed instead of the replacement.
        ASSERT_EQ (v * f.multiplier + f.offset, 0u);

        const auto seeds = riser::noiseSeedsFor (v);
        EXPECT_EQ (seeds.*(f.seed), 0x9E3779B9u);

        NoiseSource source;
        source.reset (seeds.*(f.seed));
        EXPECT_NE (source.nextWhite(), 0.0f);
    }
}

TEST (NoiseSource, EveryColourComesOutAtAboutTheSameLevel)
{
    for (float rate : { 44100.0f, 96000.0f })
    {
        for (int colour = 0; colour <= 6; ++colour)
        {
            SCOPED_TRACE (std::string (kColourNames[colour]) + " at " + std::to_string ((int) rate));
            // The cast applies to the rate alone, so this is 20 seconds: 882000 samples at 44100
            // Hz.
            const auto level = spectrum::rms (render (colour, rate, (int) rate * 20));

            EXPECT_GT (level, 0.30);
            EXPECT_LT (level, 0.37);

            if (colour == NoiseSource::Velvet)
                EXPECT_NEAR (level, 0.33, 0.01);
        }
    }
}

TEST (NoiseSource, ColoursTiltTheSpectrum)
{
    // power per Hz at 8 kHz against 500 Hz, four octaves apart
    struct Slope
    {
        int colour;
        double expectDb;
    };
    const Slope slopes[] = {
        { NoiseSource::White, 0.0 },
        { NoiseSource::Pink, -12.0 },   // -3 dB per octave
        { NoiseSource::Brown, -24.0 },   // -6 dB per octave
        { NoiseSource::Blue, 12.0 },   // +3 dB per octave, to where the difference bends over
        { NoiseSource::Violet, 24.0 },   // +6 dB per octave
        { NoiseSource::Velvet, 0.0 },   // random impulses are white
    };

    // From 500 Hz to 8 kHz the frequency doubles four times, so -3 dB per octave makes -12 dB.
    // Averaging over a band around both frequencies evens out the random scatter of single bins.
    for (const auto& s : slopes)
    {
        SCOPED_TRACE (kColourNames[s.colour]);
        const auto power = spectrum::powerOf (render (s.colour, 44100.0f, 44100 * 20), 44100.0);
        const double tilt = spectrum::decibels (power.density (7000.0, 9000.0) / power.density (440.0, 560.0));
        EXPECT_NEAR (tilt, s.expectDb, 3.0);
    }
}

TEST (NoiseSource, VelvetKeepsItsImpulseRatePerSecond)
{
    for (float rate : { 44100.0f, 96000.0f })
    {
        SCOPED_TRACE (rate);
        const int seconds = 20;
        const auto out = render (NoiseSource::Velvet, rate, (int) rate * seconds);

        int impulses = 0, positive = 0;
        // With 2000 impulses per second, a sample holds one with probability 2000 / rate. Dividing
        // by the root of that keeps the RMS level at 0.33: impulses of about 1.55 at 44100 Hz and
        // 2.29 at 96000 Hz.
        const float magnitude = 0.33f / std::sqrt (2000.0f / rate);

        for (float s : out)
        {
            if (s == 0.0f)
                continue;

            ++impulses;
            positive += s > 0.0f ? 1 : 0;
            ASSERT_FLOAT_EQ (std::abs (s), magnitude);
        }

        // Twenty seconds hold about 40000 impulses, enough for the random count to stay well
        // within 2 percent.
        EXPECT_NEAR ((double) impulses / seconds, 2000.0, 2000.0 * 0.02);
        EXPECT_NEAR ((double) positive / impulses, 0.5, 0.02);
    }

    EXPECT_NEAR (0.33f / std::sqrt (2000.0f / 44100.0f), 1.55f, 0.005f);
}

TEST (NoiseSource, ColoursOutsideTheRangeAreSilentWhileMemoriesRun)
{
    for (int colour : { 7, -1, 99 })
    {
        SCOPED_TRACE (colour);
        // Both start from one seed; the white source is the yardstick for how far the silent one
        // should have advanced.
        NoiseSource silent, white;
        silent.reset (4242);
        white.reset (4242);

        for (int i = 0; i < 5000; ++i)
        {
            ASSERT_EQ (silent.next (colour, 48000.0f), 0.0f);
            white.next (NoiseSource::White, 48000.0f);
        }

        // memories and generator advanced exactly as with a real colour
        EXPECT_EQ (silent.state, white.state);

        // Goes through all the colours afterwards, because a filter memory that had stood still
        // would show only in the colour that reads it.
        for (int c = 0; c <= 6; ++c)
            for (int i = 0; i < 100; ++i)
                ASSERT_EQ (silent.next (c, 48000.0f), white.next (c, 48000.0f));
    }
}
