/*
 * A latching push button whose mouse and Return handling can only move its value from 0 to 1; the
 * pressed field, passed to the press and cancel helpers and cleared on release, joins the value in
 * picking the drawn frame. Drawing, press start, cancel, key commit and fitting go through Zelk
 * helpers, while the release rule lives in onMouseUp.
 */
#include "zelkpushonbutton.h"

#include "shell/bitmapswitch.h"

#include "uikit/cbitmap.h"

using namespace VSTGUI;

ZelkPushOnButton::ZelkPushOnButton(const CRect& size, IControlListener* listener, int32 tag,
                                   CBitmap* background, int32 style)
    : CControl(size, listener, tag, background), style(style)
{
    // Without focus the view never gets onKeyDown, so Return could not switch it on.
    setWantsFocus(true);
}

CView* ZelkPushOnButton::newCopy() const
{
    return new ZelkPushOnButton(*this);
}

void ZelkPushOnButton::draw(CDrawContext* context)
{
    Zelk::drawStripFrame(
        *this, context, [this](double height) { return Zelk::pushFrameOffset(height, getValue(), pressed); });
}

CMouseEventResult ZelkPushOnButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    return Zelk::pressPushButton(*this, pressed, buttons);
}

CMouseEventResult ZelkPushOnButton::onMouseUp(CPoint& where, const CButtonState&)
{
    pressed = 0;
    invalid();
    if (isEditing()) {
        // Releasing outside the button, or while it is already on, leaves the value alone; endEdit
        // still closes the edit.
        if (getViewSize().pointInside(where) && getValue() == 0.f) {
            setValue(1.f);
            valueChanged();
        }
        endEdit();
    }
    return kMouseEventHandled;
}

CMouseEventResult ZelkPushOnButton::onMouseMoved(CPoint&, const CButtonState&)
{
    return kMouseEventHandled;
}

CMouseEventResult ZelkPushOnButton::onMouseCancel()
{
    return Zelk::cancelPushButton(*this, pressed);
}

int32 ZelkPushOnButton::onKeyDown(VstKeyCode& keyCode)
{
    if (!Zelk::isPlainReturn(keyCode) || getValue() != 0.f)
        return -1;
    setValue(1.f);
    return Zelk::commitKeyEdit(*this);
}

bool ZelkPushOnButton::sizeToFit()
{
    return Zelk::fitToStripFrame(*this, 0.25);
}
