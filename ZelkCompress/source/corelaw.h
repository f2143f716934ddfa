#pragma once
// The gain law of a block and the delay ring, shared by both paths.

#include <cstdint>
#include <limits>

namespace compresscore {

// A frame without a target: no gain factor is greater than +inf, so the
// attack test fails exactly as it does when there is no target.
constexpr float kNoTarget = std::numeric_limits<float>::infinity();

// Gain law of one block.
struct Law {
    float threshold;
    float slope;
    float kneeLow;
    float hardFrom; // the hard law applies above this level
    bool knee;
    bool lanes; // the hard law's powers may run in lanes
};

// The delay ring: a frame is read back when its slot comes round again.
struct Ring {
    float* base;
    int64_t length;
    int64_t pos;
};

} // namespace compresscore
