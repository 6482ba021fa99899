// The sound of a riser voice: the coefficients and the per-sample chain from noise
// through resonator, normaliser, filter and hiss band to swell, swirl, width and
// saturation.

#include "Voice.h"

#include <algorithm>
#include <cmath>

namespace riser
{

namespace
{
    constexpr float kTwoPi = 6.2831855f;
    constexpr float kLowestResonance = 20.0f;      // Hz
    constexpr float kHighestFrequencyRatio = 0.45f; // of the rate
    constexpr float kTiltHz = 700.0f;              // the noise tilt's corner at rough 0
    constexpr float kHissDamping = 1.3333334f;     // Q = 0.75
    constexpr float kLowestHissHz = 2500.0f;
    constexpr float kSwirlHz = 1.5f;               // the tremolo rate at the start

    float noteFrequency (float note) noexcept
    {
        return 440.0f * std::exp2 ((note - 69.0f) / 12.0f);
    }

    // the resonator stays between 20 Hz and 0.45 times the rate
    float resonatorFrequency (float f, float sampleRate) noexcept
    {
        return f < kLowestResonance ? kLowestResonance
                                    : std::min (kHighestFrequencyRatio * sampleRate, f);
    }
}

void Voice::updateCoefficients() noexcept
{
    const float note = currentNote();
    const float sr = sampleRate;
    const float rough = params.rough;

    const float d = (note - (float) startNote) / 12.0f;   // the sweep so far, in octaves

    // the noise tilt: a one-pole low-pass whose corner rises with rough
    const float fTilt = std::min (kHighestFrequencyRatio * sr, kTiltHz * std::exp2 (5.0f * rough));
    roughLowCoeff = 1.0f - std::exp (-kTwoPi * fTilt / sr);

    const float f = noteFrequency (note);
    const float fRes = resonatorFrequency (f, sr);

    // the loop low-pass darkens the ring; rough opens it
    const float fDamp = std::min (kHighestFrequencyRatio * sr, (22.0f * (rough * rough) + 2.5f) * fRes);
    dampCoeff = 1.0f - std::exp (-kTwoPi * fDamp / sr);

    // the loop low-pass's phase delay is subtracted so the resonator stays in tune
    const float w = kTwoPi * fRes / sr;
    const float a = 1.0f - dampCoeff;
    const float cosW = std::cos (w);
    phaseDelay = std::atan2 (a * std::sin (w), 1.0f - a * cosW) / w;

    // feedback so that the loop gain at the note is fb, with the input power-normalised
    const float m = dampCoeff / std::sqrt (a * a - 2.0f * a * cosW + 1.0f);
    const float fb = 0.995f * std::pow (params.tone, 0.3f);
    feedback = std::min (0.9985f, fb / std::max (0.05f, m));
    inputGain = std::sqrt (1.0f - fb * fb);

    // the main filter follows the sweep by "tracking" octaves per octave
    const float fc = params.cutoff * std::exp2 (params.tracking * d);
    const float k = 1.0f / (14.0f * (params.resonance * params.resonance) + 0.6f);
    filterL.setCutoff (fc, k, sr);
    filterR.a1 = filterL.a1;
    filterR.a2 = filterL.a2;
    filterR.a3 = filterL.a3;
    filterR.k = filterL.k;

    // the hiss band sits two octaves above the note, never below 2.5 kHz
    const float fh = std::max (4.0f * f, kLowestHissHz);
    hissFilter1.setCutoff (fh, kHissDamping, sr);
    hissFilter2.a1 = hissFilter1.a1;
    hissFilter2.a2 = hissFilter1.a2;
    hissFilter2.a3 = hissFilter1.a3;
    hissFilter2.k = hissFilter1.k;
}

float Voice::processChannel (NoiseSource& noise, float& roughLow, DelayLine& delay, float period) noexcept
{
    const float rough = params.rough;
    const float n = noise.next (params.noise, sampleRate);

    // tilt: the low-passed noise, with rough² of the rest on top
    roughLow = roughLow + (n - roughLow) * roughLowCoeff;
    const float e = (n - roughLow) * rough * rough + roughLow;

    const float length = period - phaseDelay;
    const float bound = (float) delay.mask - 2.0f;
    const float delaySamples = length < 2.0f ? 2.0f : std::min (bound, length);

    const float s = delay.read (delaySamples);
    delay.lowpass = (s - delay.lowpass) * dampCoeff + delay.lowpass;
    const float y = delay.lowpass * feedback + inputGain * e;
    delay.write (y);

    return e + params.tone * (y - e);
}

float Voice::hissSample (float rough) noexcept
{
    // two high-passes in a row: 24 dB per octave below the hiss band
    const float w = noiseHiss.nextWhite();
    const float hp = hissFilter2.process (hissFilter1.process (w).high).high;

    // random sparks: 5 % of the samples trigger, smoothed into short swells
    const float q = noiseHiss.nextWhite() > 0.9f ? 1.0f : 0.0f;
    sparkLevel = (q - sparkLevel) * 0.2f + sparkLevel;

    return (1.6f * rough * sparkLevel + 1.0f) * (std::pow (rough, 1.4f) * hp * 0.9f);
}

void Voice::nextSample (float& left, float& right) noexcept
{
    if (envState == Idle)
    {
        left = 0.0f;
        right = 0.0f;
        return;
    }

    const float p0 = progress;   // swell, swirl and width follow the progress at the sample's start
    const float sr = sampleRate;

    // the delay length follows the note every sample, so the pitch glides without steps
    const float period = sr / resonatorFrequency (noteFrequency (currentNote()), sr);

    const auto counter = (uint32_t) sampleCounter;
    sampleCounter = (int32_t) (counter + 1u);

    if ((counter & 7u) == 0)
        updateCoefficients();

    const float mL = processChannel (noiseL, roughLowL, delayL, period);
    const float mR = processChannel (noiseR, roughLowR, delayR, period);

    // the level normaliser keeps the mix near 0.3 RMS whatever tone and colour do
    levelPower = ((mL * mL + mR * mR) * 0.5f - levelPower) * levelCoeff + levelPower;
    const float gain = std::min (0.3f / std::sqrt (levelPower + 1e-9f), 24.0f);

    const auto outL = filterL.process (gain * mL);
    const auto outR = filterR.process (gain * mR);
    float fl = 0.0f, fr = 0.0f;

    switch (params.filter)
    {
        case 0:  fl = outL.low;  fr = outR.low;  break;
        case 1:  fl = 1.8f * filterL.k * outL.band;  fr = 1.8f * filterR.k * outR.band;  break;
        case 2:  fl = outL.high; fr = outR.high; break;
        default: break;
    }

    const float rough = params.rough;
    const float h = rough > 0.001f ? hissSample (rough) : 0.0f;

    // the stereo image opens from a fifth of "width" to all of it
    const float mid = (fl + fr) * 0.5f;
    const float side = (fl - fr) * 0.5f * params.width * (0.8f * p0 + 0.2f);

    stepEnvelope();

    const float swell = params.swell;
    const float sw = std::pow (p0, 1.6f) * swell + (1.0f - swell);

    // the tremolo speeds up from 1.5 Hz to about 34 Hz over the riser
    const float phi = swirlPhase + kSwirlHz * std::exp2 (4.5f * p0) / sr;
    swirlPhase = phi - std::floor (phi);
    const float trem = params.swirl * -0.5f * (1.0f - std::cos (kTwoPi * swirlPhase)) + 1.0f;

    const float amp = envLevel * velocityGain * sw * trem;

    const float drive = 2.5f * rough + 1.0f;
    const float makeup = 1.0f / (0.4f * drive + 0.6f);

    // the hiss band sits a little left of centre
    left = std::tanh ((mid + side + h) * drive) * makeup * amp;
    right = std::tanh ((mid - side + 0.85f * h) * drive) * makeup * amp;

    stepProgress();
}

} // namespace riser
