/*
 * Implements the saturation curves. Tape and Reziprok share Reciprocal, which leaves x alone
 * inside plus or minus t and maps each side through a ReciprocalShoulder built for that call. The
 * sine curves use a quarter-sine shoulder that meets its flat top at x = 1.
 */
#include "ZelkBass/source/saturation.h"

#include <cmath>

namespace {

constexpr double kHalfPi = 1.570796327;

float Reciprocal(float x, float t)
{
    if (x > t)
        return ReciprocalShoulder(t).Above(x);
    if (x < -t)
        return ReciprocalShoulder(t).Below(x);
    return x;
}

float ClipThreshold(float t)
{
    // Thresholds of 1 or more become 0.99, which keeps 1 - t nonzero for the divisions below.
    return t < 1.0f ? t : 0.99f;
}

float SineTop(float t)
{
    // The value SineAbove reaches at x = 1, where its sine argument is a quarter turn: t = 0.5
    // gives about 0.818.
    return static_cast<float>(t + (1 - t) / kHalfPi);
}

float SineBottom(float t)
{
    return static_cast<float>((1 - t) / (-kHalfPi) - t);
}

float SineAbove(float x, float t)
{
    const float over = x - t;
    return static_cast<float>(t + std::sin(over * kHalfPi / (1 - t)) * ((1 - t) / kHalfPi));
}

float SineBelow(float x, float t)
{
    const float under = -x - t;
    return static_cast<float>((-t) - std::sin(under * kHalfPi / (1 - t)) * ((1 - t) / kHalfPi));
}

} // namespace

float Sat_Tape(float x, float t)
{
    // Checked before Reciprocal because t = 1 would leave the shoulder's constants dividing zero
    // by zero.
    if (t == 1.0f)
        return x;
    return Reciprocal(x, t);
}

float Sat_Reziprok(float x, float t)
{
    return Reciprocal(x, ClipThreshold(t));
}

float Sat_Sinus(float x, float t)
{
    if (x >= 1.0f)
        return SineTop(t);
    if (x <= -1.0f)
        return SineBottom(t);
    if (x > t)
        return SineAbove(x, t);
    if (x < -t)
        return SineBelow(x, t);
    return x;
}

float Sat_Tube(float x, float t)
{
    const float c = ClipThreshold(t);
    if (x >= 1.0f)
        return SineTop(c);
    if (x <= -1.0f)
        return SineBottom(c);
    if (x > c)
        return SineAbove(x, c);
    if (x < -c)
        return ReciprocalShoulder(c).Below(x);
    return x;
}

float Sat_Exp(float x)
{
    return x > 0.0f ? 1.0f - std::exp(-x) : std::exp(x) - 1.0f;
}

float Sat_ExpSin(float x)
{
    if (x > 0.0f)
        return 1.0f - std::exp(-x);
    const float y = 2.0f * x;
    // Below -pi/4 the half sine has reached its minimum, so the curve stays at -0.5.
    if (y > -kHalfPi)
        return 0.5f * std::sin(y);
    return -0.5f;
}

float Sat_Extrem(float x)
{
    return static_cast<float>(static_cast<double>(Sat_ExpSin(x)) +
                              0.04 * static_cast<double>(std::sin(4.0f * x)));
}
