#pragma once

#include <limits>

namespace Zelk {

// A host's double as the float the views take. Magnitudes beyond the float
// range saturate rather than convert undefinedly; NaN stays NaN, which every
// view setter clamps before converting to pixels.
inline float toViewValue(double value)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax)
        return std::numeric_limits<float>::max();
    if (value < -kMax)
        return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

} // namespace Zelk
