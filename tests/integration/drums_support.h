#pragma once

// What the ZelkDrums integration tests share: its bundle, state streams and
// the reading of its eight output buses.
#include "bundles.h"

#include "host/plugin.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zelk::test {

constexpr const char* kDrumsBundle = "ZelkDrums";
constexpr int kDrumsBuses = 8;

// The processor's state: eight little-endian float32 values.
inline std::vector<uint8_t> drumsState(const std::vector<float>& values)
{
    std::vector<uint8_t> bytes(values.size() * 4);
    for (size_t i = 0; i < values.size(); ++i)
        std::memcpy(bytes.data() + 4 * i, &values[i], 4);
    return bytes;
}

inline std::vector<float> drumsStateFloats(const std::vector<uint8_t>& bytes)
{
    std::vector<float> values(bytes.size() / 4);
    for (size_t i = 0; i < values.size(); ++i)
        std::memcpy(&values[i], bytes.data() + 4 * i, 4);
    return values;
}

// Largest magnitude on a bus (both channels) within samples [from, to).
inline float busPeak(host::ProcessBlock& block, int bus, int from, int to)
{
    float peak = 0;
    for (int c = 0; c < 2; ++c)
        for (int i = from; i < to; ++i)
            peak = std::fmax(peak, std::fabs(block.output32(bus, c)[i]));
    return peak;
}

// Both channels of one bus, one after the other.
inline std::vector<float> busSamples(host::ProcessBlock& block, int bus, int n)
{
    std::vector<float> samples;
    for (int c = 0; c < 2; ++c)
        samples.insert(samples.end(), block.output32(bus, c), block.output32(bus, c) + n);
    return samples;
}

} // namespace zelk::test
