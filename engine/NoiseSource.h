#pragma once

#include "ColouredNoise.h"

#include <cstdint>

namespace riser
{

    /** One noise generator: a xorshift32 random source and the filter memories that turn
    its white noise into seven colours of roughly equal loudness (the formulas are the
    voice chain's, ColouredNoise.h, which the voice bank's lanes run too). */
    struct NoiseSource : chain::ColouredNoise<float, uint32_t>
    {
        enum Colour : int32_t
        {
            White = 0,
            Pink = 1,
            Brown = 2,
            Blue = 3,
            Violet = 4,
            Grey = 5,
            Velvet = 6
        };

        using Colours = chain::NoiseColours<float, bool>;

        NoiseSource() noexcept { reset (1); }

        /** Starts a fresh sequence from a nonzero seed and clears every memory. */
        void reset (uint32_t seed) noexcept;

        /** What next() takes for a colour at a rate: a colour outside 0..6 is silent. */
        static Colours coloursFor (int32_t colour, float sampleRate) noexcept;

        using chain::ColouredNoise<float, uint32_t>::next;

        /** One sample of the given colour. All memories run whatever the colour, so a
        colour change switches without a transient. */
        float next (int32_t colour, float sampleRate) noexcept
        {
            return next (coloursFor (colour, sampleRate));
        }

        /** The velvet noise's chance of an impulse per sample, and the size of one: the
        fewer impulses per sample, the larger each one, so the power stays the same at
        every sample rate. */
        static float velvetDensity (float sampleRate) noexcept;
        static float velvetMagnitude (float density) noexcept;
    };

    /** The three seeds a voice's generators start from at a note. */
    struct NoiseSeeds
    {
        uint32_t left, right, hiss;
    };

    /** The per-note step of a voice's seed counter: the 32-bit golden-ratio constant. */
    constexpr uint32_t kSeedStep = 0x9E3779B9u;

    /** Seeds for a seed counter value: three mutually different sequences, never 0. */
    NoiseSeeds noiseSeedsFor (uint32_t counter) noexcept;

}   // namespace riser
