#pragma once

// Level scale of the compressor: 6 dB per doubling of amplitude,
// dB = 6 * log2(amplitude), amplitude = 2^(dB / 6).

// Position of the amplitude x on a dB scale from bottom (0) to top (1),
// clamped to 0..1. Zero, negative and NaN amplitudes sit at the bottom.
float float_to_db_scale(float x, float top, float bottom);

// Amplitude of the position v on a dB scale from bottom (v = 0) to top
// (v = 1); v is not clamped.
float db_scale_to_float(float v, float top, float bottom);
