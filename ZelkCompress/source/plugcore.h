#pragma once

#include <cstddef>
#include <cstdint>

#include "dsp/waveform.h"

// Compressor engine: linear input gain, peak or moving-sum level, hard or
// soft knee, one gain factor shared by all channels, and a fixed delay ring.
// The record is sent to the controller byte for byte, so its layout is fixed.
struct CORE {
    float* buffer;        // sample memory owned by the record; the ring is its start
    int64_t bufferFrames; // sampleRate / 8
    int64_t channels;
    int64_t sampleRate;
    float gain;       // linear input gain
    float threshold;  // linear threshold
    float slope;      // 1 / ratio
    int32_t reserved; // always 0
    int64_t attackSamples;
    int64_t decaySamples;
    int64_t rmsMode;   // nonzero: moving-sum detector
    int64_t kneeMode;  // nonzero: soft knee
    float currentGain; // gain factor applied to every channel
    float gainMeter;   // currentGain at the start of the last block
    float inPeak;      // largest input magnitude of the last block, before gain
    float outPeak;     // largest output magnitude of the last block
    float* ringBase;
    float* ringEnd;
    float* ringPos;
    float attackStep;
    float decayStep;
    float targetGain;
    float rmsSum; // sum of ring magnitudes over the detector window
    int64_t bypass;
    int64_t chunkLength; // frames per history point
    WAVEFORM inWave;
    WAVEFORM outWave;
    WAVEFORM gainWave;
};

static_assert(sizeof(float*) == 8, "the engine image holds 8-byte pointers");
static_assert(sizeof(WAVEFORM) == 1040);
static_assert(sizeof(CORE) == 3272);
static_assert(offsetof(CORE, buffer) == 0);
static_assert(offsetof(CORE, bufferFrames) == 8);
static_assert(offsetof(CORE, channels) == 16);
static_assert(offsetof(CORE, sampleRate) == 24);
static_assert(offsetof(CORE, gain) == 32);
static_assert(offsetof(CORE, threshold) == 36);
static_assert(offsetof(CORE, slope) == 40);
static_assert(offsetof(CORE, reserved) == 44);
static_assert(offsetof(CORE, attackSamples) == 48);
static_assert(offsetof(CORE, decaySamples) == 56);
static_assert(offsetof(CORE, rmsMode) == 64);
static_assert(offsetof(CORE, kneeMode) == 72);
static_assert(offsetof(CORE, currentGain) == 80);
static_assert(offsetof(CORE, gainMeter) == 84);
static_assert(offsetof(CORE, inPeak) == 88);
static_assert(offsetof(CORE, outPeak) == 92);
static_assert(offsetof(CORE, ringBase) == 96);
static_assert(offsetof(CORE, ringEnd) == 104);
static_assert(offsetof(CORE, ringPos) == 112);
static_assert(offsetof(CORE, attackStep) == 120);
static_assert(offsetof(CORE, decayStep) == 124);
static_assert(offsetof(CORE, targetGain) == 128);
static_assert(offsetof(CORE, rmsSum) == 132);
static_assert(offsetof(CORE, bypass) == 136);
static_assert(offsetof(CORE, chunkLength) == 144);
static_assert(offsetof(CORE, inWave) == 152);
static_assert(offsetof(CORE, inWave.count) == 1176);
static_assert(offsetof(CORE, outWave) == 1192);
static_assert(offsetof(CORE, outWave.count) == 2216);
static_assert(offsetof(CORE, gainWave) == 2232);
static_assert(offsetof(CORE, gainWave.count) == 3256);
static_assert(offsetof(CORE, gainWave.counter) == 3264);

// The delay ring always spans this many floats once parameters are set.
inline constexpr long kCoreRingFloats = 512;

// Delay of the engine in frames for a channel count: 512 samples in mono,
// 256 frames in stereo; 0 for layouts the engine does not process.
constexpr long CoreDelayFrames(long channels)
{
    return (channels == 1 || channels == 2) ? kCoreRingFloats / channels : 0;
}

// Every function returns 0 on success and -1 for a null record.
// CoreCreate: -3 when the sample memory cannot be obtained (buffer stays null).
long CoreCreate(CORE* core, long maxBlock, long channels, long sampleRate);
long CoreParameter(CORE* core, long bypass, long rmsMode, long kneeMode, float gain, float threshold,
                   float slope, long attackSamples, long decaySamples);
// -3 without sample memory, -2 when a channel pointer it needs is null.
// Processes one or two channels; other counts write nothing. In place is fine.
long CoreProcess(CORE* core, float** out, float** in, long frames, long channels);
// For bypassed blocks: the input enters the delay ring as in the active path,
// but with the gain factor held, and the moving sum follows it. The ring so
// keeps time with the input and the active path resumes with no frame lost or
// played twice. Writes no output; -3 without sample memory, -2 when a channel
// pointer it needs is null.
long CoreFeedRing(CORE* core, float** in, long frames, long channels);
// -2 without sample memory.
long CoreClear(CORE* core);
long CoreDestroy(CORE* core);
