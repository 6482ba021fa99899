// The voice bank's vector code: the audio chains of up to eight voices side by side,
// one voice per AVX2 lane. Every operation is the scalar chain's operation in the
// scalar chain's order, in single precision without contraction, so that each lane's
// memories come out bit for bit as the voice's own render() leaves them. Only the
// output stage, where nothing feeds back, uses vector forms of the standard functions.
//
// Compiled with -mavx2 -mfma and run only where the processor has both. This unit
// includes nothing of the engine but the plain record of VoiceLanes.h, and keeps its
// helpers in an unnamed namespace, so that no AVX2 copy of a shared inline function
// can end up in the baseline code.

#include "VoiceLanes.h"

#include <immintrin.h>

// glibc's vector maths library (libmvec): the eight-lane AVX2 forms of tanhf, powf and
// cosf, under the names of the x86-64 vector function ABI.
extern "C"
{
    __m256 _ZGVdN8v_tanhf (__m256);
    __m256 _ZGVdN8vv_powf (__m256, __m256);
    __m256 _ZGVdN8v_cosf (__m256);
}

namespace riser::lanes
{

namespace
{
    using V = __m256;    // eight floats; + - * / are the lane-wise IEEE operations
    using I = __m256i;   // eight 32-bit integers

    constexpr float kTwoPi = 6.2831855f;

    inline V load (const float* p) noexcept              { return _mm256_load_ps (p); }
    inline void store (float* p, V v) noexcept           { _mm256_store_ps (p, v); }
    inline I loadInt (const void* p) noexcept            { return _mm256_load_si256 (static_cast<const I*> (p)); }
    inline void storeInt (void* p, I v) noexcept         { _mm256_store_si256 (static_cast<I*> (p), v); }
    inline V all (float x) noexcept                      { return _mm256_set1_ps (x); }
    inline I allInt (int32_t x) noexcept                 { return _mm256_set1_epi32 (x); }

    // the comparisons are C's: false where a NaN takes part
    inline V less (V a, V b) noexcept                    { return _mm256_cmp_ps (a, b, _CMP_LT_OQ); }
    inline V greater (V a, V b) noexcept                 { return _mm256_cmp_ps (a, b, _CMP_GT_OQ); }
    inline V greaterOrEqual (V a, V b) noexcept          { return _mm256_cmp_ps (a, b, _CMP_GE_OQ); }
    inline V equalInt (I a, int32_t b) noexcept          { return _mm256_castsi256_ps (_mm256_cmpeq_epi32 (a, allInt (b))); }

    inline V select (V mask, V ifTrue, V ifFalse) noexcept   { return _mm256_blendv_ps (ifFalse, ifTrue, mask); }

    inline I selectInt (V mask, I ifTrue, I ifFalse) noexcept
    {
        return _mm256_castps_si256 (_mm256_blendv_ps (_mm256_castsi256_ps (ifFalse), _mm256_castsi256_ps (ifTrue), mask));
    }

    // std::min (a, b) is b < a ? b : a, which is minps with the operands swapped
    inline V minOf (V a, V b) noexcept                   { return _mm256_min_ps (b, a); }

    inline bool any (V mask) noexcept                    { return _mm256_movemask_ps (mask) != 0; }

    /** All bits set in the lanes whose bit is set in laneBits. */
    inline V laneMask (uint32_t laneBits) noexcept
    {
        const I bit = _mm256_setr_epi32 (1, 2, 4, 8, 16, 32, 64, 128);
        const I set = _mm256_and_si256 (allInt ((int32_t) laneBits), bit);
        return _mm256_castsi256_ps (_mm256_cmpeq_epi32 (set, bit));
    }

    /** The float of magnitude below 2^31 rounded down, as floorOf() computes it. */
    inline V floorOf (V x) noexcept
    {
        const V truncated = _mm256_cvtepi32_ps (_mm256_cvttps_epi32 (x));
        return select (greater (truncated, x), truncated - all (1.0f), truncated);
    }

    //==============================================================================
    // Noise

    inline I xorshift (I x) noexcept
    {
        x = _mm256_xor_si256 (x, _mm256_slli_epi32 (x, 13));
        x = _mm256_xor_si256 (x, _mm256_srli_epi32 (x, 17));
        return _mm256_xor_si256 (x, _mm256_slli_epi32 (x, 5));
    }

