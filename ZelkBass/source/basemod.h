#pragma once
// Delay and filter modules of the bass engine's family: each a plain record
// that owns its sample storage, with free functions returning a status
// (modstatus.h). Records start zeroed or destroyed; Create on a record that
// still holds storage would lose it.
//
// Common rules: a null record answers kBassNullRecord; processing without
// storage kBassNoStorage; a count <= 0 does nothing; a failed allocation (or
// an impossible size) answers kBassNoBuffers and leaves the record as it was.
// A ring without samples (size 0) outputs silence. Every process function
// reads an input sample before writing its output sample, so out may equal in.

#include <cstddef>
#include <cstdint>

#include "ZelkBass/source/multidelayline.h"

struct ALLPASS {
    float* storage;
    int64_t capacity;   // samples allocated
    int64_t ringLength; // samples in use
    float coefficient;  // 0 .. 1, 0.4 after creation
    float* ringBase;
    float* ringEnd;
    float* ringPos;
};

struct COMPFILTER {
    float* storage;
    int64_t capacity;
    int64_t ringLength;
    float coefficient;
    float* ringBase;
    float* ringEnd;
    float* ringPos;
};

struct DELAYLINE {
    float* storage;
    int64_t capacity;
    int64_t ringLength;
    float* ringBase;
    float* ringEnd;
    float* ringPos;
};

struct INTEGRATOR {
    float* storage;
    int64_t capacity;
    int64_t ringLength;
    float* ringBase;
    float* ringEnd;
    float* ringPos;
};

struct MULTICOMP {
    float* storage;
    int64_t capacity; // also the ring length
    int64_t tapA, tapB, tapC;
    float coefficient;
    float* ringBase;
    float* ringEnd;
    float* ringPos;
};

inline constexpr int kFdnLines = 8;
inline constexpr int64_t kFdnLineLength[kFdnLines] = {1896, 2337, 2601, 2955, 3219, 3484, 3925, 4277};

struct FDN {
    float* lineStorage[kFdnLines];
    int64_t lineLength[kFdnLines];
    float feedback;
    float mix;
    float* lineBase[kFdnLines];
    float* lineEnd[kFdnLines];
    float* linePos[kFdnLines];
};

static_assert(offsetof(ALLPASS, coefficient) == 24 && offsetof(ALLPASS, ringBase) == 32 &&
              sizeof(ALLPASS) == 56);
static_assert(offsetof(COMPFILTER, coefficient) == 24 && sizeof(COMPFILTER) == 56);
static_assert(offsetof(DELAYLINE, ringBase) == 24 && sizeof(DELAYLINE) == 48);
static_assert(offsetof(INTEGRATOR, ringBase) == 24 && sizeof(INTEGRATOR) == 48);
static_assert(offsetof(MULTICOMP, coefficient) == 40 && offsetof(MULTICOMP, ringBase) == 48 &&
              sizeof(MULTICOMP) == 72);
static_assert(offsetof(FDN, feedback) == 128 && offsetof(FDN, lineBase) == 136 && sizeof(FDN) == 328);

// ALLPASS: allpass delay of the ring length with the input scaled by 0.8.
int64_t AllpassCreate(ALLPASS* r, int64_t size);
int64_t AllpassClear(ALLPASS* r);
// length >= 0 sets the ring length (growing past the capacity starts a new
// zeroed ring); a coefficient outside 0 .. 1 is ignored.
int64_t AllpassParameter(ALLPASS* r, int64_t length, float coefficient);
int64_t AllpassDestroy(ALLPASS* r);
int64_t AllpassProcess(ALLPASS* r, float* out, const float* in, int64_t count);

// COMPFILTER: feedback comb, y[n] = x[n - N] + g * y[n - N].
int64_t CompfilterCreate(COMPFILTER* r, int64_t size);
int64_t CompfilterClear(COMPFILTER* r);
int64_t CompfilterParameter(COMPFILTER* r, int64_t length, float coefficient);
int64_t CompfilterDestroy(COMPFILTER* r);
int64_t CompfilterProcess(COMPFILTER* r, float* out, const float* in, int64_t count);
int64_t CompfilterProcessSum(COMPFILTER* r, float* out, const float* in, int64_t count);

// DELAYLINE: pure delay of the ring length.
int64_t DelaylineCreate(DELAYLINE* r, int64_t size);
int64_t DelaylineClear(DELAYLINE* r);
int64_t DelaylineParameter(DELAYLINE* r, int64_t length);
int64_t DelaylineDestroy(DELAYLINE* r);
int64_t DelaylineProcess(DELAYLINE* r, float* out, const float* in, int64_t count);
int64_t DelaylineProcessSum(DELAYLINE* r, float* out, const float* in, int64_t count);

// MULTICOMP: feedback comb read at three taps (4N/9+1, 3N/7+1, N/3+1).
int64_t MulticompCreate(MULTICOMP* r, int64_t size);
int64_t MulticompClear(MULTICOMP* r);
// A new length (>= 0, different from the current one) replaces the ring with
// a zeroed one of that length and recomputes the taps.
int64_t MulticompParameter(MULTICOMP* r, int64_t length, float coefficient);
int64_t MulticompDestroy(MULTICOMP* r);
int64_t MulticompProcess(MULTICOMP* r, float* out, const float* in, int64_t count);
int64_t MulticompProcessSum(MULTICOMP* r, float* out, const float* in, int64_t count);

// FDN: four feedback delay lines (eight are kept) mixed through a
// Householder-style matrix. Created with feedback and mix 0: plain delays.
int64_t FdnCreate(FDN* r, int64_t size);
// Zeroes the lines and restarts their positions.
int64_t FdnClear(FDN* r);
// Values outside 0 .. 1 are ignored.
int64_t FdnParameter(FDN* r, float feedback, float mix);
int64_t FdnDestroy(FDN* r);
int64_t FdnProcess(FDN* r, float* out, const float* in, int64_t count);

// INTEGRATOR: mean of the last N inputs, the current one included.
int64_t IntegratorCreate(INTEGRATOR* r, int64_t size);
int64_t IntegratorClear(INTEGRATOR* r);
// Lengths below 1 are ignored; longer than the capacity means the capacity.
int64_t IntegratorParameter(INTEGRATOR* r, int64_t length);
int64_t IntegratorDestroy(INTEGRATOR* r);
int64_t IntegratorProcess(INTEGRATOR* r, float* out, const float* in, int64_t count);
