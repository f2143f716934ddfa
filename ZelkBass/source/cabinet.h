#pragma once
// The two cabinet reflection patterns: tap count, gains and delays in samples
// at 44100 Hz. The engine converts the delays to its rate on its own copy.

#include <cstdint>

inline constexpr int64_t kCabinetTableRate = 44100;

inline constexpr int32_t iCabinet_10 = 17;
inline constexpr float fCabinet_10[32] = {0.79f, 0.49f, 0.14f, 0.05f, 0.09f, 0.07f, 0.07f, 0.04f, 0.07f,
                                          0.06f, 0.14f, 0.05f, 0.07f, 0.04f, 0.04f, 0.03f, 0.01f};
inline constexpr int64_t lCabinet_10[32] = {12,  22,  31,  46,  59,  65,  77,  85, 90,
                                            103, 110, 121, 128, 143, 148, 160, 210};

inline constexpr int32_t iCabinet_12 = 27;
inline constexpr float fCabinet_12[32] = {1.0f,  0.35f, 0.27f, 0.07f, 0.02f, 0.11f, 0.10f, 0.08f, 0.0f,
                                          0.12f, 0.05f, 0.02f, 0.01f, 0.01f, 0.01f, 0.03f, 0.01f, 0.01f,
                                          0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f};
inline constexpr int64_t lCabinet_12[32] = {2,   16,  30,  39,  49,  55,  60,  72,  77,
                                            89,  102, 113, 116, 128, 175, 250, 257, 267,
                                            275, 284, 289, 293, 301, 308, 325, 333, 344};
