#pragma once
// OCTAVER: octave-down generator. Two read heads move through a ring at half
// the writer's speed; each reading is weighted by a half-sine window that is
// zero where its head jumps back, and the two readings are summed.

#include <cstddef>
#include <cstdint>

struct OCTAVER {
    int64_t sampleRate;    // stored only
    float* storage;        // ring of ringLength + 4 samples (slack after the ring)
    float* window;         // one weight per ring position
    int64_t storageLength; // samples OctaverClear zeroes; 0 once destroyed
    int64_t headA;         // 0 .. halfLength - 1
    int64_t headB;         // halfLength .. ringLength - 1
    int64_t writePos;      // position of the next pair to be written
    int64_t halfLength;
    int64_t ringLength;
    int64_t pendingCount; // 1 while an odd block left the first sample of a pair
};

static_assert(offsetof(OCTAVER, sampleRate) == 0);
static_assert(offsetof(OCTAVER, storage) == 8);
static_assert(offsetof(OCTAVER, window) == 16);
static_assert(offsetof(OCTAVER, storageLength) == 24);
static_assert(offsetof(OCTAVER, headA) == 32);
static_assert(offsetof(OCTAVER, headB) == 40);
static_assert(offsetof(OCTAVER, writePos) == 48);
static_assert(offsetof(OCTAVER, halfLength) == 56);
static_assert(offsetof(OCTAVER, ringLength) == 64);

// The ring length actually used for a requested one: the heads only jump at
// zero weight when the length is even, and need at least 4 samples to sit a
// quarter ring apart. Odd lengths move to the neighbour divisible by 4, so
// the heads are exactly a quarter apart (11025 Hz: 2205 -> 2204).
int64_t OctaverRingLength(int64_t requested);

// Allocates the ring and the window for a ring of (about) length samples, see
// OctaverRingLength. Made on a zeroed or destroyed record. kBassNoBuffers when
// the allocation fails (the record is left unchanged).
int64_t OctaverCreate(OCTAVER* o, int64_t sampleRate, int64_t length);
// Checks the record only.
int64_t OctaverParameter(OCTAVER* o, int64_t, int64_t);
// Writes n output samples from n input samples; out may equal in. Any split
// of a stream into blocks, odd lengths included, gives the same output.
int64_t OctaverProcess(OCTAVER* o, float* out, const float* in, int64_t n);
// Silences the ring; heads and writer stay where they are.
int64_t OctaverClear(OCTAVER* o);
// Releases ring and window.
int64_t OctaverDestroy(OCTAVER* o);
