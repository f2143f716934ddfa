/*
 * A two-coordinate value used for positions and sizes; offset changes the point in place and
 * returns it for chaining, while + and - build new points, and equality compares both coordinates
 * exactly.
 */
#pragma once

#include "uikit/vstguibase.h"

namespace VSTGUI {

struct CPoint {
    CCoord x{0};
    CCoord y{0};

    constexpr CPoint() = default;
    constexpr CPoint(CCoord x, CCoord y) : x(x), y(y) {}

    constexpr CPoint& offset(CCoord dx, CCoord dy)
    {
        x += dx;
        y += dy;
        return *this;
    }
    constexpr CPoint& offset(const CPoint& delta) { return offset(delta.x, delta.y); }

    constexpr CPoint operator+(const CPoint& o) const { return {x + o.x, y + o.y}; }
    constexpr CPoint operator-(const CPoint& o) const { return {x - o.x, y - o.y}; }
    constexpr bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const CPoint& o) const { return !(*this == o); }
};

} // namespace VSTGUI
