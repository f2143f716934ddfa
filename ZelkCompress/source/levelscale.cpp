/*
 * Maps linear amplitudes onto a clamped 0..1 decibel scale and back, at six dB per doubling.
 */
#include "ZelkCompress/source/levelscale.h"

#include <cmath>

float float_to_db_scale(float x, float top, float bottom)
{
    float d = bottom;
    if (x > 0.0f)
        d = -6.0f * std::log2(1.0f / x);
    if (d > top)
        d = top;
    if (d < bottom)
        d = bottom;
    // Example: with top 0, bottom -60 and x 0.5, d is -6, so the result is 0.9.
    return (d - bottom) / (top - bottom);
}

float db_scale_to_float(float v, float top, float bottom)
{
    const float d = (top - bottom) * v + bottom;
    return static_cast<float>(std::exp2(static_cast<double>(d) / 6.0));
}
