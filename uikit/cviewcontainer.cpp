/*
 * Holds child views whose rectangles are in the container's own coordinates, with the origin at
 * its top-left; toLocal moves points from the parent's coordinates into them. Drawing translates
 * the context and paints the visible children in order, each clipped, while invalidation goes the
 * other way and offsets rectangles up into the parent. A handled press makes its child the
 * mouseDownView, which then gets moves, further presses and the release until up or cancel.
 * Attaching runs from the container down; removal cancels any press and detaches the children
 * before the container.
 */
#include "uikit/cviewcontainer.h"

#include "uikit/cbitmap.h"
#include "uikit/cdrawcontext.h"
#include "uikit/cframe.h"

#include <algorithm>

namespace VSTGUI {

CViewContainer::CViewContainer(const CRect& size) : CView(size) {}

CViewContainer::CViewContainer(const CViewContainer& other)
    : CView(other), backgroundColor(other.backgroundColor)
{
    // Children are deep-copied with newCopy and added to the copy unattached; a null copy is
    // skipped.
    for (CView* child : other.children)
        if (CView* copy = child->newCopy())
            addView(copy);
}

CViewContainer::~CViewContainer()
{
    removeAll();
}

bool CViewContainer::addView(CView* view)
{
    return addView(view, nullptr);
}

bool CViewContainer::addView(CView* view, CView* before)
{
    // Rejects null, the container itself, a view that already has a parent and a current child.
    if (!view || view == this || view->getParentView() || isChild(view))
        return false;
    // A before that is not a child, null included, puts the view at the end, on top.
    auto pos = std::find(children.begin(), children.end(), before);
    children.insert(pos, view);
    // A detached container attaches its children later, in attached.
    if (isAttached()) {
        view->attached(this);
        view->invalid();
    }
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget)
{
    auto it = std::find(children.begin(), children.end(), view);
    if (it == children.end())
        return false;
    if (view == mouseDownView) {
        // a press in progress ends before its view goes
        mouseDownView = nullptr;
        view->onMouseCancel();
    }
    // Invalidates before removed, since a detached view requests no repaint.
    if (isAttached()) {
        view->invalid();
        view->removed(this);
    }
    // Searched again instead of reusing it, because the callbacks above may have changed children.
    if (auto pos = std::find(children.begin(), children.end(), view); pos != children.end())
        children.erase(pos);
    if (withForget)
        view->forget();
    return true;
}

bool CViewContainer::removeAll(bool withForget)
{
    // Removes from the top down; each call shrinks the list, so the loop ends.
    while (!children.empty())
        removeView(children.back(), withForget);
    return true;
}

bool CViewContainer::isChild(CView* view, bool deep) const
{
    for (CView* child : children) {
        if (child == view)
            return true;
        if (deep)
            if (auto* container = child->asViewContainer(); container && container->isChild(view, true))
                return true;
    }
    return false;
}

CPoint CViewContainer::toLocal(const CPoint& where) const
{
    return where - getViewSize().getTopLeft();
}

CView* CViewContainer::getViewAt(const CPoint& where, bool deep) const
{
    const CPoint local = toLocal(where);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CView* child = *it;
        // Uses the view size rather than the mouseable area, and ignores mouse enabling.
        if (!child->isVisible() || !child->getViewSize().pointInside(local))
            continue;
        if (deep)
            if (auto* container = child->asViewContainer())
                if (CView* inner = container->getViewAt(local, true))
                    return inner;
        // With deep, a container hit on a spot that no inner child covers is returned itself.
        return child;
    }
    return nullptr;
}

void CViewContainer::setBackgroundColor(const CColor& color)
{
    backgroundColor = color;
    setDirty(true);
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& localRect)
{
    // The context is translated to the container's corner, so its area starts at 0,0 here.
    const CRect all(0, 0, getViewSize().getWidth(), getViewSize().getHeight());
    if (backgroundColor.alpha) {
        CRect r(localRect);
        context->setFillColor(backgroundColor);
        context->drawRect(r.bound(all), kDrawFilled);
    }
    if (CBitmap* bitmap = getDrawBackground())
        bitmap->draw(context, all);
}

