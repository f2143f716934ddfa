#pragma once
// Peak-history recorder: 256 points, each the largest absolute value fed
// while it was current. The record travels byte for byte inside engine images.

#include <cmath>
#include <cstddef>
#include <cstdint>

struct WAVEFORM {
    float peak[256];
    int64_t count;   // completed points, also the index of the point being filled
    int64_t counter; // samples fed into the current point
};

static_assert(sizeof(WAVEFORM) == 1040);
static_assert(offsetof(WAVEFORM, peak) == 0);
static_assert(offsetof(WAVEFORM, count) == 1024);
static_assert(offsetof(WAVEFORM, counter) == 1032);

inline constexpr int64_t kWaveformPoints = 256;

// Clears every point and both counts. 0, or -1 for a null record.
long WaveformInit(WAVEFORM* w);
// Clears the history only when it holds a completed point, so a point that
// spans a block boundary keeps filling. 0, or -1 for a null record.
long WaveformStart(WAVEFORM* w);

// Feeds one sample; a chunk length of 1 or less makes every sample a point.
// Returns -1 for a null record and once the history is full. Inline because
// the engines call it per sample.
inline long WaveformSample(WAVEFORM* w, float sample, long chunkLength)
{
    if (!w)
        return -1;
    // Unsigned compare also refuses a corrupted negative count.
    if (static_cast<uint64_t>(w->count) >= static_cast<uint64_t>(kWaveformPoints))
        return -1;
    const float a = std::fabs(sample);
    if (a > w->peak[w->count])
        w->peak[w->count] = a;
    if (++w->counter < chunkLength)
        return 0;
    w->counter = 0;
    if (++w->count >= kWaveformPoints)
        return -1;
    w->peak[w->count] = 0.0f;
    return 0;
}
