/*
 * A VSTGUI on/off control. A left press opens an edit. A release inside the view toggles the value
 * through applyToggleRule and reports it. Any release or a cancel closes the edit, and plain
 * Return toggles and commits through the key helper. Drawing picks the frame from the value alone,
 * with no pressed look.
 */
#include "shell/zelkselectbutton.h"

#include "shell/bitmapswitch.h"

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
    // Values above 0.5 return half the given height and all others return 0, so value 1 with
    // height 40 gives 20 and value 0.3 gives 0.
    Zelk::drawStripFrame(*this, context,
                         [this](double height) { return getValue() > 0.5f ? height * 0.5 : 0.0; });
}

CMouseEventResult ZelkSelectButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    if (!isEditing()) // another press while one is held opens nothing more
        beginEdit();
    return kMouseEventHandled;
}

CMouseEventResult ZelkSelectButton::onMouseUp(CPoint& where, const CButtonState&)
{
    if (isEditing()) {
        if (getViewSize().pointInside(where)) {
            Zelk::applyToggleRule(*this);
            // Only a changed value needs a redraw here, since there is no pressed frame to undo.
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
    // Cancel closes any open edit and leaves the value as it was.
    if (isEditing())
        endEdit();
    return kMouseEventHandled;
}

int32 ZelkSelectButton::onKeyDown(VstKeyCode& keyCode)
{
    if (!Zelk::isPlainReturn(keyCode))
        return -1;
    Zelk::applyToggleRule(*this);
    return Zelk::commitKeyEdit(*this);
}

bool ZelkSelectButton::sizeToFit()
{
    return Zelk::fitToStripFrame(*this, 0.5);
}
