#pragma once
// The clipper's block work exists twice with identical results: for SSE2,
// which every x86-64 processor has, and for AVX2, taken at run time where the
// processor and the system support it.

#include "Zelk4BandClip/source/plugcore.h"

enum class ClipPath { Sse2, Avx2 };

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
void ClipPieceAvx2(CORE* core, float* const* out, const float* const* in, long at, long n, long channels);
