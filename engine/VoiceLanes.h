#pragma once

#include <cstdint>

// The record the voice bank hands its vector code: up to eight voices' audio chains,
// one voice per lane, laid out row by row (a row holds one value for each lane).
//
// The vector code is compiled for AVX2 in a translation unit of its own, while
// everything else stays baseline x86-64. That unit must not compile any inline
// function that other units also use (the linker would keep one copy, perhaps the
// AVX2 one, for everybody): this header therefore holds plain data only, and the
// vector unit includes nothing from the engine but this header.

namespace riser::lanes
{

    constexpr int kLanes = 8;
    constexpr int kChunkSamples = 64;
    constexpr int kCoefficientGroups = kChunkSamples / 8;   // a voice updates once every eighth sample

    /** The audio coefficients a voice recomputes every eighth sample, as rows; grouped by
    the pass of the chain that uses them (tilt; resonator loop; filters). */
    enum Coefficient : int
    {
        RoughLowCoeff,
        DampCoeff,
        Feedback,
        InputGain,
        PhaseDelay,
        DcCoeff,
        FilterA1,
        FilterA2,
        FilterA3,
        FilterK,
        HissA1,
        HissA2,
        HissA3,
        HissK,
        kNumCoefficients
    };

    /** One noise generator per lane. */
    struct alignas (32) NoiseRows
    {
        uint32_t state[kLanes];
        float b0[kLanes], b1[kLanes], b2[kLanes], b3[kLanes], b4[kLanes], b5[kLanes], b6[kLanes];
        float brown[kLanes], prevPink[kLanes], prevWhite[kLanes];
    };

    /** The two integrator states of one filter per lane. */
    struct alignas (32) FilterRows
    {
        float ic1eq[kLanes], ic2eq[kLanes];
    };

    /** The coefficients of one filter per lane. */
    struct alignas (32) TuningRows
    {
        float a1[kLanes], a2[kLanes], a3[kLanes], k[kLanes];
    };

    /** One resonator channel per lane: its delay buffer, the write position, the loop's
    memories and the 20 Hz high-pass on its output (whose tuning stays as the rate set it). */
    struct alignas (32) DelayRows
    {
        float* buffer[kLanes];
        int32_t writeIndex[kLanes];
        float lowpass[kLanes];
        float dcLevel[kLanes];
        FilterRows floor1, floor2;
        TuningRows floor1Tuning, floor2Tuning;
    };

    struct alignas (32) Chunk
    {
        // What stays the same for the chunk, per lane.
        int32_t colour[kLanes];   // noise colour
        int32_t filterType[kLanes];   // riser::FilterType as its index: 0 low-pass, 1 band-pass, 2 high-pass
        float tone[kLanes], rough[kLanes], width[kLanes];
        float swell[kLanes], swirl[kLanes];
        float hissLevel[kLanes], drive[kLanes], makeup[kLanes], velocityGain[kLanes];
        float levelCoeff[kLanes];
        float sampleRate[kLanes];
        float velvetDensity[kLanes];   // the velvet noise's chance of an impulse per sample
        float velvetMagnitude[kLanes];   // and the size of one
        // What the coefficients follow besides the note (chain::CoefficientInputs).
        float startNote[kLanes], tiltCoeff[kLanes], dampScale[kLanes], loopGain[kLanes], inputGain[kLanes];
        float cutoff[kLanes], tracking[kLanes], filterDamping[kLanes];
        int32_t delayMask[kLanes];   // delay buffer size - 1
        float delaySize[kLanes];   // the size as a float
        float delayBound[kLanes];   // the longest delay read: mask - 2

        // The chain's memories and coefficients, read at the start of a stretch and left
        // at its end.
        NoiseRows noiseL, noiseR;
        alignas (32) uint32_t hissState[kLanes];
        alignas (32) float roughLowL[kLanes];
        alignas (32) float roughLowR[kLanes];
        DelayRows delayL, delayR;
        FilterRows filterL, filterR, hiss1, hiss2;
        alignas (32) float levelPower[kLanes];
        alignas (32) float sparkLevel[kLanes];
        alignas (32) float coefficients[kNumCoefficients][kLanes];
        alignas (32) float swirlStart[kLanes];   // the tremolo phase before the chunk

        // Per sample, from each voice's own plan.
        alignas (32) float p0[kChunkSamples][kLanes];
        alignas (32) float noteRatio[kChunkSamples][kLanes];   // 2^((note - 69) / 12)
        alignas (32) float swirlRate[kChunkSamples][kLanes];   // tremolo rate in Hz
        alignas (32) float period[kChunkSamples][kLanes];   // from the two above (periodsAvx2)
        alignas (32) float level[kChunkSamples][kLanes];
        alignas (32) float swirlStep[kChunkSamples][kLanes];   // tremolo phase advance (periodsAvx2)
        alignas (32) uint32_t updateLanes[kChunkSamples];   // bit l: lane l takes new coefficients at this sample
        alignas (32) uint32_t updatingLanes[kCoefficientGroups];   // the same for a group of eight samples
        alignas (32) float updateNote[kCoefficientGroups][kLanes];   // the note of each lane's update (coefficientsAvx2)
        alignas (32) float updates[kCoefficientGroups][kNumCoefficients][kLanes];   // by sample / 8

        // Between the passes of the chain: the excitation and the tone mix of each channel.
        alignas (32) float excitationL[kChunkSamples][kLanes];
        alignas (32) float excitationR[kChunkSamples][kLanes];
        alignas (32) float mixL[kChunkSamples][kLanes];
        alignas (32) float mixR[kChunkSamples][kLanes];

        // Results: the chain before the output gain, then the voices' samples.
        alignas (32) float preLeft[kChunkSamples][kLanes];
        alignas (32) float preRight[kChunkSamples][kLanes];
        alignas (32) float left[kChunkSamples][kLanes];
        alignas (32) float right[kChunkSamples][kLanes];
        alignas (32) float swirlPhase[kChunkSamples][kLanes];   // the tremolo phase after each sample
    };

    /** The resonator periods and tremolo steps of samples 0..numSamples-1 of all lanes,
    from their note ratios and tremolo rates, as Voice::finishPlan() works them out.
    Needs AVX2. */
    void periodsAvx2 (Chunk&, int numSamples) noexcept;

    /** Lays eight columns out as rows: rows[i][l] = columns[l][i] for i below numSamples
    rounded up to a multiple of 8 (each column at least that long). Needs AVX2. */
    void transposeAvx2 (const float* const* columns, float (*rows)[kLanes], int numSamples) noexcept;

    /** And back: columns[l][i] = rows[i][l]. */
    void transposeAvx2 (const float (*rows)[kLanes], float* const* columns, int numSamples) noexcept;

    /** The coefficient updates of groups 0..numGroups-1 from their notes, in the lanes that
    update in each group, as Voice::planCoefficients() works them out. Needs AVX2. */
    void coefficientsAvx2 (Chunk&, int numGroups) noexcept;

    /** The audio chain of samples from..to-1 of every lane in liveLanes (bit l: lane l),
    up to preLeft and preRight; every lane in the set renders all of these samples.
    Lanes outside the set compute nonsense but keep their memories and touch no delay
    buffer: they hold voices that are not rendering. Needs AVX2. */
    void mixAvx2 (Chunk&, int from, int to, uint32_t liveLanes) noexcept;

    /** Swell, tremolo, envelope and saturation of samples 0..numSamples-1 of all lanes,
    from preLeft and preRight into left and right, stepping the tremolo phase from
    swirlStart. Needs AVX2. */
    void finishAvx2 (Chunk&, int numSamples) noexcept;

}   // namespace riser::lanes
