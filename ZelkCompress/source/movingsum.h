#pragma once
// The gain law and the moving-sum detector, frame by frame. The lane path
// compiles these a second time for AVX2 with its own power (followlanes.cpp):
// every function here is a template on the power or has internal linkage, so
// the two builds never stand in for each other.

#include <cmath>
#include <cstdint>

#include "ZelkCompress/source/corelaw.h"
#include "ZelkCompress/source/gainfollower.h"

namespace compresscore {

template <class Power> inline float HardTarget(const Law& law, float level)
{
    return (law.threshold / level) * Power::Of(level / law.threshold, law.slope);
}

static inline float KneeTarget(const Law& law, float level)
{
    const float below = law.kneeLow / level;
    const float above = level / law.kneeLow;
    return static_cast<float>(static_cast<double>(below) *
                              std::pow(static_cast<double>(above), 2.0 * static_cast<double>(law.slope)));
}

template <class Power> inline float TargetOf(const Law& law, float level)
{
    if (level > law.hardFrom)
        return HardTarget<Power>(law, level);
    if (law.knee && level > law.kneeLow)
        return KneeTarget(law, level);
    return kNoTarget;
}

// Moving-sum detector: the level measures the ring after the gain factor,
// so the ring, the sum and the gain move together frame by frame.
template <long Ch, class Power>
void FollowMovingSum(GainFollower& g, float& rmsSum, Ring& ring, const Law& law, const float* const* scaled,
                     float* const* delayed, long n, float* applied)
{
    GainFollower f = g;
    float sum = rmsSum;
    float* const base = ring.base;
    const int64_t length = ring.length;
    int64_t pos = ring.pos;
    for (long i = 0; i < n; ++i) {
        applied[i] = f.current;
        for (long ch = 0; ch < Ch; ++ch) {
            delayed[ch][i] = base[pos + ch];
            base[pos + ch] = f.current * scaled[ch][i];
        }
        int64_t w = pos - 16 * Ch;
        if (w < 0)
            w += length;
        for (long ch = 0; ch < Ch; ++ch)
            sum = sum - std::fabs(base[w + ch]);
        for (long ch = 0; ch < Ch; ++ch)
            sum = sum + std::fabs(base[pos + ch]);
        f.Step(TargetOf<Power>(law, sum / 12.0f));
        pos += Ch;
        if (pos > length - Ch)
            pos = 0;
    }
    applied[n] = f.current;
    g = f;
    rmsSum = sum;
    ring.pos = pos;
}

} // namespace compresscore
