/*
 * An RGBA colour with one byte per channel, opaque black by default, compared over all four
 * channels, plus three shared constants.
 */
#pragma once

#include "uikit/vstguibase.h"

namespace VSTGUI {

struct CColor {
    uint8 red{0};
    uint8 green{0};
    uint8 blue{0};
    uint8 alpha{255};

    constexpr CColor() = default;
    constexpr CColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255)
        : red(red), green(green), blue(blue), alpha(alpha)
    {
    }

    constexpr bool operator==(const CColor& o) const
    {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    constexpr bool operator!=(const CColor& o) const { return !(*this == o); }
};

// This differs from a default CColor only in alpha, so the two compare unequal.
inline constexpr CColor kTransparentCColor{0, 0, 0, 0};
inline constexpr CColor kBlackCColor{0, 0, 0, 255};
inline constexpr CColor kWhiteCColor{255, 255, 255, 255};

} // namespace VSTGUI