    inline V whiteOf (I state) noexcept
    {
        return _mm256_cvtepi32_ps (state) * all (4.656613e-10f);
    }

    struct Noise
    {
        I state;
        V b0, b1, b2, b3, b4, b5, b6, brown, prevPink, prevWhite;
    };

    Noise loadNoise (const NoiseRows& r) noexcept
    {
        return { loadInt (r.state), load (r.b0), load (r.b1), load (r.b2), load (r.b3), load (r.b4),
                 load (r.b5), load (r.b6), load (r.brown), load (r.prevPink), load (r.prevWhite) };
    }

    void storeNoise (NoiseRows& r, const Noise& n) noexcept
    {
        storeInt (r.state, n.state);
        store (r.b0, n.b0);
        store (r.b1, n.b1);
        store (r.b2, n.b2);
        store (r.b3, n.b3);
        store (r.b4, n.b4);
        store (r.b5, n.b5);
        store (r.b6, n.b6);
        store (r.brown, n.brown);
        store (r.prevPink, n.prevPink);
        store (r.prevWhite, n.prevWhite);
    }

    /** Which lane plays which colour; a colour outside 0..6 is in no mask and silent. */
    struct Colours
    {
        V white, pink, brown, blue, violet, grey, velvet;
        bool anyVelvet;
        V velvetDensity, velvetMagnitude;
    };

    inline V nextNoise (Noise& s, const Colours& c) noexcept
    {
        s.state = xorshift (s.state);
        const V w = whiteOf (s.state);

        s.b0 = all (0.99886f) * s.b0 + all (0.0555179f) * w;
        s.b1 = all (0.99332f) * s.b1 + all (0.0750759f) * w;
        s.b2 = all (0.969f) * s.b2 + all (0.153852f) * w;
        s.b3 = all (0.8665f) * s.b3 + all (0.3104856f) * w;
        s.b4 = all (0.55f) * s.b4 + all (0.5329522f) * w;
        s.b5 = all (-0.7616f) * s.b5 - all (0.016898f) * w;
        const V pink = (s.b0 + s.b1 + s.b2 + s.b3 + s.b4 + s.b5 + s.b6 + all (0.5362f) * w) * all (0.11f);
        s.b6 = all (0.115926f) * w;

        s.brown = (s.brown + all (0.02f) * w) / all (1.02f);

        V n = _mm256_setzero_ps();
        n = select (c.white, all (0.57f) * w, n);
        n = select (c.pink, all (1.6f) * pink, n);
        n = select (c.brown, all (5.6f) * s.brown, n);
        n = select (c.blue, all (2.9f) * (pink - s.prevPink), n);
        n = select (c.violet, all (0.4f) * (w - s.prevWhite), n);
        n = select (c.grey, all (0.22f) * (w - s.prevWhite) + (all (3.6f) * s.brown + all (0.55f) * pink), n);

        if (c.anyVelvet)
        {
            // only the velvet lanes draw their second random number
            const I drawn = xorshift (s.state);
            s.state = selectInt (c.velvet, drawn, s.state);

            const V u = (whiteOf (drawn) + all (1.0f)) * all (0.5f);
            const V impulse = select (greaterOrEqual (w, _mm256_setzero_ps()), c.velvetMagnitude, -c.velvetMagnitude);
            const V velvet = select (greater (c.velvetDensity, u), impulse, _mm256_setzero_ps());
            n = select (c.velvet, velvet, n);
        }

        s.prevPink = pink;
        s.prevWhite = w;
        return n;
    }

    //==============================================================================
    // Filters

    struct Svf
    {
        V ic1eq, ic2eq;
    };

    struct SvfOutputs
    {
        V low, band, high;
    };

    struct SvfTuning
    {
        V a1, a2, a3, k;
    };

    inline SvfOutputs step (Svf& f, V x, const SvfTuning& t) noexcept
    {
        const V d = x - f.ic2eq;
        const V band = t.a1 * f.ic1eq + t.a2 * d;
        const V low = f.ic2eq + t.a2 * f.ic1eq + t.a3 * d;
        f.ic1eq = all (2.0f) * band - f.ic1eq;
        f.ic2eq = all (2.0f) * low - f.ic2eq;
        return { low, band, x - t.k * band - low };
    }

