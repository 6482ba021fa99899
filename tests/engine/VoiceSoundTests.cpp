/*
 * Renders single voices and judges the sound by measurement: spectra for pitch, tone, filter
 * cutoff and hiss, RMS levels for swell, swirl and velocity, and sample comparisons for stereo
 * width and limits. The tests take neutral settings from plainParams(), or a fixed ringing note
 * from ringing(), and change what they look at. Where the riser has to have arrived, the voice
 * skips past its length before the measured stretch is rendered. Comparisons between renders rely
 * on TestVoice's default seed, which gives both the same noise. The last test reads the delay
 * lines straight after prepare(), without starting a note.
 */
#include "FrequencyAnalysis.h"
#include "VoiceRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

using riser::Voice;

namespace
{
    constexpr auto kHold = riser::PlayMode::hold;

    /** A riser that starts and stays on one note, the resonator alone in the mix. */
    riser::Params ringing (int note)
    {
        auto p = plainParams();
        p.tone = 1.0f;
        p.rough = 0.3f;
        p.targetMode = true;
        p.target = note;
        return p;
    }

    /** Windowed RMS, one value per window. */
    std::vector<double> levelCurve (const std::vector<float>& signal, size_t window)
    {
        std::vector<double> levels;

        // Only full windows count: a shorter remainder at the end is dropped, and a signal shorter
        // than one window gives an empty curve.
        for (size_t start = 0; start + window <= signal.size(); start += window)
            levels.push_back (spectrum::rms (signal, start, start + window));

        return levels;
    }

    /** Where the low-pass and high-pass renders of the same noise cross: the cutoff. */
    double crossoverHz (const spectrum::Power& low, const spectrum::Power& high, double fromHz, double toHz)
    {
        double previousHz = fromHz, previousDb = 0.0;

        // The search climbs in steps of 1 % and compares the two renders in a band 3 % to either
        // side. Below the cutoff the high-pass render is the weaker one, so the ratio is negative
        // in decibels and turns positive at the crossing.
        for (double hz = fromHz; hz <= toHz; hz *= 1.01)
        {
            const double db = spectrum::decibels (high.band (hz * 0.97, hz * 1.03) / low.band (hz * 0.97, hz * 1.03));

            // The crossing is interpolated linearly between the two steps around it: from -0.2 dB
            // to 0.3 dB it lies 0.2 / 0.5, or 40 %, of the way along.
            if (hz > fromHz && previousDb < 0.0 && db >= 0.0)
                return previousHz + (hz - previousHz) * (-previousDb) / (db - previousDb);

            previousHz = hz;
            previousDb = db;
        }

        // Without a crossing the result is 0, which fails the caller's check on the ratio instead
        // of passing for a cutoff.
        return 0.0;
    }
}

