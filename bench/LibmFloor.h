#pragma once

#include <cstdint>
#include <vector>

/** What the voice-by-voice path cannot go below: the standard single-precision maths
    calls one voice makes per sample, and nothing else. It calls the same functions of the
    system's maths library, as often per voice-sample as a voice rendering by itself
    does, on arguments from the range a riser gives them; the instrument's cost per
    voice-sample is measured against it.

    Per sample (Voice::render): the curve's powf, the note's exp2f, the swirl rate's exp2f,
    the swell's powf, the tremolo's cosf and the saturation's tanhf on each channel. Every
    eighth sample the coefficients (Voice::coefficientsAt, Svf::tuningFor): exp2f for the
    note and for the filter's tracking, two expf, one sincosf (the compiler joins the sin
    and cos of one angle), one sinf, two atan2f and two tanf. Once per chunk of 64
    samples, as the voice bank hands a voice its work (Voice::blockValues): exp2f twice,
    expf once and powf twice. The square roots compile to an instruction and are left
    out, and so are the processor's own calls (the output stage's tanhf on each channel),
    which are not the voice's. Counted with uprobes on the maths library while
    zirod-render played one voice by itself. */
class LibmFloor
{
public:
    static constexpr int kChunkSamples = 64;

    LibmFloor();

    /** The calls of `voiceSamples` voice-samples, in chunks of kChunkSamples per voice;
        returns a sum of their results, so that none is left out. */
    float run (int64_t voiceSamples) noexcept;

    /** How many calls the floor makes per voice-sample. */
    static double callsPerVoiceSample() noexcept;

private:
    static constexpr int kTableSize = 4096;   // samples of arguments, a power of two

    struct SampleArguments
    {
        float progress, curveExponent, noteOctaves, swirlOctaves, tremoloAngle, left, right;
    };

    struct CoefficientArguments
    {
        float noteOctaves, dampExponent, blockerExponent, angle, trackingOctaves, mainTan, hissTan;
    };

    std::vector<SampleArguments> samples;
    std::vector<CoefficientArguments> updates;
    int64_t position = 0;
};
