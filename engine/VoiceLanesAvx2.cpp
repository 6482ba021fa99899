// The voice bank's vector code: the audio chains of up to eight voices side by side,
// one voice per AVX2 lane. The chain's formulas are the voice's own (VoiceChain.h),
// compiled here for eight lanes: every operation is the single voice's operation in its
// order, in single precision without contraction, so that each lane's memories come out
// bit for bit as the voice's own render() leaves them. Only the output stage, where
// nothing feeds back, uses vector forms of the standard functions.
//
// Compiled with -mavx2 -mfma and run only where the processor has both. This unit
// includes nothing of the engine but the plain record of VoiceLanes.h and the chain's
// templates, whose every function lives in a namespace of its own for AVX2 (SampleOps.h),
// so that no AVX2 copy of a shared inline function can end up in the baseline code.

#include "VoiceLanes.h"

#include "EightLanes.h"
#include "VoiceChain.h"
#include "VoiceCoefficients.h"

#include <cmath>

namespace riser::lanes
{

    namespace
    {
        using V = Floats;
        using I = Bits;
        using Noise = chain::ColouredNoise<Floats, Bits>;
        using Tuning = chain::SvfTuning<Floats>;

        Noise loadNoise (const NoiseRows& r) noexcept
        {
            return { Bits::load (r.state), V::load (r.b0), V::load (r.b1), V::load (r.b2), V::load (r.b3), V::load (r.b4),
                     V::load (r.b5), V::load (r.b6), V::load (r.brown), V::load (r.prevPink), V::load (r.prevWhite) };
        }

        void storeNoise (NoiseRows& r, const Noise& n, Mask live) noexcept
        {
            n.state.storeWhere (live, r.state);
            n.b0.storeWhere (live, r.b0);
            n.b1.storeWhere (live, r.b1);
            n.b2.storeWhere (live, r.b2);
            n.b3.storeWhere (live, r.b3);
            n.b4.storeWhere (live, r.b4);
            n.b5.storeWhere (live, r.b5);
            n.b6.storeWhere (live, r.b6);
            n.brown.storeWhere (live, r.brown);
            n.prevPink.storeWhere (live, r.prevPink);
            n.prevWhite.storeWhere (live, r.prevWhite);
        }

        /** A filter's two integrator states. */
        struct Svf
        {
            V ic1eq, ic2eq;

            chain::SvfOutputs<V> step (V x, const Tuning& t) noexcept { return chain::svfStep (ic1eq, ic2eq, x, t); }
        };

        Svf loadFilter (const FilterRows& r) noexcept { return { V::load (r.ic1eq), V::load (r.ic2eq) }; }
        Tuning loadTuning (const TuningRows& r) noexcept { return { V::load (r.a1), V::load (r.a2), V::load (r.a3), V::load (r.k) }; }

        void storeFilter (FilterRows& r, const Svf& f, Mask live) noexcept
        {
            f.ic1eq.storeWhere (live, r.ic1eq);
            f.ic2eq.storeWhere (live, r.ic2eq);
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
                const Mask mask = laneMask (updating);
                const auto& update = c.updates[i / 8];

                for (int k = first; k < last; ++k)
                    coeff[k] = select (mask, V::load (update[k]), coeff[k]);
            }
        }

        void loadCoefficients (V* coeff, const Chunk& c, int first, int last) noexcept
        {
            for (int k = first; k < last; ++k)
                coeff[k] = V::load (c.coefficients[k]);
        }

        void storeCoefficients (Chunk& c, const V* coeff, int first, int last, Mask live) noexcept
        {
            for (int k = first; k < last; ++k)
                coeff[k].storeWhere (live, c.coefficients[k]);
        }