TEST (VoiceSound, TheResonatorRingsAtTheNote)
{
    struct PitchCase
    {
        int note;
        float rate;
    };
    const PitchCase cases[] = { { 69, 48000.0f }, { 45, 44100.0f }, { 69, 44100.0f }, { 93, 44100.0f }, { 45, 96000.0f }, { 93, 96000.0f }, { 105, 48000.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("note " + std::to_string (c.note) + " at " + std::to_string ((int) c.rate));
        TestVoice t (c.rate);
        t.start (c.note, ringing (c.note), 0.5f);
        // The riser lasts 0.5 s, so after 0.6 s the measurement begins beyond its end.
        t.skip (t.samples (0.6));

        // the strongest partial within half an octave of the note: the resonator's loop
        // also passes its sub-audio mode below 20 Hz, which is not the pitch
        const auto power = spectrum::powerOf (t.render (t.samples (6.0)).left, c.rate, 32768);
        const double expected = noteHz (c.note);
        // For A4 the search runs from about 312 to 620 Hz, which also keeps the octaves above and
        // below out of it.
        const double found = power.peakHz (expected / 1.41, expected * 1.41);

        // The difference is in cents, so the tolerance is the same musical interval for low and
        // high notes; 5 cents at 440 Hz are about 1.3 Hz.
        EXPECT_NEAR (1200.0 * std::log2 (found / expected), 0.0, 5.0) << found << " Hz";
    }
}

TEST (VoiceSound, ToneBlendsNoiseIntoTheRing)
{
    // how far the note stands out of its surroundings
    const auto prominence = [] (float tone) {
        auto p = ringing (69);
        p.tone = tone;
        TestVoice t;
        t.start (69, p, 0.5f);
        t.skip (t.samples (0.6));
        const auto power = spectrum::powerOf (t.render (t.samples (2.0)).left, 48000.0, 16384);
        // The bands are 10 Hz and 80 Hz wide, so their densities are compared, not their total
        // power. The lower band lies wholly below the note.
        return spectrum::decibels (power.density (435.0, 445.0) / power.density (300.0, 380.0));
    };

    EXPECT_GT (prominence (1.0f), 20.0);
    EXPECT_GT (prominence (0.55f), 6.0);
    EXPECT_LT (std::abs (prominence (0.0f)), 3.0);
}

TEST (VoiceSound, FilterCutoffFollowsTheSweepByTracking)
{
    // cutoff 900 Hz, a riser two octaves up, held at its end
    struct TrackingCase
    {
        float tracking;
        double expectHz;
    };
    // The sweep multiplies the cutoff by 2 to the power of octaves times tracking: two octaves at
    // tracking 1 give 900 * 4 = 3600 Hz, at tracking 2 they give 900 * 16 = 14400 Hz.
    const TrackingCase cases[] = { { 0.0f, 900.0 }, { 1.0f, 3600.0 }, { 2.0f, 14400.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tracking);
        std::vector<float> renders[3];

        for (auto filter : { riser::FilterType::lowPass, riser::FilterType::highPass })
        {
            auto p = plainParams();
            p.play = kHold;
            p.tone = 0.0f;
            p.cutoff = 900.0f;
            p.tracking = c.tracking;
            p.filter = filter;

            TestVoice t;
            t.start (48, p, 0.1f);   // the same seed: the same noise through both filters
            // Twice the riser's length has passed by then, and hold mode keeps it at the end of
            // the sweep, so the cutoff stands still while it is measured.
            t.skip (t.samples (0.2));
            renders[(int) filter] = t.render (t.samples (4.0)).left;
        }

        // The renders are stored by the filter's enum value: 0 is the low-pass, 2 the high-pass,
        // and slot 1 stays empty. Reordering the enum would break this pairing.
        const auto low = spectrum::powerOf (renders[0], 48000.0);
        const auto high = spectrum::powerOf (renders[2], 48000.0);
        EXPECT_NEAR (crossoverHz (low, high, 200.0, 20000.0) / c.expectHz, 1.0, 0.05);
    }
}

TEST (VoiceSound, WidthZeroLeavesOnlyTheHissBetweenTheChannels)
{
    // without hiss, both channels are the same sample for sample
    auto p = plainParams();
    p.width = 0.0f;
    p.rough = 0.0f;
    TestVoice plain;
    plain.start (60, p, 1.0f);
    const auto same = plain.render (48000);

    for (size_t i = 0; i < same.left.size(); ++i)
        ASSERT_EQ (same.left[i], same.right[i]) << "sample " << i;

    // with hiss, the difference is the hiss band's 15 %: high up, and small
    p.rough = 0.6f;
    TestVoice hissy;
    hissy.start (60, p, 1.0f);
    const auto out = hissy.render (96000);
    std::vector<float> difference (out.left.size());

    // Subtracting the channels cancels what they share, so only the part that differs between them
    // is left to measure.
    for (size_t i = 0; i < difference.size(); ++i)
        difference[i] = out.left[i] - out.right[i];

    const auto diff = spectrum::powerOf (difference, 48000.0);
    EXPECT_GT (spectrum::rms (difference), 0.0);
    EXPECT_LT (spectrum::rms (difference), 0.2 * spectrum::rms (out.left));
    EXPECT_GT (spectrum::decibels (diff.band (2000.0, 24000.0) / diff.band (20.0, 1000.0)), 10.0);
}

TEST (VoiceSound, TheHissBandStartsJustAboveOneThousandthOfRough)
{
    // with width 0 only the hiss band can tell the channels apart
    for (float rough : { 0.001f, 0.0011f })
    {
        SCOPED_TRACE (rough);
        auto p = plainParams();
        p.rough = rough;
        TestVoice t;
        t.start (60, p, 1.0f);
        const auto out = t.render (4800);

        bool differ = false;

        for (size_t i = 0; i < out.left.size(); ++i)
            differ = differ || out.left[i] != out.right[i];

        // The boundary itself must still be silent: 0.001 expects equal channels, 0.0011 a
        // difference within the 4800 samples.
        EXPECT_EQ (differ, rough > 0.001f);
    }
}

TEST (VoiceSound, WidthOpensWithTheRiser)
{
    // side against mid: a fifth of "width" at the start, all of it at the end
    auto p = plainParams();
    p.play = kHold;
    p.width = 1.0f;
    TestVoice t;
    t.start (60, p, 2.0f);
    const auto out = t.render (t.samples (2.0));

    // The root of the energy ratio is an amplitude ratio: identical channels give 0, and unrelated
    // channels of equal power give about 1.
    const auto sideToMid = [&out] (size_t from, size_t to) {
        double side = 0.0, mid = 0.0;

        for (size_t i = from; i < to; ++i)
        {
            side += std::pow (out.left[i] - out.right[i], 2.0);
            mid += std::pow (out.left[i] + out.right[i], 2.0);
        }

        return std::sqrt (side / mid);
    };

    // The riser spans 96000 samples, so the two stretches cover roughly its first and last
    // twentieth. The first 1000 samples are left out.
    EXPECT_NEAR (sideToMid (1000, 4800), 0.2, 0.05);
    EXPECT_NEAR (sideToMid (96000 - 4800, 96000), 1.0, 0.2);
}

TEST (VoiceSound, SwellGrowsFromSilence)
{
    for (float swell : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (swell);
        auto p = ringing (60);
        p.tone = 0.0f;
        p.play = kHold;
        p.swell = swell;

        // long enough that the level normaliser has settled early on
        TestVoice t;
        t.start (60, p, 4.0f);
        const auto out = t.render (t.samples (4.0));
        const size_t length = out.left.size();
        // The render is exactly as long as the riser, so a fraction of the samples is the same
        // fraction of its progress: here samples 3840 to 9600 of 192000.
        const double early = spectrum::rms (out.left, length / 50, length / 20);   // progress 0.02 .. 0.05
        const double late = spectrum::rms (out.left, length - length / 20, length);   // 0.95 .. 1

        if (swell == 1.0f)
        {
            // The first sample must be exactly zero, not merely quiet, so that a full swell starts
            // without a step.
            EXPECT_EQ (out.left[0], 0.0f);
            EXPECT_EQ (out.right[0], 0.0f);
            EXPECT_LT (early / late, 0.02);
        }
        else
        {
            EXPECT_NEAR (early / late, 1.0, 0.15);
        }
    }
}

TEST (VoiceSound, SwirlDipsToSilence)
{
    for (float swirl : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (swirl);
        auto p = ringing (60);
        p.tone = 0.0f;
        p.play = kHold;
        p.swirl = swirl;

        TestVoice t;
        t.start (60, p, 4.0f);
        // The first 1000 samples, about 21 ms, are skipped so that a quiet onset cannot count as a
        // dip.
        t.skip (1000);
        const auto levels = levelCurve (t.render (t.samples (1.5)).left, 96);   // 2 ms windows
        const auto [lowest, highest] = std::minmax_element (levels.begin(), levels.end());

        // Noise levels scatter in windows this short, so even without swirl the quietest window
        // may fall to 0.4 of the loudest; a full swirl has to go far below that.
        if (swirl == 1.0f)
            EXPECT_LT (*lowest / *highest, 0.03);
        else
            EXPECT_GT (*lowest / *highest, 0.4);
    }
}

TEST (VoiceSound, VelocitySetsTheLevel)
{
    struct VelocityCase
    {
        float velocity;
        double expectGain;
    };
    // The expected gain is 0.35 + 0.65 * velocity, with velocity held to 0..1: 0.5 gives 0.675, 5
    // counts as 1 and -3 as 0.
    const VelocityCase cases[] = { { 1.0f, 1.0 }, { 0.5f, 0.675 }, { 0.0f, 0.35 }, { 5.0f, 1.0 }, { -3.0f, 0.35 } };

    TestVoice reference;
    reference.start (60, plainParams(), 1.0f, 1.0f);
    const double full = spectrum::rms (reference.render (24000).left);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.velocity);
        TestVoice t;
        t.start (60, plainParams(), 1.0f, c.velocity);
        // Both renders share the default seed and so the same noise, which lets the ratio be held
        // to 1e-4.
        EXPECT_NEAR (spectrum::rms (t.render (24000).left) / full, c.expectGain, 1e-4);
    }
}

