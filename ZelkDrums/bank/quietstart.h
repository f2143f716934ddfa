// Where a recording starts: at the last quiet sample before its stroke, so
// that its first sample is next to silence and the stroke sounds on time.
// The bank's generator and its resampled copies cut by the same rule.
#pragma once

#include <cmath>
#include <cstddef>

namespace drumbank {

// The most a recording's first sample may be, against its peak: -50 dB,
// far under the stroke that follows within milliseconds.
inline constexpr double kQuietStart = 0.00316;

// A stroke begins where it first reaches -20 dB of its peak.
inline constexpr double kStroke = 0.1;

// Index of the first of n samples reaching kStroke of the peak; n when none does.
template <typename Sample>
size_t Onset(const Sample* x, size_t n, double peak)
{
    size_t onset = 0;
    while (onset < n && std::fabs(static_cast<double>(x[onset])) < kStroke * peak)
        ++onset;
    return onset;
}

// Index of the last of the first `end` samples at most kQuietStart of the
// peak; n when every one of them is louder.
template <typename Sample>
size_t LastQuiet(const Sample* x, size_t n, size_t end, double peak)
{
    size_t start = end;
    while (start > 0 && std::fabs(static_cast<double>(x[start - 1])) > kQuietStart * peak)
        --start;
    return start == 0 ? n : start - 1;
}

// Index of the last sample at most kQuietStart of the peak before the
// onset; n when every sample before it is louder.
template <typename Sample>
size_t QuietStart(const Sample* x, size_t n, double peak)
{
    return LastQuiet(x, n, Onset(x, n, peak), peak);
}

} // namespace drumbank
