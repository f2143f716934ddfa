#pragma once

#include "uikit/cbitmap.h"
#include "uikit/cbuttonstate.h"
#include "uikit/ccontrol.h"
#include "uikit/vstkeycode.h"

// Steps the bitmap switches share: the toggle rule, the Return key, and the
// vertical strip of equal frames their bitmap holds.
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

// Return's edit: begin, change and end at once, after the value has changed.
inline VSTGUI::int32 commitKeyEdit(VSTGUI::CControl& control)
{
    control.invalid();
    control.beginEdit();
    control.valueChanged();
    control.endEdit();
    return 1;
}

// The four-frame push look: off, off pressed, on, on pressed from the top.
// Offsets are taken from the bitmap height without rounding.
inline double pushFrameOffset(double height, float value, bool pressed)
{
    return (value > 0.5f ? height * 0.5 : 0.0) + (pressed ? height * 0.25 : 0.0);
}

// Draws the frame offsetFor(bitmap height) pixels below the strip's top into
// the view; the control counts as drawn, with or without a bitmap.
template <typename OffsetFor>
void drawStripFrame(VSTGUI::CControl& control, VSTGUI::CDrawContext* context, OffsetFor&& offsetFor)
{
    if (VSTGUI::CBitmap* bitmap = control.getDrawBackground())
        bitmap->draw(context, control.getViewSize(), VSTGUI::CPoint(0, offsetFor(bitmap->getHeight())), 1.f);
    control.setDirty(false);
}

// Sizes the control to one frame: the bitmap's width and frameShare of its
// height. False without a bitmap.
inline bool fitToStripFrame(VSTGUI::CControl& control, double frameShare)
{
    VSTGUI::CBitmap* bitmap = control.getDrawBackground();
    if (!bitmap)
        return false;
    VSTGUI::CRect r(control.getViewSize());
    r.right = r.left + bitmap->getWidth();
    r.bottom = r.top + bitmap->getHeight() * frameShare;
    control.setViewSize(r, true);
    control.setMouseableArea(r);
    return true;
}

// A left press, whatever the modifiers, opens an edit and shows the pressed look.
inline VSTGUI::CMouseEventResult pressPushButton(VSTGUI::CControl& control, VSTGUI::int32& pressed,
                                                 const VSTGUI::CButtonState& buttons)
{
    if (!(buttons & VSTGUI::kLButton))
        return VSTGUI::kMouseEventNotHandled;
    // another press while one is held opens nothing more
    if (control.isEditing())
        return VSTGUI::kMouseEventHandled;
    control.beginEdit();
    pressed = 1;
    control.invalid();
    return VSTGUI::kMouseEventHandled;
}

// A cancelled press drops the pressed look and closes an open edit.
inline VSTGUI::CMouseEventResult cancelPushButton(VSTGUI::CControl& control, VSTGUI::int32& pressed)
{
    pressed = 0;
    // without this the pressed frame would stay until something else redraws
    control.invalid();
    if (control.isEditing())
        control.endEdit();
    return VSTGUI::kMouseEventHandled;
}

} // namespace Zelk
