#include "zelkpushonbutton.h"

#include "shell/togglerule.h"

#include "uikit/cbitmap.h"

using namespace VSTGUI;

ZelkPushOnButton::ZelkPushOnButton(const CRect& size, IControlListener* listener, int32 tag,
                                   CBitmap* background, int32 style)
    : CControl(size, listener, tag, background), style(style)
{
    setWantsFocus(true);
}

CView* ZelkPushOnButton::newCopy() const
{
    return new ZelkPushOnButton(*this);
}

void ZelkPushOnButton::draw(CDrawContext* context)
{
    if (CBitmap* bitmap = getDrawBackground()) {
        const double height = bitmap->getHeight();
        const double y = (getValue() > 0.5f ? height * 0.5 : 0.0) + (pressed ? height * 0.25 : 0.0);
        bitmap->draw(context, getViewSize(), CPoint(0, y), 1.f);
    }
    setDirty(false);
}

CMouseEventResult ZelkPushOnButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    beginEdit();
    pressed = 1;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult ZelkPushOnButton::onMouseUp(CPoint& where, const CButtonState&)
{
    pressed = 0;
    invalid();
    if (isEditing()) {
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
    pressed = 0;
    // without this the pressed frame would stay until something else redraws
    invalid();
    if (isEditing())
        endEdit();
    return kMouseEventHandled;
}

int32 ZelkPushOnButton::onKeyDown(VstKeyCode& keyCode)
{
    if (!Zelk::isPlainReturn(keyCode) || getValue() != 0.f)
        return -1;
    setValue(1.f);
    invalid();
    beginEdit();
    valueChanged();
    endEdit();
    return 1;
}

bool ZelkPushOnButton::sizeToFit()
{
    CBitmap* bitmap = getDrawBackground();
    if (!bitmap)
        return false;
    const CRect r = Zelk::fittedRect(getViewSize(), bitmap->getWidth(), bitmap->getHeight() * 0.25);
    setViewSize(r, true);
    setMouseableArea(r);
    return true;
}
