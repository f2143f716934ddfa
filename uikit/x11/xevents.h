#pragma once

#include "uikit/vstguibase.h"
#include "uikit/vstkeycode.h"

namespace VSTGUI::X11 {

// The kit's button state (buttons held and modifier keys) from an X event's
// state mask.
int32 buttonStateFromMask(uint16 mask);
// The kit's button for the button number of a press or release, 0 for the
// wheel and extra buttons.
int32 buttonFromDetail(uint8 detail);
// Wheel notches of a button number: +1 up, -1 down, 0 for other buttons.
float wheelFromDetail(uint8 detail);
// The kit's modifier bits from a key event's state mask.
uint8 modifiersFromMask(uint16 mask);
// The kit's key for a keysym: a virtual key or a Latin-1 character; false
// for keysyms the kit has neither for.
bool keyFromKeysym(uint32 keysym, VstKeyCode& key);

} // namespace VSTGUI::X11
