#pragma once
// Bass engine: direct input, octave-down signal and a processed path (80 Hz
// high-pass, pre-gain, tape saturation, contour low-pass, optional cabinet)
// mixed on the first channel; further output channels carry copies.

#include <cstdint>

#include "ZelkBass/source/multidelayline.h"
#include "ZelkBass/source/octaver.h"
#include "ZelkBass/source/saturation.h"
#include "dsp/polyfilter.h"

struct CORE {
    int64_t channels; // as given to CoreCreate; processing does not read it
    int64_t sampleRate;
    int64_t maxBlock; // length of each work buffer
    float direct;     // mix level of the input
    float sub;        // mix level of the octave signal (2 x Sub)
    float drive;      // mix level of the processed path (4 x Drive)
    float gain;       // saturation amount 0 .. 1
    int64_t cabinet;  // 0 none, 1 table 10, 2 table 12
    float inPeak;     // block peak of |input|
    float outPeak;    // block peak of |output|
    int64_t bypass;
    POLYFILTER contourFilter;
    POLYFILTER highPassFilter;
    OCTAVER octaver;
    MULTIDELAYLINE cabinetLine;
    float* subBuffer;
    float* filterBuffer;
    float* driveBuffer;
};

// All functions answer kBassOk, kBassNullRecord for a null record, or
// kBassNoBuffers where setup or buffers are missing (modstatus.h).

// Made on a zeroed record or one created before (its buffers are released
// first). Refuses sample rates and block sizes of 0 or below, and leaves the
// record without buffers when an allocation fails.
long CoreCreate(CORE* c, long maxBlock, long channels, long sampleRate);
// Mix values are normalized 0 .. 1 (out of range and NaN are pulled in).
// Redesigns the filters and, with a cabinet selected, recopies its taps.
long CoreParameter(CORE* c, long bypass, float direct, float sub, float drive, float gain, float contur,
                   float cabinet);
// Any block length; blocks longer than maxBlock run in pieces with the same
// result. out may equal in.
long CoreProcess(CORE* c, float* const* out, const float* const* in, long n, long channels);
// Resets the meters.
long CoreClear(CORE* c);
long CoreDestroy(CORE* c);
