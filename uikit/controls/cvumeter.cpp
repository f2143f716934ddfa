/*
 * Draws a level bar that fills the view in proportion to the value, from the bottom or the left,
 * with the background bitmap painted last over the fill and the bar.
 */
#include "uikit/controls/cvumeter.h"

#include "uikit/cbitmap.h"
#include "uikit/cdrawcontext.h"

#include <cmath>

namespace VSTGUI {

CVuMeter::CVuMeter(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background)
    : CControl(size, listener, tag, background)
{
}

CVuMeter::CVuMeter(const CVuMeter& other)
    : CControl(other), orientation(other.orientation), barColor(other.barColor), backColor(other.backColor)
{
}

CRect CVuMeter::getBarRect() const
{
    // the value is kept within 0..1, so the bar stays inside the view
    CRect r(getViewSize());
    if (orientation == kVertical)
        r.top = r.bottom - std::round(r.getHeight() * getValue());
    else
        r.right = r.left + std::round(r.getWidth() * getValue());
    return r;
}

void CVuMeter::draw(CDrawContext* context)
{
    const CRect& size = getViewSize();
    if (backColor.alpha) {
        context->setFillColor(backColor);
        context->drawRect(size, kDrawFilled);
    }
    const CRect bar = getBarRect();
    // At value 0 the bar has no extent and is skipped.
    if (!bar.isEmpty()) {
        context->setFillColor(barColor);
        context->drawRect(bar, kDrawFilled);
    }
    if (CBitmap* bitmap = getDrawBackground())
        bitmap->draw(context, size);
    setDirty(false);
}

} // namespace VSTGUI