    Svf loadFilter (const FilterRows& r) noexcept          { return { load (r.ic1eq), load (r.ic2eq) }; }
    SvfTuning loadTuning (const TuningRows& r) noexcept    { return { load (r.a1), load (r.a2), load (r.a3), load (r.k) }; }

    void storeFilter (FilterRows& r, const Svf& f) noexcept
    {
        store (r.ic1eq, f.ic1eq);
        store (r.ic2eq, f.ic2eq);
    }

    //==============================================================================
    // The chain runs in three passes over a stretch of samples, each with short
    // recurrences, so that the processor overlaps neighbouring samples: noise and tilt,
    // then the resonators, then normaliser, filters, hiss band and width.

    /** The coefficients first..last-1 of the lanes whose voice recomputed them for sample i. */
    inline void takeUpdates (V* coeff, const Chunk& c, int i, uint32_t live, int first, int last) noexcept
    {
        if (const uint32_t updating = c.updateLanes[i] & live)
        {
            const V mask = laneMask (updating);
            const auto& update = c.updates[i / 8];

            for (int k = first; k < last; ++k)
                coeff[k] = select (mask, load (update[k]), coeff[k]);
        }
    }

    void loadCoefficients (V* coeff, const Chunk& c, int first, int last) noexcept
    {
        for (int k = first; k < last; ++k)
            coeff[k] = load (c.coefficients[k]);
    }

    void storeCoefficients (Chunk& c, const V* coeff, int first, int last) noexcept
    {
        for (int k = first; k < last; ++k)
            store (c.coefficients[k], coeff[k]);
    }

    Colours coloursOf (const Chunk& c) noexcept
    {
        const I colour = loadInt (c.colour);
        Colours colours;
        colours.white = equalInt (colour, 0);
        colours.pink = equalInt (colour, 1);
        colours.brown = equalInt (colour, 2);
        colours.blue = equalInt (colour, 3);
        colours.violet = equalInt (colour, 4);
        colours.grey = equalInt (colour, 5);
        colours.velvet = equalInt (colour, 6);
        colours.anyVelvet = any (colours.velvet);
        colours.velvetDensity = load (c.velvetDensity);
        colours.velvetMagnitude = load (c.velvetMagnitude);
        return colours;
    }

    /** Noise and tilt of both channels: the excitation. */
    void excite (Chunk& c, int from, int to, uint32_t live) noexcept
    {
        const Colours colours = coloursOf (c);
        const V rough = load (c.rough);
        Noise left = loadNoise (c.noiseL), right = loadNoise (c.noiseR);
        V lowL = load (c.roughLowL), lowR = load (c.roughLowR);
        V coeff[kNumCoefficients];
        loadCoefficients (coeff, c, RoughLowCoeff, RoughLowCoeff + 1);

        for (int i = from; i < to; ++i)
        {
            takeUpdates (coeff, c, i, live, RoughLowCoeff, RoughLowCoeff + 1);

            // tilt: the low-passed noise, with rough² of the rest on top
            const V nL = nextNoise (left, colours);
            lowL = lowL + (nL - lowL) * coeff[RoughLowCoeff];
            store (c.excitationL[i], (nL - lowL) * rough * rough + lowL);

            const V nR = nextNoise (right, colours);
            lowR = lowR + (nR - lowR) * coeff[RoughLowCoeff];
            store (c.excitationR[i], (nR - lowR) * rough * rough + lowR);
        }

        storeNoise (c.noiseL, left);
        storeNoise (c.noiseR, right);
        store (c.roughLowL, lowL);
        store (c.roughLowR, lowR);
        storeCoefficients (c, coeff, RoughLowCoeff, RoughLowCoeff + 1);
    }

    /** Scratch for the lanes' delay writes and for reads that wrap: live lanes fill it,
        the others keep what they held. */
    struct alignas (32) Taps
    {
        int32_t index0[kLanes], index1[kLanes], write[kLanes];
        float s0[kLanes], s1[kLanes], y[kLanes];
    };

    /** The byte addresses of eight pointers, as two vectors of four 64-bit integers. */
    inline void addressesOf (float* const* pointers, I& low, I& high) noexcept
    {
        low = _mm256_loadu_si256 (reinterpret_cast<const I*> (pointers));
        high = _mm256_loadu_si256 (reinterpret_cast<const I*> (pointers + 4));
    }

