// The clipper's piece work on eight lanes, for processors with AVX2. Only
// called after ClipAvx2Usable().

#include "Zelk4BandClip/source/clippaths.h"

#include <math.h>

#include <immintrin.h>

// Everything below, and only that, may use AVX2: the headers above keep
// their baseline code.
#pragma GCC target("avx2")

namespace {

struct Avx2 {
    using F = __m256;
    static constexpr int kWidth = 8;

    static F Load(const float* p) { return _mm256_loadu_ps(p); }
    static F LoadAligned(const float* p) { return _mm256_load_ps(p); }
    static void Store(float* p, F v) { _mm256_storeu_ps(p, v); }
    static void StoreAligned(float* p, F v) { _mm256_store_ps(p, v); }
    static F Set(float v) { return _mm256_set1_ps(v); }
    static F Add(F a, F b) { return _mm256_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm256_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F Div(F a, F b) { return _mm256_div_ps(a, b); }
    static F Abs(F a) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), a); }
    // peak = v > peak ? v : peak, lane by lane: a NaN never enters.
    static F KeepMax(F peak, F v) { return _mm256_max_ps(v, peak); }
    static F Greater(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
    static F GreaterEqual(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
    static F Less(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
    static F And(F a, F b) { return _mm256_and_ps(a, b); }
    static F AndNot(F a, F b) { return _mm256_andnot_ps(a, b); }
    static F Xor(F a, F b) { return _mm256_xor_ps(a, b); }
    static F Select(F mask, F a, F b) { return _mm256_blendv_ps(b, a, mask); }
    static int Mask(F m) { return _mm256_movemask_ps(m); }
    // Each lane widened, multiplied in double precision and rounded back.
    static F ScaleInDouble(F v, double k)
    {
        const __m256d factor = _mm256_set1_pd(k);
        const __m128 low = _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(v)), factor));
        const __m128 high =
            _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(v, 1)), factor));
        return _mm256_set_m128(high, low);
    }
};

} // namespace

#include "Zelk4BandClip/source/clippiece.h"

void ClipPieceAvx2(CORE* core, float* const* out, const float* const* in, long at, long n, long channels)
{
    clippiece::Piece<Avx2>(core, out, in, at, n, channels);
}
