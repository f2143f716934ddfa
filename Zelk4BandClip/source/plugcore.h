#pragma once
// Four-band soft-clipper engine. The whole record is sent to the controller
// byte for byte after every block, so its layout is fixed.

#include "dsp/polyfilter.h"
#include "dsp/waveform.h"

#include <cstddef>
#include <cstdint>

// A band peak occupies 8 bytes in the image; the upper 4 carry nothing.
struct BANDPEAK {
    float value;
    uint32_t reserved;
};

struct CORE {
    int64_t channels;
    int64_t sampleRate;
    int64_t maxBlock; // length of every work buffer
    float gain;       // linear input gain
    float limit[4];   // clip limit per band, linear
    float soft;       // knee width, linear
    int64_t band;     // 0: all bands summed, 1..4: that band alone
    float inPeak;     // block peaks, cleared by every CoreProcess
    float outPeak;
    BANDPEAK bandPeak[4]; // after makeup gain, before clipping
    float learnedPeak[4]; // running maxima of bandPeak while learning
    int64_t bypass;
    int64_t learnState;
    POLYFILTER filter[8]; // bands 1..4 of the first channel, then of the second
    float* buffer[10];    // per channel: gained input, then bands 1..4
    int64_t chunkLength;  // samples per history point
    WAVEFORM inWave;      // pre-clip history
    WAVEFORM outWave;     // output history
};

static_assert(sizeof(BANDPEAK) == 8);
static_assert(sizeof(CORE) == 2936);
static_assert(offsetof(CORE, channels) == 0);
static_assert(offsetof(CORE, sampleRate) == 8);
static_assert(offsetof(CORE, maxBlock) == 16);
static_assert(offsetof(CORE, gain) == 24);
static_assert(offsetof(CORE, limit) == 28);
static_assert(offsetof(CORE, soft) == 44);
static_assert(offsetof(CORE, band) == 48);
static_assert(offsetof(CORE, inPeak) == 56);
static_assert(offsetof(CORE, outPeak) == 60);
static_assert(offsetof(CORE, bandPeak) == 64);
static_assert(offsetof(CORE, learnedPeak) == 96);
static_assert(offsetof(CORE, bypass) == 112);
static_assert(offsetof(CORE, learnState) == 120);
static_assert(offsetof(CORE, filter) == 128);
static_assert(offsetof(CORE, buffer) == 768);
static_assert(offsetof(CORE, chunkLength) == 848);
static_assert(offsetof(CORE, inWave) == 856);
static_assert(offsetof(CORE, inWave) + offsetof(WAVEFORM, count) == 1880);
static_assert(offsetof(CORE, inWave) + offsetof(WAVEFORM, counter) == 1888);
static_assert(offsetof(CORE, outWave) == 1896);
static_assert(offsetof(CORE, outWave) + offsetof(WAVEFORM, count) == 2920);
static_assert(offsetof(CORE, outWave) + offsetof(WAVEFORM, counter) == 2928);

// Statuses: 0 ok, -1 null record, -2 work buffers or channel pointers missing.
enum : long { kCoreOk = 0, kCoreNoRecord = -1, kCoreNoBuffers = -2 };

// Zeroes the record, sets the defaults and allocates the work buffers.
// Every successful create must be paired with CoreDestroy before the next.
// -2 when the buffers cannot be allocated; the record is still usable, and
// CoreProcess then answers -2 with silent outputs.
long CoreCreate(CORE* core, long maxBlock, long channels, long sampleRate);
// Stores the settings and redesigns the band filters. A learn switch of 1
// arriving while idle starts learning and clears the learned peaks.
long CoreParameter(CORE* core, long bypass, long learn, float gain, float limit1, float limit2, float limit3,
                   float limit4, float soft, long band);
// Processes n frames of 1 or 2 channels; outputs may alias the inputs. Blocks
// longer than maxBlock run in pieces but count as one block for peaks,
// histories and learning.
long CoreProcess(CORE* core, float* const* outputs, const float* const* inputs, long n, long channels);
// Clears block and learned peaks.
long CoreClear(CORE* core);
// Releases the work buffers.
long CoreDestroy(CORE* core);

// Identity up to limit - knee, then a quarter sine into the limit.
float Clip_Soft(float x, float limit, float soft);
float Clip_Sinus(float x, float limit);
float Clip_Reziprok(float x, float limit);
float Clip_Hard(float x, float limit);
