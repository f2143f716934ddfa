#pragma once
// MULTIDELAYLINE: a ring of past input read at up to 256 tap delays, each tap
// with its own gain, the sum scaled by one output level.

#include <cstddef>
#include <cstdint>

inline constexpr int64_t kMultidelaylineMaxTaps = 256;

struct MULTIDELAYLINE {
    float* storage; // the ring, capacity samples
    int64_t capacity;
    int64_t tapCount;                         // 0 .. 256
    int64_t tapDelay[kMultidelaylineMaxTaps]; // 0 .. capacity; 0 reads the oldest sample
    float tapGain[kMultidelaylineMaxTaps];
    float level; // applied to the tap sum
    float* ringBase;
    float* ringEnd;
    float* ringPos; // receives the next input sample
};

static_assert(offsetof(MULTIDELAYLINE, storage) == 0);
static_assert(offsetof(MULTIDELAYLINE, capacity) == 8);
static_assert(offsetof(MULTIDELAYLINE, tapCount) == 16);
static_assert(offsetof(MULTIDELAYLINE, tapDelay) == 24);
static_assert(offsetof(MULTIDELAYLINE, tapGain) == 24 + 8 * 256);
static_assert(offsetof(MULTIDELAYLINE, level) == 24 + 12 * 256);
static_assert(offsetof(MULTIDELAYLINE, ringBase) == 32 + 12 * 256);
static_assert(sizeof(MULTIDELAYLINE) == 56 + 12 * 256);

// A fresh line is a plain delay of size samples at unity gain. Made on a
// zeroed or destroyed record; kBassNoBuffers for a negative or unobtainable
// size (record unchanged).
int64_t MultidelaylineCreate(MULTIDELAYLINE* m, int64_t size);
// Zeroes the ring; taps, level and position stay.
int64_t MultidelaylineClear(MULTIDELAYLINE* m);
// Stores the level and, for count >= 0, the first count taps: the count is
// limited to 256 and every delay to 0 .. capacity. kBassNoBuffers when taps
// are asked for without the arrays to copy them from (nothing changes).
int64_t MultidelaylineParameter(MULTIDELAYLINE* m, float level, int64_t count, const int64_t* delays,
                                const float* gains);
// Releases the ring; taps and level stay.
int64_t MultidelaylineDestroy(MULTIDELAYLINE* m);
// out[i] = level * sum of gain * input delayed by the tap's delay. out may
// equal in. A line of capacity 0 has nothing to read and outputs silence.
int64_t MultidelaylineProcess(MULTIDELAYLINE* m, float* out, const float* in, int64_t n);
// As MultidelaylineProcess, but adds the unscaled tap sum into out.
int64_t MultidelaylineProcessSum(MULTIDELAYLINE* m, float* out, const float* in, int64_t n);
