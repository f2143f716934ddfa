#pragma once
// The multi-tap line one sample at a time, read straight off its definition:
// every tap with its own wrap, then the input stored over the oldest sample.
// The module sums over whole spans instead; tests hold it to this.

#include <cstdint>

#include "ZelkBass/source/multidelayline.h"

// Returns the unscaled tap sum for input x and advances the line.
inline float ReferenceTapSum(MULTIDELAYLINE& m, float x)
{
    const int64_t capacity = m.capacity;
    float* ring = m.ringBase;
    int64_t pos = m.ringPos - m.ringBase;
    float sum = 0.0f;
    for (int64_t j = 0; j < m.tapCount; ++j) {
        int64_t source = pos - m.tapDelay[j];
        if (source < 0)
            source += capacity;
        sum = m.tapGain[j] * ring[source] + sum;
    }
    ring[pos] = x;
    if (++pos >= capacity)
        pos = 0;
    m.ringPos = ring + pos;
    return sum;
}