    /** The lanes whose bit is set, as two vectors of four 64-bit masks. */
    inline void wideMasksOf (uint32_t laneBits, I& low, I& high) noexcept
    {
        const I bits = _mm256_set1_epi64x ((long long) laneBits);
        const I lowBits = _mm256_setr_epi64x (1, 2, 4, 8);
        const I highBits = _mm256_setr_epi64x (16, 32, 64, 128);
        low = _mm256_cmpeq_epi64 (_mm256_and_si256 (bits, lowBits), lowBits);
        high = _mm256_cmpeq_epi64 (_mm256_and_si256 (bits, highBits), highBits);
    }

    /** Reads buffer[index] and buffer[index + 1] of every live lane at once: the two
        floats of a pair are neighbours in memory, so one 64-bit gather per lane reads
        both. The index must not be the buffer's last slot. */
    inline void readPairs (I bufferLow, I bufferHigh, I liveLow, I liveHigh, I index, V& s0, V& s1) noexcept
    {
        const I offsetLow = _mm256_slli_epi64 (_mm256_cvtepi32_epi64 (_mm256_castsi256_si128 (index)), 2);
        const I offsetHigh = _mm256_slli_epi64 (_mm256_cvtepi32_epi64 (_mm256_extracti128_si256 (index, 1)), 2);

        // the addresses are absolute: the gathers count from address 0
        const auto* origin = static_cast<const long long*> (nullptr);
        const V low = _mm256_castsi256_ps (_mm256_mask_i64gather_epi64 (_mm256_setzero_si256(), origin,
                                                                         _mm256_add_epi64 (bufferLow, offsetLow), liveLow, 1));
        const V high = _mm256_castsi256_ps (_mm256_mask_i64gather_epi64 (_mm256_setzero_si256(), origin,
                                                                          _mm256_add_epi64 (bufferHigh, offsetHigh), liveHigh, 1));

        // low holds s0 and s1 of lanes 0..3 in turn, high those of lanes 4..7
        const V evens = _mm256_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0));
        const V odds = _mm256_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1));
        s0 = _mm256_castpd_ps (_mm256_permute4x64_pd (_mm256_castps_pd (evens), _MM_SHUFFLE (3, 1, 2, 0)));
        s1 = _mm256_castpd_ps (_mm256_permute4x64_pd (_mm256_castps_pd (odds), _MM_SHUFFLE (3, 1, 2, 0)));
    }

    /** One channel's resonator and tone mix over the stretch. coeff holds the loop's
        coefficients at the stretch's start and is left with those at its end. */
    void resonate (const Chunk& c, DelayRows& rows, const float (*excitation)[kLanes], float (*mix)[kLanes],
                   V* coeff, int from, int to, uint32_t live) noexcept
    {
        const V tone = load (c.tone);
        const V size = load (c.delaySize);
        const V bound = load (c.delayBound);
        const I mask = loadInt (c.delayMask);
        I bufferLow, bufferHigh, liveLow, liveHigh;
        addressesOf (rows.buffer, bufferLow, bufferHigh);
        wideMasksOf (live, liveLow, liveHigh);

        I writeIndex = loadInt (rows.writeIndex);
        V lowpass = load (rows.lowpass);
        V dcLevel = load (rows.dcLevel);
        Svf floor1 = loadFilter (rows.floor1), floor2 = loadFilter (rows.floor2);
        const SvfTuning floor1Tuning = loadTuning (rows.floor1Tuning);
        const SvfTuning floor2Tuning = loadTuning (rows.floor2Tuning);
        Taps taps {};

        for (int i = from; i < to; ++i)
        {
            takeUpdates (coeff, c, i, live, DampCoeff, DcCoeff + 1);

            const V e = load (excitation[i]);
            const V length = load (c.period[i]) - coeff[PhaseDelay];
            const V delay = select (less (length, all (2.0f)), all (2.0f), minOf (bound, length));

            const V r = _mm256_cvtepi32_ps (writeIndex) - delay;
            const I index = _mm256_cvttps_epi32 (r + size);   // adding the size keeps it non-negative
            const V frac = r - floorOf (r);

            const I index0 = _mm256_and_si256 (index, mask);
            const int wraps = _mm256_movemask_ps (_mm256_castsi256_ps (_mm256_cmpeq_epi32 (index0, mask))) & (int) live;
            V s0, s1;

            if (wraps == 0)
            {
                readPairs (bufferLow, bufferHigh, liveLow, liveHigh, index0, s0, s1);
            }
            else
            {
                // a lane reads the last slot and the first: one sample in a buffer's length
                storeInt (taps.index0, index0);
                storeInt (taps.index1, _mm256_and_si256 (_mm256_add_epi32 (index, allInt (1)), mask));

                for (uint32_t m = live; m != 0; m &= m - 1)
                {
                    const int l = __builtin_ctz (m);
                    taps.s0[l] = rows.buffer[l][taps.index0[l]];
                    taps.s1[l] = rows.buffer[l][taps.index1[l]];
                }

                s0 = load (taps.s0);
                s1 = load (taps.s1);
            }

            // the loop's low-pass, then its DC blocker
            const V s = (s1 - s0) * frac + s0;
            lowpass = (s - lowpass) * coeff[DampCoeff] + lowpass;
            dcLevel = (lowpass - dcLevel) * coeff[DcCoeff] + dcLevel;
            const V y = (lowpass - dcLevel) * coeff[Feedback] + coeff[InputGain] * e;

            // every lane writes a buffer of its own: AVX2 has no scatter
            store (taps.y, y);
            storeInt (taps.write, writeIndex);

            for (uint32_t m = live; m != 0; m &= m - 1)
            {
                const int l = __builtin_ctz (m);
                rows.buffer[l][taps.write[l]] = taps.y[l];
            }

            writeIndex = _mm256_and_si256 (_mm256_add_epi32 (writeIndex, allInt (1)), mask);

            // the ring leaves the resonator above 20 Hz only
            const V ring = step (floor2, step (floor1, y, floor1Tuning).high, floor2Tuning).high;
            store (mix[i], e + tone * (ring - e));
        }

        storeInt (rows.writeIndex, writeIndex);
        store (rows.lowpass, lowpass);
        store (rows.dcLevel, dcLevel);
        storeFilter (rows.floor1, floor1);
        storeFilter (rows.floor2, floor2);
    }

    /** The level normaliser, the main filter, the hiss band and the width. */
    void shape (Chunk& c, int from, int to, uint32_t live) noexcept
    {
        const I filterType = loadInt (c.filterType);
        const V lowPass = equalInt (filterType, 0);
        const V bandPass = equalInt (filterType, 1);
        const V highPass = equalInt (filterType, 2);

        const V rough = load (c.rough);
        const V width = load (c.width);
        const V hissLevel = load (c.hissLevel);
        const V levelCoeff = load (c.levelCoeff);
        const V hissOn = greater (rough, all (0.001f));
        const bool anyHiss = (_mm256_movemask_ps (hissOn) & (int) live) != 0;

        Svf filterL = loadFilter (c.filterL), filterR = loadFilter (c.filterR);
        Svf hiss1 = loadFilter (c.hiss1), hiss2 = loadFilter (c.hiss2);
        I hissState = loadInt (c.hissState);
        V levelPower = load (c.levelPower);
        V sparkLevel = load (c.sparkLevel);
        V coeff[kNumCoefficients];
        loadCoefficients (coeff, c, FilterA1, kNumCoefficients);

        for (int i = from; i < to; ++i)
        {
            takeUpdates (coeff, c, i, live, FilterA1, kNumCoefficients);

            const V mL = load (c.mixL[i]);
            const V mR = load (c.mixR[i]);

            // the level normaliser keeps the mix near 0.3 RMS
            levelPower = ((mL * mL + mR * mR) * all (0.5f) - levelPower) * levelCoeff + levelPower;
            const V gain = minOf (all (0.3f) / _mm256_sqrt_ps (levelPower + all (1e-9f)), all (24.0f));

            const SvfTuning main { coeff[FilterA1], coeff[FilterA2], coeff[FilterA3], coeff[FilterK] };
            const auto outL = step (filterL, gain * mL, main);
            const auto outR = step (filterR, gain * mR, main);

            V fl = _mm256_setzero_ps(), fr = _mm256_setzero_ps();
            fl = select (lowPass, outL.low, fl);
            fr = select (lowPass, outR.low, fr);
            fl = select (bandPass, all (1.8f) * main.k * outL.band, fl);
            fr = select (bandPass, all (1.8f) * main.k * outR.band, fr);
            fl = select (highPass, outL.high, fl);
            fr = select (highPass, outR.high, fr);

            V h = _mm256_setzero_ps();

            if (anyHiss)
            {
                // only the lanes with the hiss band on advance its generator, filters and sparks
                const SvfTuning hiss { coeff[HissA1], coeff[HissA2], coeff[HissA3], coeff[HissK] };
                const I first = xorshift (hissState);
                Svf next1 = hiss1, next2 = hiss2;
                const V hp = step (next2, step (next1, whiteOf (first), hiss).high, hiss).high;

                const I second = xorshift (first);
                const V q = select (greater (whiteOf (second), all (0.9f)), all (1.0f), _mm256_setzero_ps());
                const V spark = (q - sparkLevel) * all (0.2f) + sparkLevel;

                h = select (hissOn, (all (1.6f) * rough * spark + all (1.0f)) * (hissLevel * hp * all (0.9f)), h);
                hissState = selectInt (hissOn, second, hissState);
                hiss1 = { select (hissOn, next1.ic1eq, hiss1.ic1eq), select (hissOn, next1.ic2eq, hiss1.ic2eq) };
                hiss2 = { select (hissOn, next2.ic1eq, hiss2.ic1eq), select (hissOn, next2.ic2eq, hiss2.ic2eq) };
                sparkLevel = select (hissOn, spark, sparkLevel);
            }

            // the stereo image opens from a fifth of "width" to all of it
            const V mid = (fl + fr) * all (0.5f);
            const V side = (fl - fr) * all (0.5f) * width * (all (0.8f) * load (c.p0[i]) + all (0.2f));

            store (c.preLeft[i], mid + side + h);
            store (c.preRight[i], mid - side + all (0.85f) * h);
        }

        storeFilter (c.filterL, filterL);
        storeFilter (c.filterR, filterR);
        storeFilter (c.hiss1, hiss1);
        storeFilter (c.hiss2, hiss2);
        storeInt (c.hissState, hissState);
        store (c.levelPower, levelPower);
        store (c.sparkLevel, sparkLevel);
        storeCoefficients (c, coeff, FilterA1, kNumCoefficients);
    }
}

