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

    float NoiseSource::velvetDensity (float sampleRate) noexcept
    {
        return kVelvetImpulsesPerSecond / sampleRate;
    }

    float NoiseSource::velvetMagnitude (float density) noexcept
    {
        return kVelvetLevel / std::sqrt (density);
    }

    NoiseSource::Colours NoiseSource::coloursFor (int32_t colour, float sampleRate) noexcept
    {
        // the velvet noise's square root only where it plays
        const float density = colour == Velvet ? velvetDensity (sampleRate) : 0.0f;
        const float magnitude = colour == Velvet ? velvetMagnitude (density) : 0.0f;
        return chain::noiseColoursFor (colour, density, magnitude);
    }

    NoiseSeeds noiseSeedsFor (uint32_t counter) noexcept
    {
        // the three 32-bit primes of xxHash as multipliers: unrelated sequences per channel
        return { nonZero (counter * 0x9E3779B1u + 0xF1A299FAu),
                 nonZero (counter * 0x85EBCA77u + 0x2BA88F5Au),
                 nonZero (counter * 0xC2B2AE3Du + 0x3C95BF1Au) };
    }

}   // namespace riser
