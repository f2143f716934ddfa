#pragma once

// Pieces the plug-ins' display converters are written from.

#include "shell/displaytext.h"

#include <cmath>
#include <cstdio>

namespace Zelk::converterformat {

// Host text requests may carry any double; keep the arithmetic defined.
inline float unit(float v)
{
    if (std::isnan(v))
        return 0.0f;
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// A whole number is formed by adding 0.5 and truncating toward zero.
inline int whole(float v)
{
    return static_cast<int>(v + 0.5f);
}

inline bool writePercent(char* text, int percent)
{
    std::snprintf(text, kConverterTextSize, "%d%%", percent);
    return true;
}

inline bool writeDecibels(char* text, float dB)
{
    std::snprintf(text, kConverterTextSize, "%.1f dB", static_cast<double>(dB));
    return true;
}

// The first text above the middle of the range, the second up to it.
inline bool writeChoice(char* text, float v, const char* above, const char* otherwise)
{
    std::snprintf(text, kConverterTextSize, "%s", unit(v) > 0.5f ? above : otherwise);
    return true;
}

} // namespace Zelk::converterformat
