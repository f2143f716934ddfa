/*
 * Translates X event fields into the kit's button, wheel, modifier and key values. The functions
 * keep no state: masks become flag sets, button numbers 1 to 3 become buttons, 4 and 5 become
 * wheel steps, and a keysym becomes a virtual key, a character or both.
 */
#include "uikit/x11/xevents.h"

#include "uikit/cbuttonstate.h"

#include <xcb/xproto.h>

namespace VSTGUI::X11 {

int32 buttonStateFromMask(uint16 mask)
{
    // Bits are OR-ed independently: a mask with button 1 and shift held yields kLButton | kShift.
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
    // Buttons 4 and 5 land here too, so a wheel press never counts as a click; ScreenFrame asks
    // wheelFromDetail first.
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

uint8 modifiersFromMask(uint16 mask)
{
    uint8 modifiers = 0;
    // Only shift, control and Mod1 are read; every other bit of the mask is ignored.
    if (mask & XCB_KEY_BUT_MASK_SHIFT)
        modifiers |= MODIFIER_SHIFT;
    if (mask & XCB_KEY_BUT_MASK_CONTROL)
        modifiers |= MODIFIER_CONTROL;
    if (mask & XCB_KEY_BUT_MASK_MOD_1)
        modifiers |= MODIFIER_ALTERNATE;
    return modifiers;
}

bool keyFromKeysym(uint32 keysym, VstKeyCode& key)
{
    struct Named {
        uint32 keysym;
        uint8 virt;
    };
    // keysyms of the keys the kit has virtual codes for
    static constexpr Named kNamed[] = {
        {0xFF08, VKEY_BACK},  {0xFF09, VKEY_TAB},    {0xFF0B, VKEY_CLEAR}, {0xFF0D, VKEY_RETURN},
        {0xFF13, VKEY_PAUSE}, {0xFF1B, VKEY_ESCAPE}, {0x0020, VKEY_SPACE}, {0xFF56, VKEY_NEXT},
        {0xFF57, VKEY_END},   {0xFF50, VKEY_HOME},   {0xFF51, VKEY_LEFT},  {0xFF52, VKEY_UP},
        {0xFF53, VKEY_RIGHT}, {0xFF54, VKEY_DOWN},
    };
    // Reset first, so a failed lookup leaves nothing from an earlier use of key.
    key = VstKeyCode{};
    for (const Named& n : kNamed)
        if (n.keysym == keysym) {
            key.virt = n.virt;
            break;
        }
    // Latin-1 keysyms are their own characters
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        key.character = static_cast<int32>(keysym);
    // A key matching both rules keeps both: keysym 0x20 gets VKEY_SPACE from the table and
    // character 0x20 from the range. A keysym outside both, such as 0x7F, returns false with an
    // empty key.
    return key.virt != 0 || key.character != 0;
}

} // namespace VSTGUI::X11
