// Turning a decoded hit into a bank recording: one channel, the bank's rate,
// from its onset to the end of its tail.
#pragma once

#include <vector>

#include "ZelkDrums/bank/generator/decode.h"

namespace drumgen {

// The bank's rate: most hosts run at 48 kHz (audio interfaces' and
// PipeWire's default, and video work), and playback takes one recording
// sample per output frame.
inline constexpr double kBankRate = 48000.0;

// Largest magnitude of a signal.
double Peak(const std::vector<float>& x);

// One channel: both channels averaged when they carry the same signal in
// time, else the louder one alone, so spaced microphones never comb-filter.
std::vector<float> ToMono(const Stereo& s);

// Resampled with libsoxr at its high quality.
std::vector<float> Resample(const std::vector<float>& x, double from, double to);

// Cuts the silence before the onset (keeping up to 1 ms of lead-in) and ends the
// recording once its tail stays below -60 dB of its peak, or at `limit`
// samples, with a short fade to zero.
std::vector<float> TrimToHit(const std::vector<float>& x, size_t limit);

// Turns down the peaks rising above `ceiling` with a gain that falls over
// 1 ms ahead of each and recovers over 30 ms; the body and the tail of the
// hit are left as they are. Returns whether anything was above.
bool LimitPeaks(std::vector<float>& x, double ceiling);

} // namespace drumgen
