/*
 * Makes a voice's maths calls on arguments worked out beforehand, so that their bare cost can be
 * timed. The constructor fills two tables, one entry per sample and one per eighth sample, which
 * keeps the work of deriving arguments out of the timed loop. run walks both as a ring from a
 * position it keeps between calls, and folds the results into one sum. callsPerVoiceSample is
 * counted by hand, so it must change whenever run gains or loses a call.
 */
#include "LibmFloor.h"

#include <cmath>

namespace
{
    constexpr float kRate = 48000.0f;
    constexpr float kTwoPi = 6.2831855f;
    constexpr float kPi = 3.1415927f;

    // The instrument's defaults, where they decide an argument: "Kurve" Spät 30 %, rough
    // 30 % (the saturation's drive and the loop low-pass's corner), two octaves up
    constexpr float kCurveExponent = 1.5157166f;   // 2^(2 * 0.3)
    constexpr float kDrive = 1.75f;   // 2.5 * 0.3 + 1
    constexpr float kDampScale = 4.48f;   // 22 * 0.3^2 + 2.5
    constexpr float kSweepSemitones = 24.0f;

    /** A repeatable value in [0, 1) for the table's i-th entry. */
    float scatter (uint32_t i) noexcept
    {
        i = i * 0x9E3779B1u + 0x7F4A7C15u;
        i ^= i >> 15;
        i *= 0x85EBCA77u;
        i ^= i >> 13;
        // The top 24 bits fit a float exactly, so even the largest, 16777215, stays below 1
        // instead of rounding up to it.
        return (float) (i >> 8) * (1.0f / 16777216.0f);
    }

    float noteFrequency (float note) noexcept { return 440.0f * std::exp2 ((note - 69.0f) / 12.0f); }
}

LibmFloor::LibmFloor()
    : samples ((size_t) kTableSize), updates ((size_t) kTableSize / 8)
{
    // the table runs through whole risers, from every eighth start note between C2 and C6
    for (int i = 0; i < kTableSize; ++i)
    {
        const float progress = (float) i / (float) kTableSize;
        // 7 shares no factor with 48, so 48 entries in a row start on 48 different notes, 36 to
        // 83. Entries at multiples of 8 meet only six of them: i = 8 gives 56 % 48 = 8, note 44.
        const float startNote = 36.0f + (float) ((i * 7) % 48);
        const float note = startNote + kSweepSemitones * std::pow (progress, kCurveExponent);

        auto& s = samples[(size_t) i];
        s.progress = progress;
        s.curveExponent = kCurveExponent;
        s.noteOctaves = (note - 69.0f) / 12.0f;
        s.swirlOctaves = 4.5f * progress;
        s.tremoloAngle = kTwoPi * scatter ((uint32_t) i);
        // the mix before the saturation: within +-0.6, driven
        s.left = (scatter ((uint32_t) i + 11u) - 0.5f) * 1.2f * kDrive;
        s.right = (scatter ((uint32_t) i + 23u) - 0.5f) * 1.2f * kDrive;

        if (i % 8 == 0)
        {
            const float fRes = std::min (0.45f * kRate, noteFrequency (note));
            const float fDamp = std::min (0.45f * kRate, kDampScale * fRes);
            const float fMain = std::min (0.47f * kRate, 900.0f * std::exp2 ((note - startNote) / 12.0f));
            // The cap at 0.47 of the rate holds the tangent's angle to 0.47 pi, short of its pole
            // at pi / 2.
            const float fHiss = std::min (0.47f * kRate, std::max (4.0f * fRes, 2500.0f));

            auto& u = updates[(size_t) i / 8];
            u.noteOctaves = s.noteOctaves;
            u.dampExponent = -kTwoPi * fDamp / kRate;
            u.blockerExponent = -kTwoPi * 0.05f * fRes / kRate;
            u.angle = kTwoPi * fRes / kRate;
            u.trackingOctaves = (note - startNote) / 12.0f;
            u.mainTan = kPi * fMain / kRate;
            u.hissTan = kPi * fHiss / kRate;
        }
    }
}

float LibmFloor::run (int64_t voiceSamples) noexcept
{
    float sum = 0.0f;

    for (int64_t n = 0; n < voiceSamples; ++n, ++position)
    {
        // The mask works as a remainder because the table size is a power of two; 4096 is also a
        // multiple of 8 and 64, so wrapping keeps both slower cadences in step.
        const auto i = (size_t) (position & (kTableSize - 1));

        if (position % kChunkSamples == 0)
        {
            // The small share of progress ties these arguments to the table, so the calls cannot
            // be folded into constants.
            const float rough = 0.3f + 1.0e-3f * samples[i].progress;
            sum += std::exp2 (2.0f * rough) + std::exp2 (5.0f * rough) + std::exp (-0.1f - rough)
                + std::pow (0.55f + rough, 0.3f) + std::pow (rough, 1.4f);
        }

        if (i % 8 == 0)
        {
            const auto& u = updates[i / 8];
            const float a = std::exp (u.dampExponent);
            const float hb = std::exp (u.blockerExponent);
            const float cosW = std::cos (u.angle);
            const float sinW = std::sin (u.angle);
            sum += std::exp2 (u.noteOctaves) + std::atan2 (a * sinW, 1.0f - a * cosW)
                + std::atan2 (hb * sinW, 1.0f - hb * cosW) + std::sin (0.5f * u.angle)
                + std::exp2 (u.trackingOctaves) + std::tan (u.mainTan) + std::tan (u.hissTan);
        }

        const auto& s = samples[i];
        sum += std::pow (s.progress, s.curveExponent) + std::exp2 (s.noteOctaves) + std::exp2 (s.swirlOctaves)
            + std::pow (s.progress, 1.6f) + std::cos (s.tremoloAngle) + std::tanh (s.left) + std::tanh (s.right);
    }

    return sum;
}

// Comes to 7 + 1.25 + 0.078125 = 8.328125, with the sine and cosine of one angle counted as a
// single call.
double LibmFloor::callsPerVoiceSample() noexcept
{
    // 7 per sample, 10 per eighth sample, 5 per chunk
    return 7.0 + 10.0 / 8.0 + 5.0 / kChunkSamples;
}
