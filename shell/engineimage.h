#pragma once

#include "dsp/waveform.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Reading an engine image: the record's bytes as a message delivered them,
// with no alignment promise, so every field is copied out.
namespace Zelk {

template <typename T> T readImageField(const void* image, std::size_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(image) + offset, sizeof value);
    return value;
}

// The points a history holds.
constexpr std::int32_t kImageHistoryPoints = sizeof(WAVEFORM::peak) / sizeof(float);

// A history's point count: the low half of its count field, clamped to what a
// history holds.
inline std::int32_t imagePointCount(const void* image, std::size_t countOffset)
{
    const std::int32_t count = readImageField<std::int32_t>(image, countOffset);
    return count < 0 ? 0 : (count > kImageHistoryPoints ? kImageHistoryPoints : count);
}

// Peak i of the history whose peaks start at peakOffset.
inline float imagePeak(const void* image, std::size_t peakOffset, std::int32_t i)
{
    return readImageField<float>(image, peakOffset + static_cast<std::size_t>(i) * sizeof(float));
}

} // namespace Zelk
