#pragma once

#include "plugcore.h"

#include <cstdint>

// What the controller reads from an engine image: the point count and the
// three peak histories, as positions on the -18..0 dB scale of the diagram.
// The image arrives as untyped bytes of sizeof(CORE), so every field is
// copied out rather than read in place.

struct ImagePoint {
    float input;  // input level position, 0..1
    float output; // output level position, 0..1
    float gain;   // gain factor position, 1 = no reduction
};

inline constexpr uint32_t kImageSize = sizeof(CORE);
inline constexpr int kImageMaxPoints = sizeof(WAVEFORM::peak) / sizeof(float);

// The input history's point count, clamped to 0..kImageMaxPoints.
int ImagePointCount(const void* image);

// Point i (0 <= i < kImageMaxPoints) of the three histories.
ImagePoint ImagePointAt(const void* image, int i);
