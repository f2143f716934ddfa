/*
 * Packs the mouse buttons, modifier keys and double-click flag of one event into a single int32
 * bit set, and names the three results a mouse handler can report. CButtonState wraps that integer
 * and converts back to it implicitly, so CButton masks apply to it directly.
 */
#pragma once

#include "uikit/vstguibase.h"

namespace VSTGUI {

enum CButton : int32 {
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5,
    kAlt = 1 << 6,
    kApple = 1 << 7,
    kDoubleClick = 1 << 10
};

// Mouse buttons and modifier keys of one mouse event.
class CButtonState {
public:
    constexpr CButtonState(int32 state = 0) : state(state) {}

    // Example: a state of kLButton | kShift (2 | 16 = 18) gives 2 here and 16 from
    // getModifierState; kDoubleClick is in neither.
    constexpr int32 getButtonState() const { return state & (kLButton | kMButton | kRButton); }
    constexpr int32 getModifierState() const { return state & (kShift | kControl | kAlt | kApple); }
    constexpr bool isLeftButton() const { return (state & kLButton) != 0; }
    constexpr bool isRightButton() const { return (state & kRButton) != 0; }
    constexpr bool isDoubleClick() const { return (state & kDoubleClick) != 0; }

    constexpr int32 operator&(int32 mask) const { return state & mask; }
    constexpr operator int32() const { return state; }

private:
    int32 state;
};

enum CMouseEventResult : int32 {
    kMouseEventNotImplemented = 0,
    kMouseEventHandled = 1,
    kMouseEventNotHandled = 2
};

} // namespace VSTGUI
