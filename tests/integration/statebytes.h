#pragma once

// The effects' state streams: a 32-bit bypass followed by the float values.

#include <cstdint>
#include <cstring>
#include <vector>

namespace zelk::test {

inline std::vector<uint8_t> stateBytes(int32_t bypass, std::vector<float> values)
{
    std::vector<uint8_t> bytes(4 + 4 * values.size());
    std::memcpy(bytes.data(), &bypass, 4);
    if (!values.empty())
        std::memcpy(bytes.data() + 4, values.data(), 4 * values.size());
    return bytes;
}

inline std::vector<float> stateFloats(const std::vector<uint8_t>& bytes)
{
    std::vector<float> values(bytes.size() > 4 ? (bytes.size() - 4) / 4 : 0);
    if (!values.empty())
        std::memcpy(values.data(), bytes.data() + 4, 4 * values.size());
    return values;
}

} // namespace zelk::test
