/*
 * Draws a knob as a track arc, a value arc and a handle line, and turns drags and wheel notches
 * into value changes wrapped in begin and end edits. A drag opens its edit on a press and closes
 * it on release or cancel. A run of wheel notches shares one edit, which a CVSTGUITimer closes
 * after a pause and which a press, pointer exit or removal closes earlier. The dragging and
 * wheeling flags stop the two gestures from opening two edits at once.
 */
#include "uikit/controls/cknob.h"

#include "uikit/cbitmap.h"
#include "uikit/cdrawcontext.h"
#include "uikit/cvstguitimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace VSTGUI {
namespace {

// With the 270-degree range, the arc runs from lower left (135) over the top to lower right (405,
// that is 45).
constexpr double kStartAngle = 135; // degrees, clockwise from three o'clock
constexpr double kAngleRange = 270;

} // namespace

CKnob::CKnob(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background)
    : CControl(size, listener, tag, background)
{
    setWantsFocus(true);
}

CKnob::CKnob(const CKnob& other)
    : CControl(other), coronaColor(other.coronaColor), handleColor(other.handleColor),
      trackColor(other.trackColor)
{
}

CKnob::~CKnob()
{
    if (wheelTimer)
        wheelTimer->forget();
}

void CKnob::draw(CDrawContext* context)
{
    const CRect& size = getViewSize();
    if (CBitmap* bitmap = getDrawBackground())
        bitmap->draw(context, size);

    const CCoord side = std::min(size.getWidth(), size.getHeight());
    // Example: a 48 px side gives a width of 4 and a radius of 24 - 2 - 1 = 21, so the stroke
    // stays inside the view.
    const CCoord width = std::max<CCoord>(2, std::round(side / 12));
    if (side > 2 * width) {
        const CPoint c = size.getCenter();
        const CCoord radius = side / 2 - width / 2 - 1;
        const CRect ring(c.x - radius, c.y - radius, c.x + radius, c.y + radius);
        // Example: a value of 0.5 gives 135 + 135 = 270, so the handle points straight up.
        const double end = kStartAngle + kAngleRange * getValue();

        context->setLineWidth(width);
        context->setFrameColor(trackColor);
        context->drawArc(ring, kStartAngle, kStartAngle + kAngleRange);
        context->setFrameColor(coronaColor);
        if (getValue() > 0)
            context->drawArc(ring, kStartAngle, end);

        const double a = end * std::numbers::pi / 180.;
        // The handle runs from a quarter of the radius out to one stroke width inside the ring.
        const CPoint tip(c.x + std::cos(a) * (radius - width), c.y + std::sin(a) * (radius - width));
        const CPoint base(c.x + std::cos(a) * radius * 0.25, c.y + std::sin(a) * radius * 0.25);
        context->setFrameColor(handleColor);
        context->drawLine(base, tip);
        // Setting the width back to 1, the context's default, means views drawn later do not
        // inherit this width.
        context->setLineWidth(1);
    }
    setDirty(false);
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // another press during the drag begins nothing more
    if (dragging)
        return kMouseEventHandled;
    // An open wheel edit is closed first, so the drag opens an edit of its own.
    endWheelEdit();
    dragging = true;
    dragStart = where;
    dragStartValue = getValue();
    beginEdit();
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const CButtonState& /*buttons*/)
{
    if (!dragging)
        return kMouseEventNotHandled;
    // The change is measured from the press, not from the last move: moving up 50 px adds 50 / 200
    // = 0.25 to the start value, and clamping at either end never builds up.
    const double delta = (dragStart.y - where.y) / kDragRange;
    const float old = getValue();
    setValue(static_cast<float>(dragStartValue + delta));
    // Only real changes are reported, so dragging further past 1 sends nothing.
    if (getValue() != old) {
        invalid();
        valueChanged();
    }
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    if (!dragging)
        return kMouseEventNotHandled;
    dragging = false;
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseCancel()
{
    if (!dragging)
        return kMouseEventNotHandled;
    dragging = false;
    endEdit();
    return kMouseEventHandled;
}

bool CKnob::onWheel(const CPoint& /*where*/, float distance, const CButtonState& buttons)
{
    if (!std::isfinite(distance) || distance == 0)
        return false;
    // Example: a distance of 1 adds 0.005 with Shift or Control held and 0.05 without; a negative
    // distance lowers the value.
    const float step = (buttons & (kShift | kControl)) ? kFineWheelStep : kWheelStep;
    const float old = getValue();
    setValue(old + distance * step);
    // At a limit, the notch is still consumed but opens no edit.
    if (getValue() == old)
        return true;
    // Notches in a row are one gesture, as a drag is: hosts recording touch
    // automation take the value held when it ends. A drag has its own.
    if (!dragging && !wheeling) {
        wheeling = true;
        beginEdit();
    }
    invalid();
    valueChanged();
    // Restarting the timer on each notch ends the edit kWheelPause ms after the last one; during a
    // drag, wheeling stays false and no timer runs.
    if (wheeling) {
        if (!wheelTimer)
            wheelTimer = new CVSTGUITimer(this, kWheelPause);
        wheelTimer->stop();
        wheelTimer->start();
    }
    return true;
}

CMouseEventResult CKnob::onMouseExited(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    endWheelEdit();
    return kMouseEventHandled;
}

bool CKnob::removed(CView* parent)
{
    endWheelEdit();
    return CControl::removed(parent);
}

CMessageResult CKnob::notify(CBaseObject* sender, IdStringPtr message)
{
    // The message is compared by pointer with kMsgTimer; anything else goes to the base class.
    if (sender != wheelTimer || message != CVSTGUITimer::kMsgTimer)
        return CControl::notify(sender, message);
    // the host may close the editor from inside the end of the edit
    remember();
    endWheelEdit();
    forget();
    return kMessageNotified;
}

void CKnob::endWheelEdit()
{
    // The timer is stopped even when no wheel edit is open, so a pending tick cannot arrive later.
    if (wheelTimer)
        wheelTimer->stop();
    if (!wheeling)
        return;
    wheeling = false;
    endEdit();
}

} // namespace VSTGUI
