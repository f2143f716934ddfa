#pragma once

#include "uikit/ccontrol.h"
#include "uikit/vstkeycode.h"

namespace Zelk {

// Exactly 0 becomes 1 and exactly 1 becomes 0; any value in between (a
// parameter with more steps bound to a switch) stays as it is.
inline void applyToggleRule(VSTGUI::CControl& control)
{
    const float value = control.getValue();
    if (value == 0.f)
        control.setValue(1.f);
    else if (value == 1.f)
        control.setValue(0.f);
}

inline bool isPlainReturn(const VSTGUI::VstKeyCode& key)
{
    return key.virt == VSTGUI::VKEY_RETURN && key.modifier == 0;
}

// Frame offsets are taken from the bitmap height without rounding.
inline VSTGUI::CRect fittedRect(const VSTGUI::CRect& size, VSTGUI::CCoord width, VSTGUI::CCoord height)
{
    VSTGUI::CRect r(size);
    r.right = r.left + width;
    r.bottom = r.top + height;
    return r;
}

} // namespace Zelk
