// The gain recursion on the lane path. Only called where PowerLanesUsable().

#include "ZelkCompress/source/followlanes.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include <immintrin.h>

#include "ZelkCompress/source/powerlanes4.h"

// Everything below, and only that, may use AVX2 and FMA: the headers above
// keep their baseline code.
#pragma GCC target("avx2,fma")

#include "ZelkCompress/source/movingsum.h"

namespace {

using compresscore::GainFollower;
using compresscore::Law;

// The hard law's power inline: no call that clobbers the recursion's registers.
struct InlinePower {
    [[gnu::always_inline]] static inline float Of(float x, float y) { return powerlanes::PowerOf1(x, y); }
};

// Hard-law targets of frames i..i+3 (lanes from `valid` on are left alone).
[[gnu::always_inline]] inline void HardBlock(const Law& law, __m256d slope, const float* level, float* target,
                                             long i, int valid)
{
    const __m128 l = _mm_loadu_ps(level + i);
    const __m128 isHard = _mm_cmpgt_ps(l, _mm_set1_ps(law.hardFrom));
    const int hard = _mm_movemask_ps(isHard) & valid;
    if (hard == 0)
        return;
    const __m128 threshold = _mm_set1_ps(law.threshold);
    const __m128 below = _mm_div_ps(threshold, l);
    const __m128 above = _mm_div_ps(l, threshold);
    const powerlanes::Power4 power = powerlanes::PowerOf4(above, slope);
    alignas(16) float t[4];
    _mm_store_ps(t, _mm_mul_ps(below, power.value));
    if (__builtin_expect((power.uncovered & hard) != 0, 0)) {
        alignas(16) float b[4];
        alignas(16) float a[4];
        _mm_store_ps(b, below);
        _mm_store_ps(a, above);
        for (int lane = 0; lane < 4; ++lane)
            if (power.uncovered & hard & (1 << lane))
                t[lane] = b[lane] * powf(a[lane], law.slope);
    }
    for (int lane = 0; lane < 4; ++lane)
        if (hard & (1 << lane))
            target[i + lane] = t[lane];
}

} // namespace

void FollowHardLanes(GainFollower& g, const Law& law, const float* level, float* target, long n,
                     float* applied)
{
    GainFollower f = g;
    long i = 0;
    if (!powerlanes::PowerExponentCovered(law.slope)) {
        // Every power is a library call then; lanes would gain nothing.
        for (long k = 0; k < n; ++k)
            if (level[k] > law.hardFrom)
                target[k] = (law.threshold / level[k]) * powf(level[k] / law.threshold, law.slope);
    } else {
        const __m256d slope = _mm256_set1_pd(static_cast<double>(law.slope));
        const auto validFrom = [n](long k) { return n - k >= 4 ? 15 : (1 << (n - k)) - 1; };
        long ahead = 0;
        for (; ahead < 8 && ahead < n; ahead += 4)
            HardBlock(law, slope, level, target, ahead, validFrom(ahead));
        for (; i + 4 <= n; i += 4) {
            if (ahead < n) {
                HardBlock(law, slope, level, target, ahead, validFrom(ahead));
                ahead += 4;
            }
            f.Follow(target, i, i + 4, applied);
        }
    }
    f.Follow(target, i, n, applied);
    applied[n] = f.current;
    g = f;
}

void FollowMovingSumLanes(long channels, GainFollower& g, float& rmsSum, compresscore::Ring& ring,
                          const Law& law, const float* const* scaled, float* const* delayed, long n,
                          float* applied)
{
    if (channels == 1)
        compresscore::FollowMovingSum<1, InlinePower>(g, rmsSum, ring, law, scaled, delayed, n, applied);
    else
        compresscore::FollowMovingSum<2, InlinePower>(g, rmsSum, ring, law, scaled, delayed, n, applied);
}
