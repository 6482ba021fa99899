#pragma once

// Eight floats side by side in one AVX2 register, with the operations the voice chain
// uses, under the names the single-sample chain uses for float (SampleOps.h): the chain
// is written once, as templates over its sample type, and compiled for both.
//
// Every operation is the lane-wise IEEE operation of the float one, without fused
// multiply-add, so that a lane computes what the float chain computes bit for bit. Only
// the output stage's tanh, pow and cos (where nothing feeds back) are vector forms
// that differ from the standard library's in the last places.
//
// Only the vector unit includes this, compiled for AVX2 and FMA, on Linux and Windows.

#if ! defined(__AVX2__) || ! defined(__FMA__)
 #error "EightLanes.h belongs to the unit compiled with -mavx2 -mfma"
#endif

#include <immintrin.h>
#include <xsimd/xsimd.hpp>

#include <cstdint>

namespace riser::lanes
{

    inline namespace avx2
    {

        /** A lane-wise truth: all bits set where true. */
        struct Mask
        {
            __m256 m;
        };

        /** Eight floats. Converts from a float by setting all lanes to it. */
        struct Floats
        {
            __m256 v;

            Floats() = default;
            Floats (float x) noexcept : v (_mm256_set1_ps (x)) {}
            // what a cast to float gives, for the formulas shared with double precision
            explicit Floats (double x) noexcept : v (_mm256_set1_ps ((float) x)) {}
            explicit Floats (int x) noexcept : v (_mm256_set1_ps ((float) x)) {}
            explicit Floats (__m256 x) noexcept : v (x) {}

            static Floats load (const float* p) noexcept { return Floats (_mm256_load_ps (p)); }
            void store (float* p) const noexcept { _mm256_store_ps (p, v); }

            /** Stores the lanes that are true in m; the others keep what p holds. */
            void storeWhere (Mask m, float* p) const noexcept { _mm256_maskstore_ps (p, _mm256_castps_si256 (m.m), v); }
        };

        /** Eight 32-bit integers: the noise generators' states, indices and switches. */
        struct Bits
        {
            __m256i v;

            Bits() = default;
            explicit Bits (__m256i x) noexcept : v (x) {}

            static Bits all (int32_t x) noexcept { return Bits (_mm256_set1_epi32 (x)); }
            static Bits load (const void* p) noexcept { return Bits (_mm256_load_si256 (static_cast<const __m256i*> (p))); }
            void store (void* p) const noexcept { _mm256_store_si256 (static_cast<__m256i*> (p), v); }

            void storeWhere (Mask m, void* p) const noexcept
            {
                _mm256_maskstore_epi32 (static_cast<int*> (p), _mm256_castps_si256 (m.m), v);
            }
        };

        inline Floats operator+ (Floats a, Floats b) noexcept { return Floats (_mm256_add_ps (a.v, b.v)); }
        inline Floats operator- (Floats a, Floats b) noexcept { return Floats (_mm256_sub_ps (a.v, b.v)); }
        inline Floats operator* (Floats a, Floats b) noexcept { return Floats (_mm256_mul_ps (a.v, b.v)); }
        inline Floats operator/ (Floats a, Floats b) noexcept { return Floats (_mm256_div_ps (a.v, b.v)); }
        inline Floats operator- (Floats a) noexcept { return Floats (_mm256_xor_ps (a.v, _mm256_set1_ps (-0.0f))); }

        // the comparisons are C's: false where a NaN takes part
        inline Mask operator<(Floats a, Floats b) noexcept { return { _mm256_cmp_ps (a.v, b.v, _CMP_LT_OQ) }; }
        inline Mask operator> (Floats a, Floats b) noexcept { return { _mm256_cmp_ps (a.v, b.v, _CMP_GT_OQ) }; }
        inline Mask operator>= (Floats a, Floats b) noexcept { return { _mm256_cmp_ps (a.v, b.v, _CMP_GE_OQ) }; }
        inline Mask operator== (Bits a, Bits b) noexcept { return { _mm256_castsi256_ps (_mm256_cmpeq_epi32 (a.v, b.v)) }; }
        inline Mask operator== (Bits a, int32_t b) noexcept { return a == Bits::all (b); }

        inline Bits operator^ (Bits a, Bits b) noexcept { return Bits (_mm256_xor_si256 (a.v, b.v)); }
        inline Bits operator& (Bits a, Bits b) noexcept { return Bits (_mm256_and_si256 (a.v, b.v)); }
        inline Bits operator+ (Bits a, Bits b) noexcept { return Bits (_mm256_add_epi32 (a.v, b.v)); }
        inline Bits operator<< (Bits a, int n) noexcept { return Bits (_mm256_slli_epi32 (a.v, n)); }
        inline Bits operator>> (Bits a, int n) noexcept { return Bits (_mm256_srli_epi32 (a.v, n)); }   // unsigned

        inline Floats select (Mask m, Floats ifTrue, Floats ifFalse) noexcept
        {
            return Floats (_mm256_blendv_ps (ifFalse.v, ifTrue.v, m.m));
        }

        inline Bits select (Mask m, Bits ifTrue, Bits ifFalse) noexcept
        {
            return Bits (_mm256_castps_si256 (_mm256_blendv_ps (_mm256_castsi256_ps (ifFalse.v), _mm256_castsi256_ps (ifTrue.v), m.m)));
        }

        /** Whether any lane is true. */
        inline bool anyOf (Mask m) noexcept { return _mm256_movemask_ps (m.m) != 0; }

        /** The lanes that are true, as bits (bit l: lane l). */
        inline uint32_t bitsOf (Mask m) noexcept { return (uint32_t) _mm256_movemask_ps (m.m); }

        /** std::min (a, b), which is b < a ? b : a: minps with the operands swapped. */
        inline Floats minOf (Floats a, Floats b) noexcept { return Floats (_mm256_min_ps (b.v, a.v)); }

        /** std::max (a, b), which is a < b ? b : a: maxps with the operands swapped. */
        inline Floats maxOf (Floats a, Floats b) noexcept { return Floats (_mm256_max_ps (b.v, a.v)); }

        inline Floats sqrtOf (Floats x) noexcept { return Floats (_mm256_sqrt_ps (x.v)); }

        /** The float of magnitude below 2^31 rounded down, as the float floorOf() computes it. */
        inline Floats floorOf (Floats x) noexcept
        {
            const Floats truncated (_mm256_cvtepi32_ps (_mm256_cvttps_epi32 (x.v)));
            return select (truncated > x, truncated - 1.0f, truncated);
        }

        /** The integers as floats, and floats truncated to integers. */
        inline Floats floatsOf (Bits x) noexcept { return Floats (_mm256_cvtepi32_ps (x.v)); }
        inline Bits truncated (Floats x) noexcept { return Bits (_mm256_cvttps_epi32 (x.v)); }

        /** Generator states as white values in [-1, 1), as the float whiteOf() computes them. */
        inline Floats whiteOf (Bits state) noexcept { return floatsOf (state) * 4.656613e-10f; }

        /** All bits set in the lanes whose bit is set in laneBits. */
        inline Mask laneMask (uint32_t laneBits) noexcept
        {
            const __m256i bit = _mm256_setr_epi32 (1, 2, 4, 8, 16, 32, 64, 128);
            const __m256i set = _mm256_and_si256 (_mm256_set1_epi32 ((int32_t) laneBits), bit);
            return { _mm256_castsi256_ps (_mm256_cmpeq_epi32 (set, bit)) };
        }

        //==============================================================================
        // The output stage's standard functions in eight lanes, for the chain's formulas,
        // which call them by unqualified name. Nothing feeds back from them.

        using Batch = xsimd::batch<float, xsimd::fma3<xsimd::avx2>>;

        inline Floats tanh (Floats x) noexcept { return Floats (xsimd::tanh (Batch (x.v))); }
        inline Floats pow (Floats x, Floats y) noexcept { return Floats (xsimd::pow (Batch (x.v), Batch (y.v))); }
        inline Floats cos (Floats x) noexcept { return Floats (xsimd::cos (Batch (x.v))); }

    }   // namespace avx2

}   // namespace riser::lanes
