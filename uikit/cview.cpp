/*
 * Base behaviour shared by views: geometry in parent coordinates, a counted background bitmap,
 * dirty marking and invalidation that climb through parentView, and bookkeeping for attaching and
 * removal. The event handlers report not implemented or not handled, which leaves input to
 * subclasses.
 */
#include "uikit/cview.h"

#include "uikit/cbitmap.h"
#include "uikit/cdrawcontext.h"
#include "uikit/cframe.h"

namespace VSTGUI {

// The mouseable area starts equal to the size; setViewSize leaves it alone, and only sizeToFit or
// setMouseableArea change it.
CView::CView(const CRect& size) : size(size), mouseableArea(size) {}

CView::CView(const CView& other)
    : CBaseObject(other), viewType(other.viewType), size(other.size), mouseableArea(other.mouseableArea),
      focusable(other.focusable), visible(other.visible), mouseEnabled(other.mouseEnabled)
{
    // Going through setBackground takes the copy's own reference; the copy starts detached, so
    // this only marks it dirty.
    setBackground(other.background);
}

CView::~CView()
{
    if (background)
        background->forget();
}

void CView::draw(CDrawContext* context)
{
    if (background)
        background->draw(context, size);
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect& /*updateRect*/)
{
    draw(context);
}

void CView::setDirty(bool state)
{
    dirty = state;
    if (state)
        invalid();
}

void CView::invalid()
{
    if (attachedFlag && visible)
        invalidRect(size);
}

void CView::invalidRect(const CRect& rect)
{
    if (attachedFlag && parentView)
        parentView->invalidRect(rect);
}

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseCancel()
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseExited(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

bool CView::onWheel(const CPoint&, float, const CButtonState&)
{
    return false;
}

bool CView::hitTest(const CPoint& where, const CButtonState&)
{
    return mouseableArea.pointInside(where);
}

int32 CView::onKeyDown(VstKeyCode&)
{
    return -1;
}
int32 CView::onKeyUp(VstKeyCode&)
{
    return -1;
}

void CView::setViewSize(const CRect& rect, bool doInvalid)
{
    if (rect == size)
        return;
    // Invalidating before and after the change repaints both the old area and the new one.
    if (doInvalid)
        invalid();
    size = rect;
    if (doInvalid)
        invalid();
}

bool CView::sizeToFit()
{
    if (!background)
        return false;
    // Keeps the top-left corner: a 40x20 bitmap on a view at (10,10) gives (10,10,50,30).
    CRect r(size);
    r.setWidth(background->getWidth());
    r.setHeight(background->getHeight());
    setViewSize(r);
    setMouseableArea(r);
    return true;
}

void CView::setVisible(bool state)
{
    if (visible == state)
        return;
    // Hiding invalidates first, because invalid does nothing once visible is false.
    if (!state)
        invalid();
    visible = state;
    if (state)
        invalid();
}

void CView::setBackground(CBitmap* bitmap)
{
    if (bitmap == background)
        return;
    // The new bitmap is remembered before the old one is forgotten; null clears the background.
    if (bitmap)
        bitmap->remember();
    if (background)
        background->forget();
    background = bitmap;
    setDirty(true);
}

bool CView::attached(CView* parent)
{
    if (attachedFlag || !parent)
        return false;
    parentView = parent;
    // The frame comes from the parent, so it is known only if the parent was attached first.
    parentFrame = parent->getFrame();
    attachedFlag = true;
    if (parentFrame)
        parentFrame->onViewAdded(this);
    return true;
}

bool CView::removed(CView* /*parent*/)
{
    if (!attachedFlag)
        return false;
    // observers still see the view whole: tag, parent, frame
    if (parentFrame)
        parentFrame->onViewRemoved(this);
    attachedFlag = false;
    parentView = nullptr;
    parentFrame = nullptr;
    return true;
}

CPoint& CView::localToFrame(CPoint& where) const
{
    if (parentView)
        return parentView->localToFrame(where.offset(parentView->getViewSize().getTopLeft()));
    return where;
}

} // namespace VSTGUI