void CViewContainer::draw(CDrawContext* context)
{
    drawRect(context, getViewSize());
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    CRect local(updateRect);
    // Converts the update rect from parent to local coordinates: (110,60,150,90) on a container at
    // (100,50) gives (10,10,50,40).
    local.offset(-getViewSize().left, -getViewSize().top);

    context->saveGlobalState();
    context->translate(getViewSize().getTopLeft());
    drawBackgroundRect(context, local);
    for (CView* child : children) {
        if (!child->isVisible())
            continue;
        // The clip, which also serves as the child's update rect, is in the same local coordinates
        // as the child's size.
        CRect clip(child->getViewSize());
        clip.bound(local);
        if (clip.isEmpty())
            continue;
        context->saveGlobalState();
        context->clipToRect(clip);
        child->drawRect(context, clip);
        context->restoreGlobalState();
    }
    context->restoreGlobalState();
    setDirty(false);
}

void CViewContainer::invalid()
{
    if (isAttached() && isVisible())
        invalidRect(CRect(0, 0, getViewSize().getWidth(), getViewSize().getHeight()));
}

void CViewContainer::invalidRect(const CRect& rect)
{
    if (!isAttached() || !parentView)
        return;
    CRect r(rect);
    // Converts back to parent coordinates, then cuts to the container: (-10,0,20,20) on a
    // container at (100,50) sized 50x50 becomes (100,50,120,70).
    r.offset(getViewSize().getTopLeft());
    r.bound(getViewSize());
    if (!r.isEmpty())
        parentView->invalidRect(r);
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    CPoint local = toLocal(where);
    if (CView* view = mouseDownView) {
        // More buttons while one is held go to the view that has the press,
        // which alone ends what it began.
        view->remember();
        const CMouseEventResult result = view->onMouseDown(local, buttons);
        view->forget();
        return result;
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CView* child = *it;
        // The topmost visible, enabled child that is hit gets the press, and its result is final
        // even when it is not handled.
        if (!child->isVisible() || !child->getMouseEnabled() || !child->hitTest(local, buttons))
            continue;
        // Remembering keeps the child alive if its handler removes it.
        child->remember();
        // Focus moves before the child sees the press.
        if (child->wantsFocus() && getFrame())
            getFrame()->setFocusView(child);
        const CMouseEventResult result = child->onMouseDown(local, buttons);
        // only a view still held by the tree can take the capture
        if (result == kMouseEventHandled && child->getParentView() == this)
            mouseDownView = child;
        child->forget();
        return result;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    CView* view = mouseDownView;
    if (!view)
        return kMouseEventNotHandled;
    // Capture ends before the release is passed on, so calls made from the handler see no capture.
    mouseDownView = nullptr;
    CPoint local = toLocal(where);
    view->remember();
    const CMouseEventResult result = view->onMouseUp(local, buttons);
    view->forget();
    return result;
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    CPoint local = toLocal(where);
    if (CView* view = mouseDownView) {
        view->remember();
        const CMouseEventResult result = view->onMouseMoved(local, buttons);
        view->forget();
        return result;
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CView* child = *it;
        // Without a press in progress, moves go only to the topmost child that is hit.
        if (child->isVisible() && child->getMouseEnabled() && child->hitTest(local, buttons))
            return child->onMouseMoved(local, buttons);
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseCancel()
{
    CView* view = mouseDownView;
    if (!view)
        return kMouseEventNotHandled;
    mouseDownView = nullptr;
    return view->onMouseCancel();
}

bool CViewContainer::onWheel(const CPoint& where, float distance, const CButtonState& buttons)
{
    const CPoint local = toLocal(where);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CView* child = *it;
        if (!child->isVisible() || !child->getMouseEnabled() || !child->hitTest(local, buttons))
            continue;
        child->remember();
        const bool handled = child->onWheel(local, distance, buttons);
        child->forget();
        return handled;
    }
    return false;
}

bool CViewContainer::attached(CView* parent)
{
    // The container attaches first so that its children find its frame.
    if (!CView::attached(parent))
        return false;
    for (CView* child : children)
        child->attached(this);
    return true;
}

bool CViewContainer::removed(CView* parent)
{
    if (!isAttached())
        return false;
    // A press in progress is cancelled and the children are detached while the container still has
    // its parent and frame.
    if (mouseDownView)
        onMouseCancel();
    for (CView* child : children)
        child->removed(this);
    return CView::removed(parent);
}

} // namespace VSTGUI
