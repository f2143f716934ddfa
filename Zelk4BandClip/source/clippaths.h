#pragma once
// The clipper's block work exists twice with identical results: for SSE2,
// which every x86-64 processor has, and for AVX2, taken at run time where the
// processor and the system support it.

#include "Zelk4BandClip/source/plugcore.h"

#include <stdint.h>

// Avx2 takes the lane sine in the knee where it is in use; Avx2LibrarySine
// always calls the library's sine, as Sse2 does.
enum class ClipPath { Sse2, Avx2, Avx2LibrarySine };

// True when AVX2 code may run here.
bool ClipAvx2Usable();
// The path CoreProcess takes.
ClipPath ClipBestPath();
// CoreProcess on the given path; AVX2 falls back to SSE2 where it is not usable.
long CoreProcessOn(ClipPath path, CORE* core, float* const* outputs, const float* const* inputs, long n,
                   long channels);

// One piece of at most maxBlock frames of 1 or 2 channels from frame `at`:
// gain, band split, makeup, block peaks and output. Leaves the pre-clip signal
// in the gained buffers and the output in the first band buffers, for the
// histories.
void ClipPieceSse2(CORE* core, float* const* out, const float* const* in, long at, long n, long channels);
void ClipPieceAvx2(CORE* core, float* const* out, const float* const* in, long at, long n, long channels,
                   bool laneSine);

// The library's sinf is resolved at load to a build for the processor; where
// that is its FMA build, ClipSineLanes gives the same bits on eight lanes at a
// time for every argument the knee passes. Arguments outside
// [+0, kLaneSineEnd) go to the library's sinf.
constexpr float kLaneSineEnd = 0x1.921fb6p+0f;

// The lane sine in place: v[i] = sinf(v[i]). AVX2 and FMA only.
void ClipSineLanes(float* v, long n);
// The knee's sines in place, lane by lane: m = e + c sin(m) for the lanes
// whose bit is set in knee[i], one byte for each eight floats. AVX2 and FMA
// only.
void ClipKneeSineLanes(float* magnitude, const uint8_t* knee, int vectors, float e, float c);
// True when ClipSineLanes equals `reference` on a set of checking arguments.
// AVX2 and FMA only.
bool ClipLaneSineAgrees(float (*reference)(float));
// True when the processor has AVX2 and FMA and the lane sine agrees with
// `reference`; checked once at load with the library's sinf.
bool ClipLaneSineChosen(float (*reference)(float));
bool ClipLaneSineInUse();
