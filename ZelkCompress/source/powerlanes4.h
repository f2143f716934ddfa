#pragma once
// Four powf evaluations in AVX2 lanes with FMA; include where such code may be
// compiled, call only where PowerLanesUsable().
//
// Each lane performs the C library's own sequence for its FMA build: a
// 16-slot table step and a polynomial for log2 x, the product with y in
// double, then a 32-slot table step and a polynomial for 2^(y log2 x),
// rounded once to float. Which products are fused matters to the last bit.

#include <bit>
#include <cmath>
#include <cstdint>

#include <immintrin.h>

namespace powerlanes {

// log2 x = k + log2 c + log2(z / c), with z = x / 2^k between about 0.7 and
// 1.4 and 1 / c, log2 c taken from the slot of z's top fraction bits.
inline constexpr uint64_t kInverseC[16] = {
    0x3ff661ec79f8f3be, 0x3ff571ed4aaf883d, 0x3ff49539f0f010b0, 0x3ff3c995b0b80385,
    0x3ff30d190c8864a5, 0x3ff25e227b0b8ea0, 0x3ff1bb4a4a1a343f, 0x3ff12358f08ae5ba,
    0x3ff0953f419900a7, 0x3ff0000000000000, 0x3fee608cfd9a47ac, 0x3feca4b31f026aa0,
    0x3feb2036576afce6, 0x3fe9c2d163a1aa2d, 0x3fe886e6037841ed, 0x3fe767dcf5534862};
inline constexpr uint64_t kLog2C[16] = {
    0xbfdefec65b963019, 0xbfdb0b6832d4fca4, 0xbfd7418b0a1fb77b, 0xbfd39de91a6dcf7b,
    0xbfd01d9bf3f2b631, 0xbfc97c1d1b3b7af0, 0xbfc2f9e393af3c9f, 0xbfb960cbbf788d5c,
    0xbfaa6f9db6475fce, 0x0000000000000000, 0x3fb338ca9f24f53d, 0x3fc476a9543891ba,
    0x3fce840b4ac4e4d2, 0x3fd40645f0c6651c, 0x3fd88e9c2c1b9ff8, 0x3fdce0a44eb17bcc};
inline constexpr double kLog2Poly[5] = {0x1.27616c9496e0bp-2, -0x1.71969a075c67ap-2, 0x1.ec70a6ca7baddp-2,
                                        -0x1.7154748bef6c8p-1, 0x1.71547652ab82bp+0};

// 2^(j/32) with j << 47 taken out of the exponent field, so adding k << 47
// back gives 2^(k/32).
inline constexpr uint64_t kExp2J[32] = {
    0x3ff0000000000000, 0x3fefd9b0d3158574, 0x3fefb5586cf9890f, 0x3fef9301d0125b51, 0x3fef72b83c7d517b,
    0x3fef54873168b9aa, 0x3fef387a6e756238, 0x3fef1e9df51fdee1, 0x3fef06fe0a31b715, 0x3feef1a7373aa9cb,
    0x3feedea64c123422, 0x3feece086061892d, 0x3feebfdad5362a27, 0x3feeb42b569d4f82, 0x3feeab07dd485429,
    0x3feea47eb03a5585, 0x3feea09e667f3bcd, 0x3fee9f75e8ec5f74, 0x3feea11473eb0187, 0x3feea589994cce13,
    0x3feeace5422aa0db, 0x3feeb737b0cdc5e5, 0x3feec49182a3f090, 0x3feed503b23e255d, 0x3feee89f995ad3ad,
    0x3feeff76f2fb5e47, 0x3fef199bdd85529c, 0x3fef3720dcef9069, 0x3fef5818dcfba487, 0x3fef7c97337b9b5f,
    0x3fefa4afa2a490da, 0x3fefd0765b6e4540};
inline constexpr double kExp2Shift = 0x1.8p+47; // rounds to a multiple of 1/32
inline constexpr double kExp2Poly[3] = {0x1.c6af84b912394p-5, 0x1.ebfce50fac4f3p-3, 0x1.62e42ff0c52d6p-1};

// Table look-ups; the masked forms leave nothing undefined.
__attribute__((target("avx2,fma"), always_inline)) inline __m256d GatherDoubles(const uint64_t* table,
                                                                                __m128i slot)
{
    const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    return _mm256_mask_i32gather_pd(_mm256_setzero_pd(), reinterpret_cast<const double*>(table), slot, all,
                                    8);
}

__attribute__((target("avx2,fma"), always_inline)) inline __m256i GatherBits(const uint64_t* table,
                                                                             __m256i slot)
{
    return _mm256_mask_i64gather_epi64(_mm256_setzero_si256(), reinterpret_cast<const long long*>(table),
                                       slot, _mm256_set1_epi64x(-1), 8);
}

// Four results and the lanes (bits 0..3) the library takes another path for.
struct Power4 {
    __m128 value;
    int uncovered;
};

// The same before the final rounding to float.
struct Power4Wide {
    __m256d value;
    int uncovered;
};

__attribute__((target("avx2,fma"), always_inline)) inline Power4Wide PowerOf4Wide(__m128 x, __m256d y)
{
    const __m128i ix = _mm_castps_si128(x);
    // x positive, normal and finite: ix - 0x00800000 below 0x7f000000, unsigned.
    const __m128i off = _mm_sub_epi32(ix, _mm_set1_epi32(0x00800000));
    const __m128i outside = _mm_cmpgt_epi32(_mm_xor_si128(off, _mm_set1_epi32(INT32_MIN)),
                                            _mm_set1_epi32(static_cast<int32_t>(0x7effffffu ^ 0x80000000u)));

    const __m128i tmp = _mm_sub_epi32(ix, _mm_set1_epi32(0x3f330000));
    const __m128i slot = _mm_and_si128(_mm_srli_epi32(tmp, 19), _mm_set1_epi32(15));
    const __m128i top = _mm_and_si128(tmp, _mm_set1_epi32(static_cast<int32_t>(0xff800000u)));
    const __m128i iz = _mm_sub_epi32(ix, top);
    const __m128i k = _mm_srai_epi32(tmp, 23);
    const __m256d invc = GatherDoubles(kInverseC, slot);
    const __m256d logc = GatherDoubles(kLog2C, slot);
    const __m256d z = _mm256_cvtps_pd(_mm_castsi128_ps(iz));

    const __m256d r = _mm256_fmadd_pd(z, invc, _mm256_set1_pd(-1.0));
    const __m256d y0 = _mm256_add_pd(_mm256_cvtepi32_pd(k), logc);
    const __m256d r2 = _mm256_mul_pd(r, r);
    const __m256d a = _mm256_fmadd_pd(r, _mm256_set1_pd(kLog2Poly[0]), _mm256_set1_pd(kLog2Poly[1]));
    const __m256d p = _mm256_fmadd_pd(r, _mm256_set1_pd(kLog2Poly[2]), _mm256_set1_pd(kLog2Poly[3]));
    const __m256d r4 = _mm256_mul_pd(r2, r2);
    __m256d q = _mm256_fmadd_pd(r, _mm256_set1_pd(kLog2Poly[4]), y0);
    q = _mm256_fmadd_pd(r2, p, q);
    const __m256d log2x = _mm256_fmadd_pd(a, r4, q);
    const __m256d ylogx = _mm256_mul_pd(y, log2x);

    // |y log2 x| from about 126 on (overflow, underflow, NaN) takes the library's checks.
    const __m256i high =
        _mm256_and_si256(_mm256_srli_epi64(_mm256_castpd_si256(ylogx), 47), _mm256_set1_epi64x(0xffff));
    const __m256i large = _mm256_cmpgt_epi64(high, _mm256_set1_epi64x(0x80be));

    __m256d kd = _mm256_add_pd(ylogx, _mm256_set1_pd(kExp2Shift));
    const __m256i ki = _mm256_castpd_si256(kd);
    kd = _mm256_sub_pd(kd, _mm256_set1_pd(kExp2Shift));
    const __m256d f = _mm256_sub_pd(ylogx, kd);
    const __m256i j = _mm256_and_si256(ki, _mm256_set1_epi64x(31));
    const __m256i t = _mm256_add_epi64(GatherBits(kExp2J, j), _mm256_slli_epi64(ki, 47));
    const __m256d s = _mm256_castsi256_pd(t);
    const __m256d c = _mm256_fmadd_pd(f, _mm256_set1_pd(kExp2Poly[0]), _mm256_set1_pd(kExp2Poly[1]));
    const __m256d f2 = _mm256_mul_pd(f, f);
    __m256d e = _mm256_fmadd_pd(f, _mm256_set1_pd(kExp2Poly[2]), _mm256_set1_pd(1.0));
    e = _mm256_fmadd_pd(c, f2, e);
    e = _mm256_mul_pd(e, s);

    return {e, _mm_movemask_ps(_mm_castsi128_ps(outside)) | _mm256_movemask_pd(_mm256_castsi256_pd(large))};
}

__attribute__((target("avx2,fma"), always_inline)) inline Power4 PowerOf4(__m128 x, __m256d y)
{
    const Power4Wide wide = PowerOf4Wide(x, y);
    return {_mm256_cvtpd_ps(wide.value), wide.uncovered};
}

// y is one the library takes its main path for: not zero, infinite or NaN.
inline bool PowerExponentCovered(float y)
{
    const uint32_t iy = std::bit_cast<uint32_t>(y);
    return 2 * iy - 1 < 2u * 0x7f800000u - 1;
}

// One powf by the same steps in scalar registers; the library call only
// where the lanes would leave the argument to it.
__attribute__((target("avx2,fma"), always_inline)) inline float PowerOf1(float x, float y)
{
    const uint32_t ix = std::bit_cast<uint32_t>(x);
    if (__builtin_expect(ix - 0x00800000u >= 0x7f000000u || !PowerExponentCovered(y), 0))
        return powf(x, y);
    const uint32_t tmp = ix - 0x3f330000u;
    const uint32_t slot = (tmp >> 19) & 15;
    const uint32_t top = tmp & 0xff800000u;
    const double z = std::bit_cast<float>(ix - top);
    const double r = std::fma(z, std::bit_cast<double>(kInverseC[slot]), -1.0);
    const double y0 =
        static_cast<double>(static_cast<int32_t>(tmp) >> 23) + std::bit_cast<double>(kLog2C[slot]);
    const double r2 = r * r;
    const double a = std::fma(r, kLog2Poly[0], kLog2Poly[1]);
    const double p = std::fma(r, kLog2Poly[2], kLog2Poly[3]);
    const double r4 = r2 * r2;
    double q = std::fma(r, kLog2Poly[4], y0);
    q = std::fma(r2, p, q);
    const double ylogx = static_cast<double>(y) * std::fma(a, r4, q);
    if (__builtin_expect(((std::bit_cast<uint64_t>(ylogx) >> 47) & 0xffff) > 0x80be, 0))
        return powf(x, y);
    double kd = ylogx + kExp2Shift;
    const uint64_t ki = std::bit_cast<uint64_t>(kd);
    kd -= kExp2Shift;
    const double f = ylogx - kd;
    const double s = std::bit_cast<double>(kExp2J[ki % 32] + (ki << 47));
    const double c = std::fma(f, kExp2Poly[0], kExp2Poly[1]);
    const double f2 = f * f;
    double e = std::fma(f, kExp2Poly[2], 1.0);
    e = std::fma(c, f2, e);
    return static_cast<float>(e * s);
}

} // namespace powerlanes
