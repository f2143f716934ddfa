#pragma once

#include <cmath>
#include <cstdint>

namespace Zelk {

// The host's sample rate as the whole number the engines take. A rate that is
// not a positive finite number becomes 0, which every engine treats as "no
// setup"; absurdly high rates are capped so the conversion stays defined.
inline long wholeSampleRate(double sampleRate)
{
    constexpr double kHighest = 10'000'000.0;
    if (!(sampleRate > 0.0))
        return 0;
    return static_cast<long>(std::trunc(sampleRate < kHighest ? sampleRate : kHighest));
}

// The host's maximum block size as the engines take it: at least one sample.
inline long maxBlockSize(std::int32_t maxSamplesPerBlock)
{
    return maxSamplesPerBlock > 0 ? maxSamplesPerBlock : 1;
}

} // namespace Zelk