        /** Noise and tilt of both channels: the excitation. */
        void excite (Chunk& c, int from, int to, uint32_t live) noexcept
        {
            const auto colours = chain::noiseColoursFor (Bits::load (c.colour), V::load (c.velvetDensity), V::load (c.velvetMagnitude));
            const V rough = V::load (c.rough);
            Noise left = loadNoise (c.noiseL), right = loadNoise (c.noiseR);
            V lowL = V::load (c.roughLowL), lowR = V::load (c.roughLowR);
            V coeff[kNumCoefficients];
            loadCoefficients (coeff, c, RoughLowCoeff, RoughLowCoeff + 1);

            for (int i = from; i < to; ++i)
            {
                takeUpdates (coeff, c, i, live, RoughLowCoeff, RoughLowCoeff + 1);
                chain::tilt (left.next (colours), lowL, coeff[RoughLowCoeff], rough).store (c.excitationL[i]);
                chain::tilt (right.next (colours), lowR, coeff[RoughLowCoeff], rough).store (c.excitationR[i]);
            }

            // the lanes outside the set hold voices that are not rendering: they keep their state
            const Mask keep = laneMask (live);
            storeNoise (c.noiseL, left, keep);
            storeNoise (c.noiseR, right, keep);
            lowL.storeWhere (keep, c.roughLowL);
            lowR.storeWhere (keep, c.roughLowR);
            storeCoefficients (c, coeff, RoughLowCoeff, RoughLowCoeff + 1, keep);
        }

        /** Scratch for the lanes' delay writes and for reads that wrap: live lanes fill it,
        the others keep what they held. */
        struct alignas (32) Taps
        {
            int32_t index0[kLanes], index1[kLanes], write[kLanes];
            float s0[kLanes], s1[kLanes], y[kLanes];
        };

