// Turning a decoded hit into a bank recording: one channel, the bank's rate,
// from its onset to the end of its tail. Nothing else is done to the sound.
#pragma once

#include <cstddef>
#include <vector>

#include "ZelkDrums/bank/generator/decode.h"

namespace drumgen {

// The longest recording the bank takes, in samples.
inline constexpr size_t kMaxRecording = 344422;

// Where a tail counts as died away, against the hit's peak: -60 dB.
inline constexpr double kSilence = 0.001;

// Largest magnitude of a signal.
double Peak(const std::vector<float>& x);

// One channel: both channels averaged when they carry the same signal in
// time, else the louder one alone, so spaced microphones never comb-filter.
std::vector<float> ToMono(const Stereo& s);

// Resampled with libsoxr at its very high quality. Raising the source's
// rate by `semitones` before the conversion plays it that much higher.
std::vector<float> Resample(const std::vector<float>& x, double from, double to, double semitones = 0.0);

// The source as the bank resamples it: one channel, silence ahead of it (so
// that the resampler's ringing before a sharp stroke has room), at the
// bank's rate. Throws when the source starts on a step: a stroke with no
// silence before it.
std::vector<float> Prepare(const Stereo& s, double semitones);

// A hit cut out of its source.
struct Hit {
    std::vector<float> samples;
    size_t start = 0;            // index of the first sample in the resampled source
    size_t fadeStart = 0;        // index in `samples` where the closing fade begins
    bool endsWithSource = false; // the source itself ends before its tail died away
    bool cutAtLimit = false;     // the tail outlasts kMaxRecording
};

// Cuts the silence before the onset, starting at a sample next to silence
// (drumbank::QuietStart), and ends the recording with a short
// fade once its tail has fallen 60 dB below the peak, or where the source
// itself ends, or where kMaxRecording ends it.
Hit CutHit(const std::vector<float>& x);

} // namespace drumgen
