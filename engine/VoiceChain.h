#pragma once

// The sound of a riser voice from the excitation to the output sample, written once as
// templates over the sample type: float for a voice by itself, eight floats for the
// voice bank's lanes. Each step is a short formula over the voice's memories; the
// voice (VoiceSignalChain.cpp) and the lanes (VoiceLanesAvx2.cpp) run the same steps
// in the same order, each over its own layout of the memories.

#include "ColouredNoise.h"
#include "SampleOps.h"
#include "SvfStep.h"
#include "SwellAndSwirl.h"

namespace riser::chain
{

    inline namespace ZIROD_CHAIN_TARGET
    {

        constexpr float kLowestResonance = 20.0f;   // Hz
        constexpr float kHighestFrequencyRatio = 0.45f;   // of the rate

        /** The resonator stays between 20 Hz and 0.45 times the rate. */
        template <typename Real>
        Real resonatorFrequency (Real f, Real sampleRate) noexcept
        {
            return select (f < kLowestResonance, Real (kLowestResonance), minOf (kHighestFrequencyRatio * sampleRate, f));
        }

        /** The delay length for a note's frequency: it follows the note every sample, so the
    pitch glides without steps. */
        template <typename Real>
        Real resonatorPeriod (Real noteFrequency, Real sampleRate) noexcept
        {
            return sampleRate / resonatorFrequency (noteFrequency, sampleRate);
        }

        /** A note's frequency from 2^((note - 69) / 12). */
        template <typename Real>
        Real noteFrequencyOf (Real ratio) noexcept
        {
            return 440.0f * ratio;
        }

        /** The noise tilt: the low-passed noise, with rough² of the rest on top. */
        template <typename Real>
        Real tilt (Real noise, Real& roughLow, Real coeff, Real rough) noexcept
        {
            roughLow = roughLow + (noise - roughLow) * coeff;
            return (noise - roughLow) * rough * rough + roughLow;
        }

        /** The resonator's delay in samples: the period less the loop's phase delay, held
    between 2 and the longest read the buffer allows. */
        template <typename Real>
        Real resonatorDelay (Real period, Real phaseDelay, Real bound) noexcept
        {
            const Real length = period - phaseDelay;
            return select (length < 2.0f, Real (2.0f), minOf (bound, length));
        }

        /** Between two neighbouring samples of the delay buffer. */
        template <typename Real>
        Real interpolate (Real s0, Real s1, Real frac) noexcept
        {
            return (s1 - s0) * frac + s0;
        }

        /** The resonator loop's memories and coefficients. */
        template <typename Real>
        struct LoopCoefficients
        {
            Real damp, dc, feedback, inputGain;
        };

        /** The loop's low-pass and DC blocker on what the delay gave back, then the feedback
    with the excitation: the sample the delay takes in. */
        template <typename Real>
        Real loopStep (Real delayed, Real excitation, Real& lowpass, Real& dcLevel, const LoopCoefficients<Real>& c) noexcept
        {
            lowpass = (delayed - lowpass) * c.damp + lowpass;
            dcLevel = (lowpass - dcLevel) * c.dc + dcLevel;
            return (lowpass - dcLevel) * c.feedback + c.inputGain * excitation;
        }

        /** The ring on its way out: the 20 Hz high-pass (two sections), then mixed with the
    excitation by "tone". The blocker leaves a weak mode a few hertz up, and the noise
    brings its own sub-audio: the ring leaves the resonator above 20 Hz only. */
        template <typename Real>
        Real toneMix (Real loopSample, Real excitation, Real tone,
                      Real& floor1ic1, Real& floor1ic2, const SvfTuning<Real>& floor1,
                      Real& floor2ic1, Real& floor2ic2, const SvfTuning<Real>& floor2) noexcept
        {
            const Real ring = svfStep (floor2ic1, floor2ic2, svfStep (floor1ic1, floor1ic2, loopSample, floor1).high, floor2).high;
            return excitation + tone * (ring - excitation);
        }

        /** The level normaliser's gain: it keeps the mix near 0.3 RMS whatever tone and colour do. */
        template <typename Real>
        Real normaliserGain (Real mixL, Real mixR, Real& levelPower, Real levelCoeff) noexcept
        {
            levelPower = ((mixL * mixL + mixR * mixR) * 0.5f - levelPower) * levelCoeff + levelPower;
            return minOf (0.3f / sqrtOf (levelPower + 1e-9f), Real (24.0f));
        }

        /** Which output of the main filter sounds (none of them for a type outside the three). */
        template <typename Truth>
        struct FilterChoice
        {
            Truth lowPass, bandPass, highPass;
        };

        template <typename Int>
        auto filterChoiceFor (Int filterType) noexcept
        {
            using Truth = decltype (filterType == 0);
            return FilterChoice<Truth> { filterType == 0, filterType == 1, filterType == 2 };
        }

        template <typename Real, typename Truth>
        Real filterOutput (const SvfOutputs<Real>& out, Real k, const FilterChoice<Truth>& choice) noexcept
        {
            Real y = 0.0f;
            y = select (choice.lowPass, out.low, y);
            y = select (choice.bandPass, 1.8f * k * out.band, y);
            y = select (choice.highPass, out.high, y);
            return y;
        }

        /** The hiss band's memories: its generator, two high-passes in a row and the sparks. */
        template <typename Real, typename Bits>
        struct HissMemory
        {
            Bits& state;
            Real& filter1ic1;
            Real& filter1ic2;
            Real& filter2ic1;
            Real& filter2ic2;
            Real& spark;
        };

        /** One sample of the hiss band, where it is on (rough above 0.001); elsewhere 0, and
    its memories stand still. */
        template <typename Real, typename Bits, typename Truth>
        Real hissSample (Truth on, const HissMemory<Real, Bits>& m, const SvfTuning<Real>& tuning,
                         Real rough, Real hissLevel) noexcept
        {
            Real h = 0.0f;

            if (anyOf (on))
            {
                // two high-passes in a row: 24 dB per octave below the hiss band
                const Bits first = xorshift (m.state);
                Real a1 = m.filter1ic1, a2 = m.filter1ic2, b1 = m.filter2ic1, b2 = m.filter2ic2;
                const Real hp = svfStep (b1, b2, svfStep (a1, a2, whiteOf (first), tuning).high, tuning).high;

                // random sparks: 5 % of the samples trigger, smoothed into short swells
                const Bits second = xorshift (first);
                const Real q = select (whiteOf (second) > 0.9f, Real (1.0f), Real (0.0f));
                const Real spark = (q - m.spark) * 0.2f + m.spark;

                h = select (on, (1.6f * rough * spark + 1.0f) * (hissLevel * hp * 0.9f), h);
                m.state = select (on, second, m.state);
                m.filter1ic1 = select (on, a1, m.filter1ic1);
                m.filter1ic2 = select (on, a2, m.filter1ic2);
                m.filter2ic1 = select (on, b1, m.filter2ic1);
                m.filter2ic2 = select (on, b2, m.filter2ic2);
                m.spark = select (on, spark, m.spark);
            }

            return h;
        }

        /** The stereo image, which opens from a fifth of "width" to all of it over the riser;
    the hiss band sits a little left of centre. */
        template <typename Real>
        void widen (Real filteredL, Real filteredR, Real hiss, Real width, Real p0, Real& preLeft, Real& preRight) noexcept
        {
            const Real mid = (filteredL + filteredR) * 0.5f;
            const Real side = (filteredL - filteredR) * 0.5f * width * (0.8f * p0 + 0.2f);
            preLeft = mid + side + hiss;
            preRight = mid - side + 0.85f * hiss;
        }

        /** The tremolo's phase advance per sample at its rate in Hz. */
        template <typename Real>
        Real swirlStepFor (Real rate, Real sampleRate) noexcept
        {
            return rate / sampleRate;
        }

        /** The tremolo phase one step on, wrapped into 0..1. */
        template <typename Real>
        Real nextSwirlPhase (Real phase, Real step) noexcept
        {
            const Real phi = phase + step;
            return phi - floorOf (phi);
        }

        /** The output gain: envelope, velocity, swell and tremolo. */
        template <typename Real>
        Real outputAmp (Real p0, Real level, Real phase, Real velocityGain, Real swell, Real swirl) noexcept
        {
            return level * velocityGain * swellGain (p0, swell) * tremoloGain (swirl, phase);
        }

        /** The saturation with its make-up gain, times the output gain. */
        template <typename Real>
        Real saturate (Real x, Real drive, Real makeup, Real amp) noexcept
        {
            using std::tanh;
            return tanh (x * drive) * makeup * amp;
        }

    }   // namespace ZIROD_CHAIN_TARGET

}   // namespace riser::chain
