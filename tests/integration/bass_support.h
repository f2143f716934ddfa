#pragma once

// Helpers shared by the ZelkBass bundle tests.
#include "bundles.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace zelk::test {

constexpr const char* kBassBundle = "ZelkBass";

// The processor's 28-byte state: int32 bypass, then Direct, Sub, Drive, Gain,
// Contur and Cabinet as float32, little-endian.
inline std::vector<uint8_t> bassState(int32_t bypass, std::vector<float> values)
{
    std::vector<uint8_t> bytes(4 + 4 * values.size());
    std::memcpy(bytes.data(), &bypass, 4);
    if (!values.empty())
        std::memcpy(bytes.data() + 4, values.data(), 4 * values.size());
    return bytes;
}

inline std::vector<float> bassStateFloats(const std::vector<uint8_t>& bytes)
{
    std::vector<float> values(bytes.size() > 4 ? (bytes.size() - 4) / 4 : 0);
    if (!values.empty())
        std::memcpy(values.data(), bytes.data() + 4, 4 * values.size());
    return values;
}

} // namespace zelk::test
