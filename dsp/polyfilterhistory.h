#pragma once
// The history of a POLYFILTER as the engines check it between blocks: once a
// NaN or an infinity is in it, the recursion keeps it there for good.

#include "dsp/polyfilter.h"

#include <cmath>

inline bool PolyfilterHistoryFinite(const POLYFILTER& f)
{
    return std::isfinite(f.x1) && std::isfinite(f.x2) && std::isfinite(f.y1) && std::isfinite(f.y2);
}

// Silence in, as after PolyfilterCreate; the design stays.
inline void PolyfilterClearHistory(POLYFILTER& f)
{
    f.x1 = f.x2 = 0.0f;
    f.y1 = f.y2 = 0.0f;
}
