#pragma once

#include "SampleOps.h"

#include <cstdint>

namespace riser::chain
{

    inline namespace ZIROD_CHAIN_TARGET
    {

        /** The xorshift32 step. */
        template <typename Bits>
        Bits xorshift (Bits x) noexcept
        {
            x = x ^ (x << 13);
            x = x ^ (x >> 17);
            return x ^ (x << 5);
        }

        /** A generator state as a white value in [-1, 1). */
        inline float whiteOf (uint32_t state) noexcept
        {
            return (float) (int32_t) state * 4.656613e-10f;
        }

        /** Which colour the noise plays, as one truth per colour (a colour outside 0..6 is none
    of them and silent), and the velvet noise's impulse chance per sample and size. */
        template <typename Real, typename Truth>
        struct NoiseColours
        {
            Truth white, pink, brown, blue, violet, grey, velvet;
            Real velvetDensity, velvetMagnitude;
        };

        template <typename Real, typename Int>
        auto noiseColoursFor (Int colour, Real velvetDensity, Real velvetMagnitude) noexcept
        {
            using Truth = decltype (colour == 0);
            return NoiseColours<Real, Truth> { colour == 0, colour == 1, colour == 2, colour == 3, colour == 4,
                                               colour == 5, colour == 6, velvetDensity, velvetMagnitude };
        }

        /** One noise generator: a xorshift32 random source and the filter memories that turn
    its white noise into seven colours of roughly equal loudness. */
        template <typename Real, typename Bits>
        struct ColouredNoise
        {
            Bits state;   // never 0: a zero state would stay zero forever
            Real b0, b1, b2, b3, b4, b5, b6;
            Real brown, prevPink, prevWhite;

            /** Advances the generator once: a white value in [-1, 1). */
            Real nextWhite() noexcept
            {
                state = xorshift (state);
                return whiteOf (state);
            }

            /** One sample of the colour. All memories run whatever the colour, so a colour
        change switches without a transient. */
            template <typename Truth>
            Real next (const NoiseColours<Real, Truth>& c) noexcept
            {
                const Real w = nextWhite();

                // Paul Kellet's refined pink filter; b6 joins the sum with last sample's value
                b0 = 0.99886f * b0 + 0.0555179f * w;
                b1 = 0.99332f * b1 + 0.0750759f * w;
                b2 = 0.969f * b2 + 0.153852f * w;
                b3 = 0.8665f * b3 + 0.3104856f * w;
                b4 = 0.55f * b4 + 0.5329522f * w;
                b5 = -0.7616f * b5 - 0.016898f * w;
                const Real pink = (b0 + b1 + b2 + b3 + b4 + b5 + b6 + 0.5362f * w) * 0.11f;
                b6 = 0.115926f * w;

                // a leaky integrator, so brown noise cannot wander off
                brown = (brown + 0.02f * w) / 1.02f;

                Real n = 0.0f;
                n = select (c.white, 0.57f * w, n);
                n = select (c.pink, 1.6f * pink, n);
                n = select (c.brown, 5.6f * brown, n);
                n = select (c.blue, 2.9f * (pink - prevPink), n);
                n = select (c.violet, 0.4f * (w - prevWhite), n);
                n = select (c.grey, 0.22f * (w - prevWhite) + (3.6f * brown + 0.55f * pink), n);

                if (anyOf (c.velvet))
                {
                    // sparse impulses at a fixed rate per second, from a second random number
                    // that only the velvet noise draws
                    const Bits drawn = xorshift (state);
                    state = select (c.velvet, drawn, state);

                    const Real u = (whiteOf (drawn) + 1.0f) * 0.5f;
                    const Real impulse = select (w >= 0.0f, c.velvetMagnitude, -c.velvetMagnitude);
                    n = select (c.velvet, select (c.velvetDensity > u, impulse, Real (0.0f)), n);
                }

                prevPink = pink;
                prevWhite = w;
                return n;
            }
        };

    }   // namespace ZIROD_CHAIN_TARGET

}   // namespace riser::chain
