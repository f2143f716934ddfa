// The clipper's piece work on eight lanes, for processors with AVX2. Only
// called where ClipAvx2Usable().

#include "Zelk4BandClip/source/clippaths.h"

#include <math.h>
#include <stdint.h>

#include <immintrin.h>

// Everything below, and only that, may use AVX2: the headers above keep their
// baseline code.
#pragma GCC target("avx2")

#include "Zelk4BandClip/source/clippiece.h"

namespace {

using clippiece::kBands;
using clippiece::kStep;

// The eight band filters, both channels' four, in the lanes of one register.
struct EightLaneFilters {
    // Each register holds eight filters: lane k is core->filter[k], so lanes 0 to 3 are the first
    // channel's four bands and lanes 4 to 7 the second's, the same order FourLaneFilters uses
    // through filter + kBands * ch.
    __m256 a2, a1, a0, b2, b1, b0, x2, x1, y2, y1;

    // Gathers one field of filters 0 to 7 through a pointer to member, so core->filter must hold
    // at least eight entries.
    static __m256 Lanes(const POLYFILTER* f, float POLYFILTER::*field)
    {
        return _mm256_setr_ps(f[0].*field, f[1].*field, f[2].*field, f[3].*field, f[4].*field, f[5].*field,
                              f[6].*field, f[7].*field);
    }

    void Load(const CORE* core)
    {
        const POLYFILTER* f = core->filter;
        a2 = Lanes(f, &POLYFILTER::a2);
        a1 = Lanes(f, &POLYFILTER::a1);
        a0 = Lanes(f, &POLYFILTER::a0);
        b2 = Lanes(f, &POLYFILTER::b2);
        b1 = Lanes(f, &POLYFILTER::b1);
        b0 = Lanes(f, &POLYFILTER::b0);
        x2 = Lanes(f, &POLYFILTER::x2);
        x1 = Lanes(f, &POLYFILTER::x1);
        y2 = Lanes(f, &POLYFILTER::y2);
        y1 = Lanes(f, &POLYFILTER::y1);
    }

    // Only the four histories go back; the coefficients in core->filter are left as they were.
    void StoreHistory(CORE* core) const
    {
        alignas(32) float v[4][8];
        _mm256_store_ps(v[0], x2);
        _mm256_store_ps(v[1], x1);
        _mm256_store_ps(v[2], y2);
        _mm256_store_ps(v[3], y1);
        for (int k = 0; k < 8; ++k) {
            POLYFILTER& f = core->filter[k];
            f.x2 = v[0][k];
            f.x1 = v[1][k];
            f.y2 = v[2][k];
            f.y1 = v[3][k];
        }
    }

    // y = ((b2 x2 + (b1 x1 + b0 x)) - a1 y1 - a2 y2) / a0, in this order.
    __m256 Tick(float left, float right)
    {
        // The low half takes the left sample and the high half the right, matching lanes 0 to 3
        // and 4 to 7 of the filters.
        const __m256 x = _mm256_set_m128(_mm_set1_ps(right), _mm_set1_ps(left));
        // Separate multiplies and adds in the same order as BiquadLanes::Tick, so each lane gives
        // the same bits as the four-lane bank.
        __m256 s = _mm256_add_ps(_mm256_mul_ps(b1, x1), _mm256_mul_ps(b0, x));
        s = _mm256_add_ps(_mm256_mul_ps(b2, x2), s);
        s = _mm256_sub_ps(s, _mm256_mul_ps(a1, y1));
        s = _mm256_sub_ps(s, _mm256_mul_ps(a2, y2));
        const __m256 y = _mm256_div_ps(s, a0);
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    // Rows of eight frames by eight filters into rows of eight filters by
    // eight frames.
    static void Transpose(__m256 (&r)[8])
    {
        // Unpacks interleave pairs of rows, the shuffles gather four frames of one filter inside
        // each 128-bit half, and permute2f128 joins halves: 0x20 the low ones (filters 0 to 3),
        // 0x31 the high ones (filters 4 to 7). Afterwards r[f] holds frames 0 to 7 of filter f.
        const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]), t1 = _mm256_unpackhi_ps(r[0], r[1]);
        const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]), t3 = _mm256_unpackhi_ps(r[2], r[3]);
        const __m256 t4 = _mm256_unpacklo_ps(r[4], r[5]), t5 = _mm256_unpackhi_ps(r[4], r[5]);
        const __m256 t6 = _mm256_unpacklo_ps(r[6], r[7]), t7 = _mm256_unpackhi_ps(r[6], r[7]);
        const __m256 u0 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 u1 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256 u2 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 u3 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256 u4 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 u5 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256 u6 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 u7 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(3, 2, 3, 2));
        r[0] = _mm256_permute2f128_ps(u0, u4, 0x20);
        r[1] = _mm256_permute2f128_ps(u1, u5, 0x20);
        r[2] = _mm256_permute2f128_ps(u2, u6, 0x20);
        r[3] = _mm256_permute2f128_ps(u3, u7, 0x20);
        r[4] = _mm256_permute2f128_ps(u0, u4, 0x31);
        r[5] = _mm256_permute2f128_ps(u1, u5, 0x31);
        r[6] = _mm256_permute2f128_ps(u2, u6, 0x31);
        r[7] = _mm256_permute2f128_ps(u3, u7, 0x31);
    }

    // m frames of both gained channels into bands; frames m and on are zero.
    void Run(const float* const* gained, clippiece::StepBands<2>& bands, long m)
    {
        const int frames = static_cast<int>(m < kStep ? m : kStep);
        int i = 0;
        // Eight frames a pass; after the transpose row r is channel r / 4, band r % 4, e.g. row 5
        // goes to bands[1][1] at frames i to i + 7.
        for (; i + 8 <= frames; i += 8) {
            __m256 y[8];
            for (int j = 0; j < 8; ++j)
                y[j] = Tick(gained[0][i + j], gained[1][i + j]);
            Transpose(y);
            for (int r = 0; r < 8; ++r)
                _mm256_storeu_ps(bands[r / kBands][r % kBands] + i, y[r]);
        }
        // Fewer than eight frames left: one frame at a time, its eight outputs spread to their
        // rows.
        for (; i < frames; ++i) {
            alignas(32) float y[8];
            _mm256_store_ps(y, Tick(gained[0][i], gained[1][i]));
            for (int r = 0; r < 8; ++r)
                bands[r / kBands][r % kBands][i] = y[r];
        }
        // Step reads all kStep frames, so those past m must be zero.
        for (; i < kStep; ++i)
            for (int r = 0; r < 8; ++r)
                bands[r / kBands][r % kBands][i] = 0.0f;
    }
};

