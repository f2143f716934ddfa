#pragma once

#include "uikit/vstguibase.h"

namespace VSTGUI {

// One key press: the character, a virtual key code (VKEY_...) and modifier bits.
struct VstKeyCode {
    int32 character{0};
    uint8 virt{0};
    uint8 modifier{0};
};

enum VirtualKeyCodes : uint8 {
    VKEY_BACK = 1,
    VKEY_TAB = 2,
    VKEY_CLEAR = 3,
    VKEY_RETURN = 4,
    VKEY_PAUSE = 5,
    VKEY_ESCAPE = 6,
    VKEY_SPACE = 7,
    VKEY_NEXT = 8,
    VKEY_END = 9,
    VKEY_HOME = 10,
    VKEY_LEFT = 11,
    VKEY_UP = 12,
    VKEY_RIGHT = 13,
    VKEY_DOWN = 14
};

enum VstModifierKey : uint8 {
    MODIFIER_SHIFT = 1 << 0,
    MODIFIER_ALTERNATE = 1 << 1,
    MODIFIER_COMMAND = 1 << 2,
    MODIFIER_CONTROL = 1 << 3
};

} // namespace VSTGUI
