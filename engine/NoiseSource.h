#pragma once

#include <cstdint>

namespace riser
{

/** One noise generator: a xorshift32 random source and the filter memories that turn
    its white noise into seven colours of roughly equal loudness. */
struct NoiseSource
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

    uint32_t state = 1;   // never 0: a zero state would stay zero forever
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, b3 = 0.0f, b4 = 0.0f, b5 = 0.0f, b6 = 0.0f;
    float brown = 0.0f;
    float prevPink = 0.0f;
    float prevWhite = 0.0f;

    /** Starts a fresh sequence from a nonzero seed and clears every memory. */
    void reset (uint32_t seed) noexcept;

    /** Advances the generator once: a white value in [-1, 1). */
    float nextWhite() noexcept
    {
        uint32_t x = state;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        state = x;
        return (float) (int32_t) x * 4.656613e-10f;
    }

    /** One sample of the given colour. All memories run whatever the colour, so a
        colour change switches without a transient; a colour outside 0..6 is silent. */
    float next (int32_t colour, float sampleRate) noexcept;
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

} // namespace riser
