#include "uikit/x11/xevents.h"

#include "uikit/cbuttonstate.h"

#include <xcb/xproto.h>

namespace VSTGUI::X11 {

int32 buttonStateFromMask(uint16 mask)
{
    int32 state = 0;
    if (mask & XCB_KEY_BUT_MASK_BUTTON_1)
        state |= kLButton;
    if (mask & XCB_KEY_BUT_MASK_BUTTON_2)
        state |= kMButton;
    if (mask & XCB_KEY_BUT_MASK_BUTTON_3)
        state |= kRButton;
    if (mask & XCB_KEY_BUT_MASK_SHIFT)
        state |= kShift;
    if (mask & XCB_KEY_BUT_MASK_CONTROL)
        state |= kControl;
    if (mask & XCB_KEY_BUT_MASK_MOD_1) // Alt on every common keymap
        state |= kAlt;
    return state;
}

int32 buttonFromDetail(uint8 detail)
{
    switch (detail) {
    case XCB_BUTTON_INDEX_1: return kLButton;
    case XCB_BUTTON_INDEX_2: return kMButton;
    case XCB_BUTTON_INDEX_3: return kRButton;
    default: return 0;
    }
}

float wheelFromDetail(uint8 detail)
{
    switch (detail) {
    case XCB_BUTTON_INDEX_4: return 1.f;
    case XCB_BUTTON_INDEX_5: return -1.f;
    default: return 0.f;
    }
}

} // namespace VSTGUI::X11
