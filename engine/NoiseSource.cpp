#include "NoiseSource.h"

#include <cmath>

namespace riser
{

namespace
{
    constexpr float kVelvetImpulsesPerSecond = 2000.0f;
    constexpr float kVelvetLevel = 0.33f;   // the velvet RMS, whatever the density

    // a zero state would stay zero forever: it takes the golden-ratio constant instead
    uint32_t nonZero (uint32_t seed) noexcept
    {
        return seed != 0 ? seed : kSeedStep;
    }
}

void NoiseSource::reset (uint32_t seed) noexcept
{
    state = seed;
    b0 = b1 = b2 = b3 = b4 = b5 = b6 = 0.0f;
    brown = 0.0f;
    prevPink = 0.0f;
    prevWhite = 0.0f;
}

float NoiseSource::next (int32_t colour, float sampleRate) noexcept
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

        case Velvet:
        {
            // sparse impulses at a fixed rate per second: the fewer per sample, the
            // larger each one, so the power stays the same at every sample rate
            const float density = kVelvetImpulsesPerSecond / sampleRate;
            const float u = (nextWhite() + 1.0f) * 0.5f;

            if (density > u)
            {
                const float magnitude = kVelvetLevel / std::sqrt (density);
                n = w >= 0.0f ? magnitude : -magnitude;
            }

            break;
        }

        default: break;
    }

    prevPink = pink;
    prevWhite = w;
    return n;
}

NoiseSeeds noiseSeedsFor (uint32_t counter) noexcept
{
    // the three 32-bit primes of xxHash as multipliers: unrelated sequences per channel
    return { nonZero (counter * 0x9E3779B1u + 0xF1A299FAu),
             nonZero (counter * 0x85EBCA77u + 0x2BA88F5Au),
             nonZero (counter * 0xC2B2AE3Du + 0x3C95BF1Au) };
}

} // namespace riser
