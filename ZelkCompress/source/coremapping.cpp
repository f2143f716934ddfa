/*
 * Turns normalized 0..1 parameter values into engine values. Every value first passes through Unit
 * and then gets its own scale. The two times are built as whole milliseconds multiplied by the
 * whole samples per millisecond of the host rate.
 */
#include "ZelkCompress/source/coremapping.h"

#include <cmath>
#include <limits>

#include "ZelkCompress/source/levelscale.h"

namespace {

double Unit(double v)
{
    // The negated test also catches NaN, because every comparison with NaN is false.
    if (!(v > 0.0))
        return 0.0;
    return v < 1.0 ? v : 1.0;
}

// trunc(v * span + 0.5) + first, with v in 0..1.
long Milliseconds(double value, double span, long first)
{
    // For example, an attack value of 0.5 gives 0.5 x 54 + 0.5 = 27.5, which truncates to 27, and
    // adding 1 gives 28 ms.
    return static_cast<long>(static_cast<int32_t>(Unit(value) * span + 0.5)) + first;
}

} // namespace

int64_t CoreHostRate(double sampleRate)
{
    if (!(sampleRate > 0.0))
        return 0;
    // 2^63 is the first double beyond int64.
    if (sampleRate >= 9223372036854775808.0)
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(sampleRate);
}

long CoreSwitchOf(double value)
{
    return static_cast<long>(Unit(value));
}

float CoreGainOf(double gainValue)
{
    return db_scale_to_float(static_cast<float>(Unit(gainValue)), 12.0f, -6.0f);
}

float CoreThresholdOf(double limitValue)
{
    return db_scale_to_float(static_cast<float>(Unit(limitValue)), 0.0f, -24.0f);
}

float CoreSlopeOf(double ratioValue)
{
    // A value of 0 gives slope 1 (1:1), 1 gives 0.1 (10:1), and 0.5 gives 1 / 5.5, about 0.18.
    return static_cast<float>(1.0 / (Unit(ratioValue) * 9.0 + 1.0));
}

// hostRate / 1000 times at most 280 stays inside int64 for every rate.
long CoreAttackSamplesOf(double attackValue, int64_t hostRate)
{
    // The samples per millisecond are truncated: 44100 Hz counts as 44, and 48000 Hz with 28 ms
    // gives 48 x 28 = 1344 samples.
    return static_cast<long>(hostRate / 1000) * Milliseconds(attackValue, 54.0, 1);
}

long CoreDecaySamplesOf(double decayValue, int64_t hostRate)
{
    return static_cast<long>(hostRate / 1000) * Milliseconds(decayValue, 270.0, 10);
}
