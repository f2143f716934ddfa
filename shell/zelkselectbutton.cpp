#include "shell/zelkselectbutton.h"

#include "shell/togglerule.h"

#include "uikit/cbitmap.h"

using namespace VSTGUI;

ZelkSelectButton::ZelkSelectButton(const CRect& size, IControlListener* listener, int32 tag,
                                   CBitmap* background, int32 style)
    : CControl(size, listener, tag, background), style(style)
{
    setWantsFocus(true);
}

CView* ZelkSelectButton::newCopy() const
{
    return new ZelkSelectButton(*this);
}

void ZelkSelectButton::draw(CDrawContext* context)
{
    if (CBitmap* bitmap = getDrawBackground()) {
        const double y = getValue() > 0.5f ? bitmap->getHeight() * 0.5 : 0.0;
        bitmap->draw(context, getViewSize(), CPoint(0, y), 1.f);
    }
    setDirty(false);
}

CMouseEventResult ZelkSelectButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    beginEdit();
    return kMouseEventHandled;
}

CMouseEventResult ZelkSelectButton::onMouseUp(CPoint& where, const CButtonState&)
{
    if (isEditing()) {
        if (getViewSize().pointInside(where)) {
            Zelk::applyToggleRule(*this);
            invalid();
            valueChanged();
        }
        endEdit();
    }
    return kMouseEventHandled;
}

CMouseEventResult ZelkSelectButton::onMouseMoved(CPoint&, const CButtonState&)
{
    return kMouseEventHandled;
}

CMouseEventResult ZelkSelectButton::onMouseCancel()
{
    if (isEditing())
        endEdit();
    return kMouseEventHandled;
}

int32 ZelkSelectButton::onKeyDown(VstKeyCode& keyCode)
{
    if (!Zelk::isPlainReturn(keyCode))
        return -1;
    Zelk::applyToggleRule(*this);
    invalid();
    beginEdit();
    valueChanged();
    endEdit();
    return 1;
}

bool ZelkSelectButton::sizeToFit()
{
    CBitmap* bitmap = getDrawBackground();
    if (!bitmap)
        return false;
    const CRect r = Zelk::fittedRect(getViewSize(), bitmap->getWidth(), bitmap->getHeight() * 0.5);
    setViewSize(r, true);
    setMouseableArea(r);
    return true;
}
