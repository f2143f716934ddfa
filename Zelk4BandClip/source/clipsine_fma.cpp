// The C library's single-precision sine in vector lanes, for the clipper's
// knee. It repeats, operation for operation, what the library's FMA build
// does for arguments in [+0, pi/2): widen to double, the quarter-period
// reduction, then the odd polynomial for the sine or the even one for the
// cosine, with the same products fused, and one rounding back to float. Tiny
// arguments are returned unchanged, as the library does. Only called where
// the processor has AVX2 and FMA.

#include "Zelk4BandClip/source/clippaths.h"

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <bit>

#include <immintrin.h>

// Everything below, and only that, may use AVX2 and FMA.
#pragma GCC target("avx2,fma")

namespace {

// The library's table: reduction factors, then the polynomials' coefficients.
constexpr double kQuarterTurnsScaled = 0x1.45f306dc9c883p+23; // 2/pi * 2^24
constexpr double kQuarterTurn = 0x1.921fb54442d18p+0;         // pi/2
constexpr double kCos0 = 0x1p+0, kCos1 = -0x1.ffffffd0c621cp-2, kCos2 = 0x1.55553e1068f19p-5,
                 kCos3 = -0x1.6c087e89a359dp-10, kCos4 = 0x1.99343027bf8c3p-16;
constexpr double kSin1 = -0x1.555545995a603p-3, kSin2 = 0x1.1107605230bc4p-7, kSin3 = -0x1.994eb3774cf24p-13;

// Bit patterns: the domain's end, and the arguments returned as they are.
constexpr int32_t kEndBits = std::bit_cast<int32_t>(kLaneSineEnd);
constexpr int32_t kTinyBits = std::bit_cast<int32_t>(0x1p-12f);
static_assert(kEndBits == 0x3fc90fdb && kTinyBits == 0x39800000);

inline __m256d Set(double v)
{
    return _mm256_set1_pd(v);
}

[[gnu::always_inline]] inline __m256d SinePolynomial(__m256d x, __m256d x2)
{
    // n is 0 or 1 below pi/2: the sine's sign factor is +1.
    const __m256d xs = _mm256_mul_pd(x, Set(1.0));
    const __m256d x3 = _mm256_mul_pd(x2, xs);
    const __m256d a = _mm256_fmadd_pd(x2, Set(kSin3), Set(kSin2));
    const __m256d x5 = _mm256_mul_pd(x2, x3);
    const __m256d b = _mm256_fmadd_pd(x3, Set(kSin1), xs);
    return _mm256_fmadd_pd(a, x5, b);
}

[[gnu::always_inline]] inline __m256d CosinePolynomial(__m256d x2)
{
    const __m256d x4 = _mm256_mul_pd(x2, x2);
    const __m256d a = _mm256_fmadd_pd(x2, Set(kCos1), Set(kCos0));
    const __m256d b = _mm256_fmadd_pd(x2, Set(kCos4), Set(kCos3));
    const __m256d x6 = _mm256_mul_pd(x2, x4);
    const __m256d c = _mm256_fmadd_pd(x4, Set(kCos2), a);
    return _mm256_fmadd_pd(b, x6, c);
}

// Four lanes, arguments already widened: an odd quarter-turn count n takes
// the cosine of the rest. Neighbouring frames mostly share n, so one
// polynomial often serves all four lanes.
[[gnu::always_inline]] inline __m256d SineOrCosine(__m256d x)
{
    const __m256d r = _mm256_mul_pd(x, Set(kQuarterTurnsScaled));
    const __m128i n = _mm_srai_epi32(_mm_add_epi32(_mm256_cvttpd_epi32(r), _mm_set1_epi32(0x800000)), 24);
    const __m256d reduced = _mm256_fnmadd_pd(_mm256_cvtepi32_pd(n), Set(kQuarterTurn), x);
    const __m256d x2 = _mm256_mul_pd(reduced, reduced);
    const __m128i oddLanes = _mm_slli_epi32(n, 31);
    switch (_mm_movemask_ps(_mm_castsi128_ps(oddLanes))) {
    case 0: return SinePolynomial(reduced, x2);
    case 15: return CosinePolynomial(x2);
    default:
        return _mm256_blendv_pd(SinePolynomial(reduced, x2), CosinePolynomial(x2),
                                _mm256_castsi256_pd(_mm256_cvtepi32_epi64(oddLanes)));
    }
}

// Eight lanes; lanes outside the domain hold garbage and are flagged in
// `outside`.
[[gnu::always_inline]] inline __m256 Sine(__m256 t, int& outside)
{
    const __m256i bits = _mm256_castps_si256(t);
    const __m256i inside = _mm256_andnot_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), bits),
                                               _mm256_cmpgt_epi32(_mm256_set1_epi32(kEndBits), bits));
    outside = ~_mm256_movemask_ps(_mm256_castsi256_ps(inside)) & 0xff;
    const __m128 low = _mm256_cvtpd_ps(SineOrCosine(_mm256_cvtps_pd(_mm256_castps256_ps128(t))));
    const __m128 high = _mm256_cvtpd_ps(SineOrCosine(_mm256_cvtps_pd(_mm256_extractf128_ps(t, 1))));
    const __m256 tiny = _mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_set1_epi32(kTinyBits), bits));
    return _mm256_blendv_ps(_mm256_set_m128(high, low), t, tiny);
}

