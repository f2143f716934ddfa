#pragma once

#include "uikit/vstguibase.h"

namespace VSTGUI::X11 {

// The kit's button state (buttons held and modifier keys) from an X event's
// state mask.
int32 buttonStateFromMask(uint16 mask);
// The kit's button for the button number of a press or release, 0 for the
// wheel and extra buttons.
int32 buttonFromDetail(uint8 detail);
// Wheel notches of a button number: +1 up, -1 down, 0 for other buttons.
float wheelFromDetail(uint8 detail);

} // namespace VSTGUI::X11
