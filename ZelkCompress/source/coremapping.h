#pragma once

#include <cstdint>

// Normalized parameter values (0..1) to compressor engine values.
// Values outside 0..1 are clamped and NaN counts as 0, so no conversion to
// an integer is ever out of range.

// Host sample rate as a whole number of Hz, truncated toward zero; NaN and
// negative rates give 0, rates beyond int64 saturate.
int64_t CoreHostRate(double sampleRate);

// 1 only for a value of 1.0 (truncation), else 0.
long CoreSwitchOf(double value);

// -6..+12 dB as an amplitude, 0.5 to 4.0.
float CoreGainOf(double gainValue);

// -24..0 dB as an amplitude, 0.0625 to 1.0.
float CoreThresholdOf(double limitValue);

// 1 / ratio for a continuous ratio from 1 to 10.
float CoreSlopeOf(double ratioValue);

// 1 to 55 ms, in whole milliseconds of (hostRate / 1000) samples.
long CoreAttackSamplesOf(double attackValue, int64_t hostRate);

// 10 to 280 ms, in whole milliseconds of (hostRate / 1000) samples.
long CoreDecaySamplesOf(double decayValue, int64_t hostRate);