// Mono keeps the four-lane bank; only stereo fills all eight lanes of EightLaneFilters.
template <int Channels> struct AvxFilters {
    using Type = clippiece::FourLaneFilters<Channels>;
};
template <> struct AvxFilters<2> {
    using Type = EightLaneFilters;
};

// The eight-lane vector type the clippiece templates are built over; with kWidth 8 each knee byte
// covers one register, e.g. 2 * 64 / 8 = 16 bytes per band in stereo.
struct Avx2 {
    using F = __m256;
    static constexpr int kWidth = 8;
    template <int Channels> using Filters = typename AvxFilters<Channels>::Type;

    static F Load(const float* p) { return _mm256_loadu_ps(p); }
    static F LoadAligned(const float* p) { return _mm256_load_ps(p); }
    static void Store(float* p, F v) { _mm256_storeu_ps(p, v); }
    static void StoreAligned(float* p, F v) { _mm256_store_ps(p, v); }
    static F Set(float v) { return _mm256_set1_ps(v); }
    static F Add(F a, F b) { return _mm256_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm256_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F Div(F a, F b) { return _mm256_div_ps(a, b); }
    // Clears only the sign bit, so -0 becomes +0 and a NaN stays a NaN.
    static F Abs(F a) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), a); }
    // peak = v > peak ? v : peak, lane by lane: a NaN never enters.
    static F KeepMax(F peak, F v) { return _mm256_max_ps(v, peak); }
    // Ordered comparisons: a NaN lane compares false, as with the SSE2 compares.
    static F Greater(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
    static F GreaterEqual(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
    static F Less(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
    static F And(F a, F b) { return _mm256_and_ps(a, b); }
    static F AndNot(F a, F b) { return _mm256_andnot_ps(a, b); }
    static F Xor(F a, F b) { return _mm256_xor_ps(a, b); }
    // blendv takes a where the mask lane's sign bit is set; the compares give lanes of all ones or
    // zero.
    static F Select(F mask, F a, F b) { return _mm256_blendv_ps(b, a, mask); }
    static int Mask(F m) { return _mm256_movemask_ps(m); }
    // Each lane widened, multiplied in double precision and rounded back.
    static F ScaleInDouble(F v, double k)
    {
        // A 256-bit register holds four doubles, so the low and high four lanes are widened,
        // multiplied and rounded back separately, each rounded once.
        const __m256d factor = _mm256_set1_pd(k);
        const __m128 low = _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(v)), factor));
        const __m128 high =
            _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(v, 1)), factor));
        return _mm256_set_m128(high, low);
    }
};

} // namespace

// laneSine chooses ClipKneeSineLanes, which needs AVX2 and FMA, or the library's sine lane by lane
// with eight lanes per knee byte.
void ClipPieceAvx2(CORE* core, float* const* out, const float* const* in, long at, long n, long channels,
                   bool laneSine)
{
    clippiece::Piece<Avx2>(core, out, in, at, n, channels,
                           laneSine ? ClipKneeSineLanes : clippiece::LibraryKneeSines<Avx2::kWidth>);
}
