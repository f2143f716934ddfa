#pragma once
// Biquad filter record (low-pass, high-pass, constant-skirt band-pass) with
// unnormalised coefficients. The record travels byte for byte inside engine
// images, so its layout is fixed.

#include <cstddef>
#include <cstdint>

struct POLYFILTER {
    float level;     // stored only; nothing filters with it
    float frequency; // normalised w = min(1, f / (rate / 2)) of the last design
    float q;
    int64_t type; // design code of the last design
    int64_t sampleRate;
    float a2, a1, a0; // feedback; a0 divides every output sample
    float b2, b1, b0; // feed-forward
    float x2, x1;     // input history (x1 the most recent)
    float y2, y1;     // output history (y1 the most recent)
    int64_t reserved;
};

static_assert(sizeof(POLYFILTER) == 80);
static_assert(offsetof(POLYFILTER, level) == 0);
static_assert(offsetof(POLYFILTER, frequency) == 4);
static_assert(offsetof(POLYFILTER, q) == 8);
static_assert(offsetof(POLYFILTER, type) == 16);
static_assert(offsetof(POLYFILTER, sampleRate) == 24);
static_assert(offsetof(POLYFILTER, a2) == 32);
static_assert(offsetof(POLYFILTER, a1) == 36);
static_assert(offsetof(POLYFILTER, a0) == 40);
static_assert(offsetof(POLYFILTER, b2) == 44);
static_assert(offsetof(POLYFILTER, b1) == 48);
static_assert(offsetof(POLYFILTER, b0) == 52);
static_assert(offsetof(POLYFILTER, x2) == 56);
static_assert(offsetof(POLYFILTER, x1) == 60);
static_assert(offsetof(POLYFILTER, y2) == 64);
static_assert(offsetof(POLYFILTER, y1) == 68);
static_assert(offsetof(POLYFILTER, reserved) == 72);

enum : long { kPolyfilterLowpass = 1, kPolyfilterHighpass = 2, kPolyfilterBandpass = 4 };

// All functions return 0, or -1 for a null record.

// Stores the rate, sets unity coefficients and clears the history.
long PolyfilterCreate(POLYFILTER* f, long sampleRate);
// Redesigns the filter; the history is kept so this may run between blocks.
// An unknown type records the arguments but keeps the coefficients.
long PolyfilterParameter(POLYFILTER* f, long type, long frequency, long level, float q);
// Filters n samples; out and in must not overlap. n <= 0 does nothing.
long PolyfilterProcess(POLYFILTER* f, float* out, const float* in, long n);
long PolyfilterDestroy(POLYFILTER* f);