// The library's sinf for the given lanes of t, through f(lane, sine).
template <class Store> void LibrarySines(__m256 t, int lanes, Store f)
{
    alignas(32) float args[8];
    _mm256_store_ps(args, t);
    while (lanes) {
        const int j = __builtin_ctz(static_cast<unsigned>(lanes));
        lanes &= lanes - 1;
        f(j, sinf(args[j]));
    }
}

// Checking arguments: the ends of each branch, the arguments nearest to a
// float rounding midpoint (where a change of evaluation shows first), ones
// where a fused and an unfused evaluation differ in double precision, and an
// even spread.
const uint32_t kCheckBits[] = {
    0x00000000, 0x00000001, 0x007fffff, 0x00800000, 0x397fffff, 0x39800000, 0x39800001, 0x3f3fffff,
    0x3f400000, 0x3f490fda, 0x3f490fdb, 0x3fc90fda, 0x39e8976c, 0x3c1a4e86, 0x3f20b232, 0x3f12f6a5,
    0x3d666007, 0x3d7c3807, 0x3f403007, 0x3f405007, 0x3f492807, 0x3f492c07,
};
constexpr int kSpread = 1 << 14;

} // namespace

void ClipSineLanes(float* v, long n)
{
    long i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256 t = _mm256_loadu_ps(v + i);
        int outside;
        _mm256_storeu_ps(v + i, Sine(t, outside));
        float* lanes = v + i;
        if (outside)
            LibrarySines(t, outside, [lanes](int j, float s) { lanes[j] = s; });
    }
    for (; i < n; ++i)
        v[i] = sinf(v[i]);
}

void ClipKneeSineLanes(float* magnitude, const uint8_t* knee, int vectors, float e, float c)
{
    const __m256 start = _mm256_set1_ps(e), width = _mm256_set1_ps(c);
    const __m256i bit = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    for (int i = 0; i < vectors; ++i) {
        const int lanes = knee[i];
        if (!lanes)
            continue;
        float* m = magnitude + 8 * i;
        const __m256 t = _mm256_load_ps(m);
        int outside;
        const __m256 sine = Sine(t, outside);
        const __m256 y = _mm256_add_ps(start, _mm256_mul_ps(width, sine));
        const __m256 selected =
            _mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(lanes), bit), bit));
        _mm256_store_ps(m, _mm256_blendv_ps(t, y, selected));
        if (lanes & outside)
            LibrarySines(t, lanes & outside, [m, e, c](int j, float s) { m[j] = e + c * s; });
    }
}

bool ClipLaneSineAgrees(float (*reference)(float))
{
    // Small blocks: the check may run on a host thread with a small stack.
    constexpr int kSpecial = sizeof kCheckBits / sizeof kCheckBits[0];
    constexpr int kBlock = 64;
    for (int from = 0; from < kSpecial + kSpread; from += kBlock) {
        float args[kBlock], lanes[kBlock];
        const int n = kSpecial + kSpread - from < kBlock ? kSpecial + kSpread - from : kBlock;
        for (int i = 0; i < n; ++i) {
            const int at = from + i;
            const uint32_t b =
                at < kSpecial
                    ? kCheckBits[at]
                    : static_cast<uint32_t>(static_cast<uint64_t>(kEndBits) * (at - kSpecial) / kSpread) | 1u;
            memcpy(&args[i], &b, sizeof(float));
        }
        memcpy(lanes, args, static_cast<size_t>(n) * sizeof(float));
        ClipSineLanes(lanes, n);
        for (int i = 0; i < n; ++i) {
            const float expected = reference(args[i]);
            if (memcmp(&expected, &lanes[i], sizeof(float)) != 0)
                return false;
        }
    }
    return true;
}
