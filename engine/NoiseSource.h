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
    float next (int32_t colour, float sampleRate) noexcept
    {
        const float w = nextWhite();

        // Paul Kellet's refined pink filter; b6 joins the sum with last sample's value
        b0 = 0.99886f * b0 + 0.0555179f * w;
        b1 = 0.99332f * b1 + 0.0750759f * w;
        b2 = 0.969f * b2 + 0.153852f * w;
        b3 = 0.8665f * b3 + 0.3104856f * w;
        b4 = 0.55f * b4 + 0.5329522f * w;
        b5 = -0.7616f * b5 - 0.016898f * w;
        const float pink = (b0 + b1 + b2 + b3 + b4 + b5 + b6 + 0.5362f * w) * 0.11f;
        b6 = 0.115926f * w;

        // a leaky integrator, so brown noise cannot wander off
        brown = (brown + 0.02f * w) / 1.02f;

        float n = 0.0f;

        switch (colour)
        {
            case White:   n = 0.57f * w; break;
            case Pink:    n = 1.6f * pink; break;
            case Brown:   n = 5.6f * brown; break;
            case Blue:    n = 2.9f * (pink - prevPink); break;
            case Violet:  n = 0.4f * (w - prevWhite); break;
            case Grey:    n = 0.22f * (w - prevWhite) + (3.6f * brown + 0.55f * pink); break;
            case Velvet:  n = velvet (w, sampleRate); break;
            default:      break;
        }

        prevPink = pink;
        prevWhite = w;
        return n;
    }

    /** The velvet noise's chance of an impulse per sample, and the size of one. */
    static float velvetDensity (float sampleRate) noexcept;
    static float velvetMagnitude (float density) noexcept;

private:
    /** Sparse impulses at a fixed rate per second: the fewer per sample, the larger
        each one, so the power stays the same at every sample rate. Draws a second
        random number. */
    float velvet (float w, float sampleRate) noexcept;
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
