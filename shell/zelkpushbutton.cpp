/*
 * A VSTGUI control drawn as one frame of a bitmap strip, picked from its value together with a
 * pressed state that lasts only while a press is held. A press goes through pressPushButton, a
 * release or cancel clears the pressed state, and plain Return goes through the shared toggle and
 * key-commit helpers.
 */
#include "shell/zelkpushbutton.h"

#include "shell/bitmapswitch.h"

#include "uikit/cbitmap.h"

using namespace VSTGUI;

ZelkPushButton::ZelkPushButton(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background,
                               int32 style)
    : CControl(size, listener, tag, background), style(style)
{
    setWantsFocus(true);
}

CView* ZelkPushButton::newCopy() const
{
    return new ZelkPushButton(*this);
}

void ZelkPushButton::draw(CDrawContext* context)
{
    // The lambda receives a height and returns the offset that pushFrameOffset gives for the
    // current value and pressed together, so both of them decide the frame.
    Zelk::drawStripFrame(
        *this, context, [this](double height) { return Zelk::pushFrameOffset(height, getValue(), pressed); });
}

CMouseEventResult ZelkPushButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    return Zelk::pressPushButton(*this, pressed, buttons);
}

CMouseEventResult ZelkPushButton::onMouseUp(CPoint& where, const CButtonState&)
{
    // The pressed state is cleared and the view redrawn before the edit check, so the frame loses
    // its pressed look even when no edit is open. A release outside the view ends the edit without
    // changing the value.
    pressed = 0;
    invalid();
    if (isEditing()) {
        if (getViewSize().pointInside(where)) {
            Zelk::applyToggleRule(*this);
            valueChanged();
        }
        endEdit();
    }
    return kMouseEventHandled;
}

CMouseEventResult ZelkPushButton::onMouseMoved(CPoint&, const CButtonState&)
{
    return kMouseEventHandled;
}

CMouseEventResult ZelkPushButton::onMouseCancel()
{
    return Zelk::cancelPushButton(*this, pressed);
}

int32 ZelkPushButton::onKeyDown(VstKeyCode& keyCode)
{
    // -1 reports that the key was not used.
    if (!Zelk::isPlainReturn(keyCode))
        return -1;
    Zelk::applyToggleRule(*this);
    return Zelk::commitKeyEdit(*this);
}

bool ZelkPushButton::sizeToFit()
{
    return Zelk::fitToStripFrame(*this, 0.25);
}