TEST (VoiceSound, ExtremeNotesRatesAndSettingsStayFiniteAndBounded)
{
    struct Extreme
    {
        int note;
        riser::Direction direction;
        int octaves;
        float bend;
        float rough, tone, resonance, tracking, cutoff;
    };
    // Note 0 is about 8.2 Hz before it falls six octaves, and note 127 about 12.5 kHz before it
    // climbs six, so the sweeps leave the range the resonator can be tuned to at either end.
    const Extreme extremes[] = {
        { 0, riser::Direction::down, 6, -2.0f, 1.0f, 1.0f, 1.0f, 2.0f, 20.0f },   // far below the resonator's 20 Hz
        { 127, riser::Direction::up, 6, 1.999f, 1.0f, 1.0f, 1.0f, 2.0f, 20000.0f },   // far above 0.45 times the rate
        { 127, riser::Direction::upAndBack, 6, 1.999f, 0.0f, 1.0f, 1.0f, 2.0f, 20000.0f },
        { 0, riser::Direction::up, 6, -2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 20.0f },
    };

    for (float rate : { 22050.0f, 44100.0f, 192000.0f })
    {
        for (const auto& e : extremes)
        {
            for (auto filter : { riser::FilterType::lowPass, riser::FilterType::bandPass, riser::FilterType::highPass })
            {
                SCOPED_TRACE ("note " + std::to_string (e.note) + " filter " + std::to_string ((int) filter)
                              + " at " + std::to_string ((int) rate));
                auto p = plainParams();
                p.play = riser::PlayMode::oneShot;
                p.filter = filter;
                p.direction = e.direction;
                p.octaves = e.octaves;
                p.rough = e.rough;
                p.tone = e.tone;
                p.resonance = e.resonance;
                p.tracking = e.tracking;
                p.cutoff = e.cutoff;
                p.swirl = 1.0f;
                p.width = 1.0f;

                TestVoice t (rate);
                t.start (e.note, p, 0.05f);
                t.voice.pitchBend = e.bend;
                // The render is six times as long as the one-shot riser, so it also covers what
                // follows the end of the sweep.
                const auto out = t.render (t.samples (0.3));

                for (size_t i = 0; i < out.left.size(); ++i)
                {
                    ASSERT_TRUE (std::isfinite (out.left[i]) && std::isfinite (out.right[i])) << "sample " << i;
                    ASSERT_LE (std::abs (out.left[i]), 1.0f);
                    ASSERT_LE (std::abs (out.right[i]), 1.0f);
                }
            }
        }
    }
}

TEST (VoiceSound, DelayLinesAreSizedForTheLowestPeriod)
{
    struct SizeCase
    {
        float rate;
        size_t size;
    };
    // The size is the next power of two that holds one period at 20 Hz plus 4 samples: 48000 / 20
    // + 4 = 2404 gives 4096, and 96000 / 20 + 4 = 4804 gives 8192.
    const SizeCase cases[] = { { 22050.0f, 2048 }, { 44100.0f, 4096 }, { 48000.0f, 4096 }, { 96000.0f, 8192 }, { 192000.0f, 16384 } };

    for (const auto& c : cases)
    {
        TestVoice t (c.rate);
        EXPECT_EQ (t.voice.delayL.buffer.size(), c.size) << c.rate;
        EXPECT_EQ (t.voice.delayR.buffer.size(), c.size) << c.rate;
        // A mask of size - 1 wraps an index with a bitwise AND, which works only while the size is
        // a power of two.
        EXPECT_EQ (t.voice.delayL.mask, c.size - 1);
        EXPECT_GE ((double) c.size, c.rate / 20.0 + 4.0);
    }
}
