#pragma once

// The audio coefficients a voice recomputes every eighth sample from its note, written
// once as templates over the sample type like the rest of the chain (VoiceChain.h): for
// one voice (float) and for the voice bank's eight lanes at once. The standard functions
// come from Maths: these results feed back into the voice's memories, so both types call
// the standard library's scalar functions (the lanes once per lane); only the arithmetic
// between them runs side by side.

#include "SampleOps.h"
#include "SvfStep.h"
#include "VoiceChain.h"

#include <cmath>

namespace riser::chain
{

    inline namespace ZIROD_CHAIN_TARGET
    {

        /** The standard functions for one voice (an object, so that the lanes' can carry
        which lanes need them). */
        struct ScalarMaths
        {
            static float exp (float x) noexcept { return std::exp (x); }
            static float exp2 (float x) noexcept { return std::exp2 (x); }
            static float sin (float x) noexcept { return std::sin (x); }
            static float cos (float x) noexcept { return std::cos (x); }
            static float tan (float x) noexcept { return std::tan (x); }
            static float atan2 (float y, float x) noexcept { return std::atan2 (y, x); }
        };

        /** The coefficients for a cutoff in Hz, held between 16 Hz and 0.47 times the rate
        (tan stays far from its pole). */
        template <typename Maths, typename Real>
        SvfTuning<Real> svfTuningFor (const Maths& maths, Real cutoffHz, Real damping, Real sampleRate) noexcept
        {
            constexpr float kPi = 3.14159265358979f;
            constexpr float kLowestCutoff = 16.0f;
            constexpr float kHighestCutoffRatio = 0.47f;

            const Real f = select (cutoffHz < kLowestCutoff, Real (kLowestCutoff), minOf (kHighestCutoffRatio * sampleRate, cutoffHz));
            const Real g = maths.tan (kPi * f / sampleRate);
            const Real a1 = 1.0f / ((damping + g) * g + 1.0f);
            const Real a2 = g * a1;
            return { a1, a2, g * a2, damping };
        }

        /** One update of a voice's audio coefficients, in the order of their rows in the lanes. */
        template <typename Real>
        struct Coefficients
        {
            Real roughLowCoeff, dampCoeff, feedback, inputGain, phaseDelay, dcCoeff;
            Real filterA1, filterA2, filterA3, filterK;
            Real hissA1, hissA2, hissA3, hissK;
        };

        /** What the coefficients follow besides the note: the rate, the note the riser started
        from, and what the parameters make of the block. */
        template <typename Real>
        struct CoefficientInputs
        {
            Real sampleRate, startNote;
            Real roughLowCoeff;   // the noise tilt, the same all block
            Real dampScale;   // loop low-pass corner over the note frequency
            Real fb, inputGain;   // resonator loop gain at the note, input scaling
            Real cutoff, tracking, filterDamping;   // the main filter
        };

        /** The coefficients at a note (a fractional MIDI note, 69 = 440 Hz). */
        template <typename Maths, typename Real>
        Coefficients<Real> coefficientsAt (const Maths& maths, Real note, const CoefficientInputs<Real>& in) noexcept
        {
            constexpr float kTwoPi = 6.2831855f;
            constexpr float kPi = 3.1415927f;
            constexpr float kHissDamping = 1.3333334f;   // Q = 0.75
            constexpr float kLowestHissHz = 2500.0f;
            constexpr float kDcBlockRatio = 0.05f;   // the loop's DC blocker corner, of the note

            const Real sr = in.sampleRate;
            const Real d = (note - in.startNote) / 12.0f;   // the sweep so far, in octaves
            const Real f = noteFrequencyOf (maths.exp2 ((note - 69.0f) / 12.0f));
            const Real fRes = resonatorFrequency (f, sr);

            Coefficients<Real> c;
            c.roughLowCoeff = in.roughLowCoeff;

            const Real fDamp = minOf (kHighestFrequencyRatio * sr, in.dampScale * fRes);
            c.dampCoeff = 1.0f - maths.exp (-kTwoPi * fDamp / sr);

            // The low-pass passes 0 Hz at gain 1, more than at the note, so without the DC
            // blocker the loop would ring longest at 0 Hz and fill the mix with rumble. The
            // blocker (a one-pole high-pass at 5 % of the note) takes 0 Hz out of the loop.
            const Real hb = maths.exp (-kTwoPi * kDcBlockRatio * fRes / sr);
            c.dcCoeff = 1.0f - hb;

            // both filters' phase delays are subtracted so the resonator stays in tune (the
            // blocker's is an advance)
            const Real w = kTwoPi * fRes / sr;
            const Real a = 1.0f - c.dampCoeff;
            const Real cosW = maths.cos (w);
            const Real sinW = maths.sin (w);
            const Real lowpassDelay = maths.atan2 (a * sinW, 1.0f - a * cosW) / w;
            const Real blockerDelay = (maths.atan2 (hb * sinW, 1.0f - hb * cosW) - 0.5f * (kPi - w)) / w;
            c.phaseDelay = lowpassDelay + blockerDelay;

            // the feedback makes up for the low-pass's loss at the note, and then for the
            // blocker's, so the note rings and decays as it would without the blocker
            const Real m = c.dampCoeff / sqrtOf (a * a - 2.0f * a * cosW + 1.0f);
            const Real mBlocker = hb * 2.0f * maths.sin (0.5f * w) / sqrtOf (hb * hb - 2.0f * hb * cosW + 1.0f);
            c.feedback = minOf (Real (0.9985f), in.fb / maxOf (Real (0.05f), m)) / mBlocker;
            c.inputGain = in.inputGain;

            // the main filter follows the sweep by "tracking" octaves per octave
            const auto main = svfTuningFor (maths, in.cutoff * maths.exp2 (in.tracking * d), in.filterDamping, sr);
            c.filterA1 = main.a1;
            c.filterA2 = main.a2;
            c.filterA3 = main.a3;
            c.filterK = main.k;

            // the hiss band sits two octaves above the note, never below 2.5 kHz
            const auto hiss = svfTuningFor (maths, maxOf (4.0f * f, Real (kLowestHissHz)), Real (kHissDamping), sr);
            c.hissA1 = hiss.a1;
            c.hissA2 = hiss.a2;
            c.hissA3 = hiss.a3;
            c.hissK = hiss.k;
            return c;
        }

    }   // namespace ZIROD_CHAIN_TARGET

}   // namespace riser::chain