        /** The byte addresses of eight pointers, as two vectors of four 64-bit integers. */
        inline void addressesOf (float* const* pointers, __m256i& low, __m256i& high) noexcept
        {
            low = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (pointers));
            high = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (pointers + 4));
        }

        /** The lanes whose bit is set, as two vectors of four 64-bit masks. */
        inline void wideMasksOf (uint32_t laneBits, __m256i& low, __m256i& high) noexcept
        {
            const __m256i bits = _mm256_set1_epi64x ((long long) laneBits);
            const __m256i lowBits = _mm256_setr_epi64x (1, 2, 4, 8);
            const __m256i highBits = _mm256_setr_epi64x (16, 32, 64, 128);
            low = _mm256_cmpeq_epi64 (_mm256_and_si256 (bits, lowBits), lowBits);
            high = _mm256_cmpeq_epi64 (_mm256_and_si256 (bits, highBits), highBits);
        }

        /** Reads buffer[index] and buffer[index + 1] of every live lane at once: the two
        floats of a pair are neighbours in memory, so one 64-bit gather per lane reads
        both. The index must not be the buffer's last slot. */
        inline void readPairs (__m256i bufferLow, __m256i bufferHigh, __m256i liveLow, __m256i liveHigh, I index,
                               V& s0, V& s1) noexcept
        {
            const __m256i offsetLow = _mm256_slli_epi64 (_mm256_cvtepi32_epi64 (_mm256_castsi256_si128 (index.v)), 2);
            const __m256i offsetHigh = _mm256_slli_epi64 (_mm256_cvtepi32_epi64 (_mm256_extracti128_si256 (index.v, 1)), 2);

            // the addresses are absolute: the gathers count from address 0
            const auto* origin = static_cast<const long long*> (nullptr);
            const __m256 low = _mm256_castsi256_ps (_mm256_mask_i64gather_epi64 (_mm256_setzero_si256(), origin,
                                                                                 _mm256_add_epi64 (bufferLow, offsetLow), liveLow, 1));
            const __m256 high = _mm256_castsi256_ps (_mm256_mask_i64gather_epi64 (_mm256_setzero_si256(), origin,
                                                                                  _mm256_add_epi64 (bufferHigh, offsetHigh), liveHigh, 1));

            // low holds s0 and s1 of lanes 0..3 in turn, high those of lanes 4..7
            const __m256 evens = _mm256_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0));
            const __m256 odds = _mm256_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1));
            s0 = V (_mm256_castpd_ps (_mm256_permute4x64_pd (_mm256_castps_pd (evens), _MM_SHUFFLE (3, 1, 2, 0))));
            s1 = V (_mm256_castpd_ps (_mm256_permute4x64_pd (_mm256_castps_pd (odds), _MM_SHUFFLE (3, 1, 2, 0))));
        }

        /** One channel's resonator and tone mix over the stretch. coeff holds the loop's
        coefficients at the stretch's start and is left with those at its end. */
        void resonate (const Chunk& c, DelayRows& rows, const float (*excitation)[kLanes], float (*mix)[kLanes],
                       V* coeff, int from, int to, uint32_t live) noexcept
        {
            const V tone = V::load (c.tone);
            const V size = V::load (c.delaySize);
            const V bound = V::load (c.delayBound);
            const I mask = I::load (c.delayMask);
            __m256i bufferLow, bufferHigh, liveLow, liveHigh;
            addressesOf (rows.buffer, bufferLow, bufferHigh);
            wideMasksOf (live, liveLow, liveHigh);

            I writeIndex = I::load (rows.writeIndex);
            V lowpass = V::load (rows.lowpass);
            V dcLevel = V::load (rows.dcLevel);
            Svf floor1 = loadFilter (rows.floor1), floor2 = loadFilter (rows.floor2);
            const Tuning floor1Tuning = loadTuning (rows.floor1Tuning);
            const Tuning floor2Tuning = loadTuning (rows.floor2Tuning);
            Taps taps {};

            for (int i = from; i < to; ++i)
            {
                takeUpdates (coeff, c, i, live, DampCoeff, DcCoeff + 1);

                const V e = V::load (excitation[i]);
                const V delay = chain::resonatorDelay (V::load (c.period[i]), coeff[PhaseDelay], bound);

                const V r = floatsOf (writeIndex) - delay;
                const I index = truncated (r + size);   // adding the size keeps it non-negative
                const V frac = r - floorOf (r);

                const I index0 = index & mask;
                const uint32_t wraps = bitsOf (index0 == mask) & live;
                V s0, s1;

                if (wraps == 0)
                {
                    readPairs (bufferLow, bufferHigh, liveLow, liveHigh, index0, s0, s1);
                }
                else
                {
                    // a lane reads the last slot and the first: one sample in a buffer's length
                    index0.store (taps.index0);
                    ((index + I::all (1)) & mask).store (taps.index1);

                    for (uint32_t m = live; m != 0; m &= m - 1)
                    {
                        const int l = __builtin_ctz (m);
                        taps.s0[l] = rows.buffer[l][taps.index0[l]];
                        taps.s1[l] = rows.buffer[l][taps.index1[l]];
                    }

                    s0 = V::load (taps.s0);
                    s1 = V::load (taps.s1);
                }

                const V y = chain::loopStep (chain::interpolate (s0, s1, frac), e, lowpass, dcLevel,
                                             { coeff[DampCoeff], coeff[DcCoeff], coeff[Feedback], coeff[InputGain] });

                // every lane writes a buffer of its own: AVX2 has no scatter
                y.store (taps.y);
                writeIndex.store (taps.write);

                for (uint32_t m = live; m != 0; m &= m - 1)
                {
                    const int l = __builtin_ctz (m);
                    rows.buffer[l][taps.write[l]] = taps.y[l];
                }

                writeIndex = (writeIndex + I::all (1)) & mask;

                chain::toneMix (y, e, tone, floor1.ic1eq, floor1.ic2eq, floor1Tuning,
                                floor2.ic1eq, floor2.ic2eq, floor2Tuning)
                    .store (mix[i]);
            }

            const Mask keep = laneMask (live);
            writeIndex.storeWhere (keep, rows.writeIndex);
            lowpass.storeWhere (keep, rows.lowpass);
            dcLevel.storeWhere (keep, rows.dcLevel);
            storeFilter (rows.floor1, floor1, keep);
            storeFilter (rows.floor2, floor2, keep);
        }

        /** The level normaliser, the main filter, the hiss band and the width. */
        void shape (Chunk& c, int from, int to, uint32_t live) noexcept
        {
            const auto choice = chain::filterChoiceFor (I::load (c.filterType));
            const V rough = V::load (c.rough);
            const V width = V::load (c.width);
            const V hissLevel = V::load (c.hissLevel);
            const V levelCoeff = V::load (c.levelCoeff);

            // the lanes without a voice need not run the hiss band
            const Mask hissOn = rough > 0.001f;
            const Mask anyLiveHiss = (bitsOf (hissOn) & live) != 0 ? hissOn : Mask { _mm256_setzero_ps() };

            Svf filterL = loadFilter (c.filterL), filterR = loadFilter (c.filterR);
            Svf hiss1 = loadFilter (c.hiss1), hiss2 = loadFilter (c.hiss2);
            I hissState = I::load (c.hissState);
            V levelPower = V::load (c.levelPower);
            V sparkLevel = V::load (c.sparkLevel);
            V coeff[kNumCoefficients];
            loadCoefficients (coeff, c, FilterA1, kNumCoefficients);

            const chain::HissMemory<V, I> hiss { hissState, hiss1.ic1eq, hiss1.ic2eq, hiss2.ic1eq, hiss2.ic2eq, sparkLevel };

            for (int i = from; i < to; ++i)
            {
                takeUpdates (coeff, c, i, live, FilterA1, kNumCoefficients);

                const V mL = V::load (c.mixL[i]);
                const V mR = V::load (c.mixR[i]);
                const V gain = chain::normaliserGain (mL, mR, levelPower, levelCoeff);

                const Tuning main { coeff[FilterA1], coeff[FilterA2], coeff[FilterA3], coeff[FilterK] };
                const V fl = chain::filterOutput (filterL.step (gain * mL, main), main.k, choice);
                const V fr = chain::filterOutput (filterR.step (gain * mR, main), main.k, choice);

                const Tuning hissTuning { coeff[HissA1], coeff[HissA2], coeff[HissA3], coeff[HissK] };
                const V h = chain::hissSample (anyLiveHiss, hiss, hissTuning, rough, hissLevel);

                V preLeft, preRight;
                chain::widen (fl, fr, h, width, V::load (c.p0[i]), preLeft, preRight);
                preLeft.store (c.preLeft[i]);
                preRight.store (c.preRight[i]);
            }

            const Mask keep = laneMask (live);
            storeFilter (c.filterL, filterL, keep);
            storeFilter (c.filterR, filterR, keep);
            storeFilter (c.hiss1, hiss1, keep);
            storeFilter (c.hiss2, hiss2, keep);
            hissState.storeWhere (keep, c.hissState);
            levelPower.storeWhere (keep, c.levelPower);
            sparkLevel.storeWhere (keep, c.sparkLevel);
            storeCoefficients (c, coeff, FilterA1, kNumCoefficients, keep);
        }
    }

    //==============================================================================
    void periodsAvx2 (Chunk& c, int numSamples) noexcept
    {
        const V sampleRate = V::load (c.sampleRate);

        for (int i = 0; i < numSamples; ++i)
        {
            chain::resonatorPeriod (chain::noteFrequencyOf (V::load (c.noteRatio[i])), sampleRate).store (c.period[i]);
            chain::swirlStepFor (V::load (c.swirlRate[i]), sampleRate).store (c.swirlStep[i]);
        }
    }

    namespace
    {
        /** An 8 x 8 transpose in three steps: pairs, then quadruples, then the halves. */
        inline void transpose (__m256 (&r)[kLanes]) noexcept
        {
            const __m256 t0 = _mm256_unpacklo_ps (r[0], r[1]), t1 = _mm256_unpackhi_ps (r[0], r[1]);
            const __m256 t2 = _mm256_unpacklo_ps (r[2], r[3]), t3 = _mm256_unpackhi_ps (r[2], r[3]);
            const __m256 t4 = _mm256_unpacklo_ps (r[4], r[5]), t5 = _mm256_unpackhi_ps (r[4], r[5]);
            const __m256 t6 = _mm256_unpacklo_ps (r[6], r[7]), t7 = _mm256_unpackhi_ps (r[6], r[7]);

            const __m256 u0 = _mm256_shuffle_ps (t0, t2, _MM_SHUFFLE (1, 0, 1, 0)), u1 = _mm256_shuffle_ps (t0, t2, _MM_SHUFFLE (3, 2, 3, 2));
            const __m256 u2 = _mm256_shuffle_ps (t1, t3, _MM_SHUFFLE (1, 0, 1, 0)), u3 = _mm256_shuffle_ps (t1, t3, _MM_SHUFFLE (3, 2, 3, 2));
            const __m256 u4 = _mm256_shuffle_ps (t4, t6, _MM_SHUFFLE (1, 0, 1, 0)), u5 = _mm256_shuffle_ps (t4, t6, _MM_SHUFFLE (3, 2, 3, 2));
            const __m256 u6 = _mm256_shuffle_ps (t5, t7, _MM_SHUFFLE (1, 0, 1, 0)), u7 = _mm256_shuffle_ps (t5, t7, _MM_SHUFFLE (3, 2, 3, 2));

            r[0] = _mm256_permute2f128_ps (u0, u4, 0x20);
            r[1] = _mm256_permute2f128_ps (u1, u5, 0x20);
            r[2] = _mm256_permute2f128_ps (u2, u6, 0x20);
            r[3] = _mm256_permute2f128_ps (u3, u7, 0x20);
            r[4] = _mm256_permute2f128_ps (u0, u4, 0x31);
            r[5] = _mm256_permute2f128_ps (u1, u5, 0x31);
            r[6] = _mm256_permute2f128_ps (u2, u6, 0x31);
            r[7] = _mm256_permute2f128_ps (u3, u7, 0x31);
        }
    }

    void transposeAvx2 (const float* const* columns, float (*rows)[kLanes], int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; i += 8)
        {
            __m256 r[kLanes];

            for (int l = 0; l < kLanes; ++l)
                r[l] = _mm256_loadu_ps (columns[l] + i);

            transpose (r);

            for (int k = 0; k < kLanes; ++k)
                _mm256_store_ps (rows[i + k], r[k]);
        }
    }

    void transposeAvx2 (const float (*rows)[kLanes], float* const* columns, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; i += 8)
        {
            __m256 r[kLanes];

            for (int k = 0; k < kLanes; ++k)
                r[k] = _mm256_load_ps (rows[i + k]);

            transpose (r);

            for (int l = 0; l < kLanes; ++l)
                _mm256_storeu_ps (columns[l] + i, r[l]);
        }
    }

    namespace
    {
        /** The standard library's scalar functions, called in each lane that needs them;
        the other lanes pass their argument on. */
        struct LaneMaths
        {
            uint32_t lanes;

            template <typename F>
            V each (V x, F&& f) const noexcept
            {
                alignas (32) float v[kLanes];
                x.store (v);

                for (uint32_t m = lanes; m != 0; m &= m - 1)
                    v[__builtin_ctz (m)] = f (v[__builtin_ctz (m)]);

                return V::load (v);
            }

            V exp (V x) const noexcept
            {
                return each (x, [] (float a) { return std::exp (a); });
            }
            V exp2 (V x) const noexcept
            {
                return each (x, [] (float a) { return std::exp2 (a); });
            }
            V sin (V x) const noexcept
            {
                return each (x, [] (float a) { return std::sin (a); });
            }
            V cos (V x) const noexcept
            {
                return each (x, [] (float a) { return std::cos (a); });
            }
            V tan (V x) const noexcept
            {
                return each (x, [] (float a) { return std::tan (a); });
            }

            V atan2 (V y, V x) const noexcept
            {
                alignas (32) float ys[kLanes], xs[kLanes];
                y.store (ys);
                x.store (xs);

                for (uint32_t m = lanes; m != 0; m &= m - 1)
                    ys[__builtin_ctz (m)] = std::atan2 (ys[__builtin_ctz (m)], xs[__builtin_ctz (m)]);

                return V::load (ys);
            }
        };
    }

    void coefficientsAvx2 (Chunk& c, int numGroups) noexcept
    {
        const chain::CoefficientInputs<V> in { V::load (c.sampleRate), V::load (c.startNote), V::load (c.tiltCoeff),
                                               V::load (c.dampScale), V::load (c.loopGain), V::load (c.inputGain),
                                               V::load (c.cutoff), V::load (c.tracking), V::load (c.filterDamping) };

        for (int g = 0; g < numGroups; ++g)
        {
            const uint32_t updating = c.updatingLanes[g];

            if (updating == 0)
                continue;

            // the lanes without an update take a harmless note
            const V note = select (laneMask (updating), V::load (c.updateNote[g]), V (69.0f));
            const auto k = chain::coefficientsAt (LaneMaths { updating }, note, in);
            auto& rows = c.updates[g];

            k.roughLowCoeff.store (rows[RoughLowCoeff]);
            k.dampCoeff.store (rows[DampCoeff]);
            k.feedback.store (rows[Feedback]);
            k.inputGain.store (rows[InputGain]);
            k.phaseDelay.store (rows[PhaseDelay]);
            k.dcCoeff.store (rows[DcCoeff]);
            k.filterA1.store (rows[FilterA1]);
            k.filterA2.store (rows[FilterA2]);
            k.filterA3.store (rows[FilterA3]);
            k.filterK.store (rows[FilterK]);
            k.hissA1.store (rows[HissA1]);
            k.hissA2.store (rows[HissA2]);
            k.hissA3.store (rows[HissA3]);
            k.hissK.store (rows[HissK]);
        }
    }

    void mixAvx2 (Chunk& c, int from, int to, uint32_t live) noexcept
    {
        excite (c, from, to, live);

        // both channels start from the loop's coefficients as they stood before the stretch
        V coeff[kNumCoefficients], coeffR[kNumCoefficients];
        loadCoefficients (coeff, c, DampCoeff, DcCoeff + 1);
        loadCoefficients (coeffR, c, DampCoeff, DcCoeff + 1);
        resonate (c, c.delayL, c.excitationL, c.mixL, coeff, from, to, live);
        resonate (c, c.delayR, c.excitationR, c.mixR, coeffR, from, to, live);
        storeCoefficients (c, coeff, DampCoeff, DcCoeff + 1, laneMask (live));

        shape (c, from, to, live);
    }

    void finishAvx2 (Chunk& c, int numSamples) noexcept
    {
        const V swell = V::load (c.swell);
        const V swirl = V::load (c.swirl);
        const V velocityGain = V::load (c.velocityGain);
        const V drive = V::load (c.drive);
        const V makeup = V::load (c.makeup);

        // the tremolo phase runs on from sample to sample: first all of its steps
        V phase = V::load (c.swirlStart);

        for (int i = 0; i < numSamples; ++i)
        {
            phase = chain::nextSwirlPhase (phase, V::load (c.swirlStep[i]));
            phase.store (c.swirlPhase[i]);
        }

        for (int i = 0; i < numSamples; ++i)
        {
            const V amp = chain::outputAmp (V::load (c.p0[i]), V::load (c.level[i]), V::load (c.swirlPhase[i]),
                                            velocityGain, swell, swirl);

            chain::saturate (V::load (c.preLeft[i]), drive, makeup, amp).store (c.left[i]);
            chain::saturate (V::load (c.preRight[i]), drive, makeup, amp).store (c.right[i]);
        }
    }

}   // namespace riser::lanes
