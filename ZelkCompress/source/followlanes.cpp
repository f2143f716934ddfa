#include "ZelkCompress/source/followlanes.h"

#include <cmath>

#include <immintrin.h>

#include "ZelkCompress/source/powerlanes4.h"

namespace {

// Hard-law targets of frames i..i+3 (lanes from `valid` on are left alone).
__attribute__((target("avx2,fma"), always_inline)) inline void
HardBlock(const HardLaw& law, __m256d slope, const float* level, float* target, long i, int valid)
{
    const __m128 l = _mm_loadu_ps(level + i);
    const __m128 isHard = _mm_cmpgt_ps(l, _mm_set1_ps(law.from));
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

__attribute__((target("avx2,fma"))) void FollowHardLanes(compresscore::GainFollower& g, const HardLaw& law,
                                                         const float* level, float* target, long n,
                                                         float* applied)
{
    if (!powerlanes::PowerExponentCovered(law.slope)) {
        // Every power is a library call then; the lanes would gain nothing.
        for (long i = 0; i < n; ++i)
            if (level[i] > law.from)
                target[i] = (law.threshold / level[i]) * powf(level[i] / law.threshold, law.slope);
        compresscore::GainFollower f = g;
        for (long i = 0; i < n; ++i) {
            applied[i] = f.current;
            f.Step(target[i]);
        }
        applied[n] = f.current;
        g = f;
        return;
    }

    const __m256d slope = _mm256_set1_pd(static_cast<double>(law.slope));
    const auto validFrom = [n](long i) { return n - i >= 4 ? 15 : (1 << (n - i)) - 1; };
    // Targets run two blocks ahead of the frames they are for.
    long ahead = 0;
    for (; ahead < 8 && ahead < n; ahead += 4)
        HardBlock(law, slope, level, target, ahead, validFrom(ahead));

    compresscore::GainFollower f = g;
    long i = 0;
    for (; i + 4 <= n; i += 4) {
        if (ahead < n) {
            HardBlock(law, slope, level, target, ahead, validFrom(ahead));
            ahead += 4;
        }
        for (long k = i; k < i + 4; ++k) {
            applied[k] = f.current;
            f.Step(target[k]);
        }
    }
    for (; i < n; ++i) {
        applied[i] = f.current;
        f.Step(target[i]);
    }
    applied[n] = f.current;
    g = f;
}
