#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

// Music-like stereo material: partials in every band plus noise, peaking near
// 1. With swell the partials rise and fall at 0.7 Hz between 0.2 and 1.
inline void MakeMusic(std::vector<float> (&source)[2], std::size_t frames, double rate, bool swell)
{
    unsigned seed = 1;
    for (int ch = 0; ch < 2; ++ch) {
        source[ch].resize(frames);
        for (std::size_t i = 0; i < frames; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const double t = static_cast<double>(i) / rate;
            const double level = swell ? 0.6 + 0.4 * std::sin(2 * M_PI * 0.7 * t) : 1.0;
            source[ch][i] = static_cast<float>(level * (0.4 * std::sin(2 * M_PI * (55 + ch) * t) +
                                                        0.25 * std::sin(2 * M_PI * 440 * t) +
                                                        0.15 * std::sin(2 * M_PI * 3520 * t)) +
                                               0.1 * ((seed >> 8) / 8388608.0 - 1.0));
        }
    }
}
