#pragma once

#include <cstdint>

#include "dsp/waveform.h"

// Whole-run helpers for the engines' histories: magnitude peaks over spans of
// samples and history feeding that finds where points complete instead of
// counting sample by sample. Both give exactly what the per-sample steps give:
// a larger magnitude replaces the peak, a NaN never does, and the largest of a
// set does not depend on the order it is taken in.

// A sequence of samples: one channel (right null), or two channels taken
// frame by frame, left then right.
struct SampleRun {
    const float* left;
    const float* right;
};

// Largest of peak and the magnitudes of samples [first, first + count).
float RunPeak(SampleRun run, int64_t first, int64_t count, float peak);

// Same as WaveformSample on each of the count samples in order.
void WaveformFeedRun(WAVEFORM* w, SampleRun run, int64_t count, long chunkLength);

// Same as WaveformSample on count samples that all equal value.
void WaveformFeedConstant(WAVEFORM* w, float value, int64_t count, long chunkLength);
