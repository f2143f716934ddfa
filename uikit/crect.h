/*
 * An axis-aligned rectangle stored as four edges, with right and bottom exclusive. Mutators change
 * the rectangle in place and return it so calls chain. A rectangle with no positive width or
 * height counts as empty, and both overlap and union follow that rule.
 */
#pragma once

#include "uikit/cpoint.h"

#include <algorithm>

namespace VSTGUI {

// A rectangle; right and bottom lie just outside it.
struct CRect {
    CCoord left{0};
    CCoord top{0};
    CCoord right{0};
    CCoord bottom{0};

    constexpr CRect() = default;
    constexpr CRect(CCoord left, CCoord top, CCoord right, CCoord bottom)
        : left(left), top(top), right(right), bottom(bottom)
    {
    }
    constexpr CRect(const CPoint& origin, const CPoint& size)
        : left(origin.x), top(origin.y), right(origin.x + size.x), bottom(origin.y + size.y)
    {
    }

    constexpr CCoord getWidth() const { return right - left; }
    constexpr CCoord getHeight() const { return bottom - top; }
    constexpr CPoint getTopLeft() const { return {left, top}; }
    constexpr CPoint getSize() const { return {getWidth(), getHeight()}; }
    constexpr CPoint getCenter() const { return {(left + right) / 2, (top + bottom) / 2}; }

    // Keeps left fixed; setHeight likewise keeps top, so setSize grows or shrinks from the
    // top-left corner.
    constexpr CRect& setWidth(CCoord width)
    {
        right = left + width;
        return *this;
    }
    constexpr CRect& setHeight(CCoord height)
    {
        bottom = top + height;
        return *this;
    }
    constexpr CRect& setSize(const CPoint& size)
    {
        setWidth(size.x);
        return setHeight(size.y);
    }
    constexpr CRect& offset(CCoord dx, CCoord dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    constexpr CRect& offset(const CPoint& delta) { return offset(delta.x, delta.y); }
    // Shifts by the distance to the new corner, so the size is kept: (10,10,30,20) moved to (0,0)
    // becomes (0,0,20,10).
    constexpr CRect& moveTo(CCoord x, CCoord y) { return offset(x - left, y - top); }
    constexpr CRect& moveTo(const CPoint& p) { return moveTo(p.x, p.y); }
    // Positive amounts shrink from both sides and negative ones grow: a width of 100 inset by 3
    // becomes 94.
    constexpr CRect& inset(CCoord dx, CCoord dy)
    {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }

    constexpr bool isEmpty() const { return !(right > left && bottom > top); }

    // left <= x < right and top <= y < bottom
    constexpr bool pointInside(const CPoint& p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr bool rectOverlap(const CRect& o) const
    {
        // Strict comparisons mean rectangles that only share an edge, like (0,0,10,10) and
        // (10,0,20,10), do not overlap.
        return !isEmpty() && !o.isEmpty() && o.left < right && o.right > left && o.top < bottom &&
               o.bottom > top;
    }
    constexpr bool contains(const CRect& o) const
    {
        // The edges are inclusive, so a rectangle contains itself.
        return o.left >= left && o.right <= right && o.top >= top && o.bottom <= bottom;
    }

    // Intersection; collapses to an empty rectangle when there is none.
    constexpr CRect& bound(const CRect& o)
    {
        left = std::max(left, o.left);
        top = std::max(top, o.top);
        // Right and bottom are raised to at least left and top: (0,0,10,10) bound to (20,20,30,30)
        // gives (20,20,20,20).
        right = std::max(left, std::min(right, o.right));
        bottom = std::max(top, std::min(bottom, o.bottom));
        return *this;
    }
    constexpr CRect& unite(const CRect& o)
    {
        // Empty rectangles add nothing, and an empty rectangle united with another becomes that
        // one.
        if (o.isEmpty())
            return *this;
        if (isEmpty())
            return *this = o;
        left = std::min(left, o.left);
        top = std::min(top, o.top);
        right = std::max(right, o.right);
        bottom = std::max(bottom, o.bottom);
        return *this;
    }

    constexpr bool operator==(const CRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    constexpr bool operator!=(const CRect& o) const { return !(*this == o); }
};

} // namespace VSTGUI