//==============================================================================
void mixAvx2 (Chunk& c, int from, int to, uint32_t live) noexcept
{
    excite (c, from, to, live);

    // both channels start from the loop's coefficients as they stood before the stretch
    V coeff[kNumCoefficients], coeffR[kNumCoefficients];
    loadCoefficients (coeff, c, DampCoeff, DcCoeff + 1);
    loadCoefficients (coeffR, c, DampCoeff, DcCoeff + 1);
    resonate (c, c.delayL, c.excitationL, c.mixL, coeff, from, to, live);
    resonate (c, c.delayR, c.excitationR, c.mixR, coeffR, from, to, live);
    storeCoefficients (c, coeff, DampCoeff, DcCoeff + 1);

    shape (c, from, to, live);
}

void finishAvx2 (Chunk& c, int numSamples) noexcept
{
    const V swell = load (c.swell);
    const V oneMinusSwell = load (c.oneMinusSwell);
    const V swirlDepth = load (c.swirl) * all (-0.5f);
    const V velocityGain = load (c.velocityGain);
    const V drive = load (c.drive);
    const V makeup = load (c.makeup);

    // the tremolo phase runs on from sample to sample: first all of its steps
    V phase = load (c.swirlStart);

    for (int i = 0; i < numSamples; ++i)
    {
        const V phi = phase + load (c.swirlStep[i]);
        phase = phi - floorOf (phi);
        store (c.swirlPhase[i], phase);
    }

    for (int i = 0; i < numSamples; ++i)
    {
        // swell: the volume grows from 1 - swell at the start to 1 at the end
        const V sw = _ZGVdN8vv_powf (load (c.p0[i]), all (1.6f)) * swell + oneMinusSwell;
        const V trem = swirlDepth * (all (1.0f) - _ZGVdN8v_cosf (all (kTwoPi) * load (c.swirlPhase[i]))) + all (1.0f);
        const V amp = load (c.level[i]) * velocityGain * sw * trem;

        store (c.left[i], _ZGVdN8v_tanhf (load (c.preLeft[i]) * drive) * makeup * amp);
        store (c.right[i], _ZGVdN8v_tanhf (load (c.preRight[i]) * drive) * makeup * amp);
    }
}

} // namespace riser::lanes
