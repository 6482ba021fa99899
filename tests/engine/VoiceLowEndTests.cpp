#include "FrequencyAnalysis.h"
#include "VoiceRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace
{
    constexpr double kRate = 48000.0;

    const char* const kColours[] = { "white", "pink", "brown", "blue", "violet", "grey", "velvet" };

    struct Measured
    {
        double belowHearing[2];   // the share of the power below 20 Hz, per channel
        double offset[2];   // the mean, per channel
        double peakCents;   // the strongest partial near the note, against the note (left)
    };

    /** A riser held on one note at the default roughness, measured after its attack. */
    Measured measure (int colour, float tone, int note)
    {
        auto p = plainParams();
        p.noise = colour;
        p.tone = tone;
        p.rough = 0.3f;
        p.targetMode = true;
        p.target = note;

        TestVoice t ((float) kRate);
        t.start (note, p, 0.5f);
        t.skip (t.samples (0.1));
        const auto out = t.render (t.samples (2.0));

        Measured m {};
        const std::vector<float>* channels[] = { &out.left, &out.right };

        for (int c = 0; c < 2; ++c)
        {
            const auto& x = *channels[c];
            const auto power = spectrum::powerOf (x, kRate, 32768);
            m.belowHearing[c] = power.band (0.0, 20.0) / power.band (0.0, kRate / 2.0);
            m.offset[c] = std::accumulate (x.begin(), x.end(), 0.0) / (double) x.size();

            if (c == 0)
            {
                const double expected = noteHz (note);
                m.peakCents = 1200.0 * std::log2 (power.peakHz (expected / 1.41, expected * 1.41) / expected);
            }
        }

        return m;
    }
}

// The resonator's loop low-pass passes 0 Hz at full gain; unchecked, the loop rings
// longest there and most of the riser's power ends up below hearing, with a large
// offset. The ring must stay a tuned howl for every colour; only the noise's own
// low end (pink and brown reach deep) may lie below 20 Hz.
TEST (VoiceLowEnd, TheRingStaysAboveHearingForEveryColourAndNote)
{
    for (int colour = 0; colour < 7; ++colour)
    {
        for (int note : { 24, 48, 84 })   // C1, C3, C6
        {
            SCOPED_TRACE (std::string (kColours[colour]) + " noise, note " + std::to_string (note));
            const auto noise = measure (colour, 0.0f, note);
            const auto blend = measure (colour, 0.55f, note);
            const auto ring = measure (colour, 1.0f, note);

            for (int c = 0; c < 2; ++c)
            {
                SCOPED_TRACE (c == 0 ? "left" : "right");
                EXPECT_LT (ring.belowHearing[c], 0.05);
                EXPECT_LT (std::abs (ring.offset[c]), 0.005);
                EXPECT_LT (blend.belowHearing[c], noise.belowHearing[c] + 0.02);
            }

            EXPECT_NEAR (ring.peakCents, 0.0, 5.0);
        }
    }
}

// Taking 0 Hz out of the loop must leave the howl itself alone: the ring's spectrum
// from the note's third-octave band up keeps the balance it had before the DC blocker
// and the 20 Hz high-pass (white noise, rough 0 so the hiss band stays out, the band
// levels against their sum, as measured then with this very render).
TEST (VoiceLowEnd, TheHowlAboveTheNoteKeepsItsBalance)
{
    struct BalanceCase
    {
        int note;
        int firstBand;
        std::vector<double> decibels;
    };
    const BalanceCase cases[] = {
        { 24, 0, { -24.10, -21.38, -11.27, -15.84, -16.36, -14.03, -13.54, -13.30, -12.12, -12.96, -11.57, -11.45, -11.54, -11.53, -12.17, -12.51, -13.26, -14.04, -14.92, -15.63, -16.54, -17.49, -18.28, -19.16, -20.08 } },
        { 48, 5, { -4.47, -20.96, -16.77, -8.00, -12.78, -13.72, -12.18, -12.86, -13.29, -14.17, -14.93, -15.51, -16.31, -17.34, -18.00, -18.93, -19.84, -20.72, -21.48, -22.51 } },
        { 84, 14, { -0.90, -20.16, -17.28, -10.89, -16.60, -18.94, -18.32, -19.74, -21.22, -22.28, -23.72 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("note " + std::to_string (c.note));
        auto p = plainParams();
        p.tone = 1.0f;
        p.targetMode = true;
        p.target = c.note;

        TestVoice t ((float) kRate);
        t.start (c.note, p, 0.5f);
        t.skip (t.samples (0.1));
        const auto power = spectrum::powerOf (t.render (t.samples (4.0)).left, kRate, 32768);

        // third-octave bands from 40 Hz
        std::vector<double> bands;
        double sum = 0.0;

        for (size_t i = 0; i < c.decibels.size(); ++i)
        {
            const double lo = 40.0 * std::pow (2.0, (double) (c.firstBand + (int) i) / 3.0);
            double band = 0.0;

            for (size_t bin = power.binOf (lo); bin < power.binOf (lo * std::pow (2.0, 1.0 / 3.0)); ++bin)
                band += power.bins[bin];

            bands.push_back (band);
            sum += band;
        }

        for (size_t i = 0; i < bands.size(); ++i)
            EXPECT_NEAR (spectrum::decibels (bands[i] / sum), c.decibels[i], 1.0) << "band " << c.firstBand + (int) i;
    }
}
