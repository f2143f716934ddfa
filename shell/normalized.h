#pragma once

#include <atomic>
#include <cmath>

namespace Zelk {

// A normalized value as the plug-ins format it: NaN reads as 0, everything
// else is clamped into 0..1.
inline double clampNormalized(double value)
{
    if (std::isnan(value))
        return 0.0;
    return value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
}

// A normalized value as the plug-ins accept it from the host: NaN is refused,
// everything else is clamped into 0..1.
inline bool acceptNormalized(double value, double& out)
{
    if (std::isnan(value))
        return false;
    out = clampNormalized(value);
    return true;
}

// Parameter fields are written by state loads on the host's thread and read by
// process on the audio thread; each double moves as a whole.
inline void storeValue(double& field, double value)
{
    std::atomic_ref<double>(field).store(value, std::memory_order_relaxed);
}

inline double loadValue(double& field)
{
    return std::atomic_ref<double>(field).load(std::memory_order_relaxed);
}

inline void storeSwitch(bool& field, bool on)
{
    std::atomic_ref<bool>(field).store(on, std::memory_order_relaxed);
}

inline bool loadSwitch(bool& field)
{
    return std::atomic_ref<bool>(field).load(std::memory_order_relaxed);
}

} // namespace Zelk
