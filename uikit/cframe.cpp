/*
 * Roots a view tree in one ARGB image surface. open creates the surface at the frame's size and
 * attaches the children, invalidRect gathers pixel-aligned dirty rectangles, and paintDirtyRegion
 * clears and redraws each rectangle through a CDrawContext. Key events go to the focus view, and
 * the hover view is tracked so that it hears when the pointer leaves. Additions and removals are
 * passed on to registered observers, and a removal clears any focus or hover pointer to the
 * removed view.
 */
#include "uikit/cframe.h"

#include "uikit/cdrawcontext.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace VSTGUI {
namespace {

// Beyond this many dirty rectangles, they collapse into their union, which caps the work of each
// paint pass.
constexpr size_t kMaxDirtyRects = 32;
constexpr CCoord kMaxFrameSide = 16384;

CRect atOrigin(const CRect& r)
{
    // A side that is not finite becomes 0, and other sides are clamped to 0..16384: a width of
    // 20000 gives 16384 and a negative one gives 0.
    auto side = [](CCoord v) { return std::isfinite(v) ? std::clamp(v, 0., kMaxFrameSide) : 0.; };
    return CRect(0, 0, side(r.getWidth()), side(r.getHeight()));
}

// Whole pixels covering r, so that painting never leaves seams.
CRect pixelBounds(const CRect& r)
{
    // Example: (1.2, 3.7, 5.1, 6.0) becomes (1, 3, 6, 6).
    return CRect(std::floor(r.left), std::floor(r.top), std::ceil(r.right), std::ceil(r.bottom));
}

} // namespace

CFrame::CFrame(const CRect& size) : CViewContainer(atOrigin(size))
{
    parentFrame = this;
}

CFrame::~CFrame()
{
    // Detaching first means any press is cancelled and the children and observers hear their
    // removal before removeAll drops them.
    if (isAttached())
        removed(nullptr);
    removeAll();
    if (surface)
        cairo_surface_destroy(surface);
}

bool CFrame::open()
{
    if (surface)
        return false;
    const CRect r = getViewSize();
    if (r.isEmpty())
        return false;
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(r.getWidth()),
                                         static_cast<int>(r.getHeight()));
    // On failure the surface is released and reset, so isOpen stays false and open can be tried
    // again.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        surface = nullptr;
        return false;
    }
    // Attaching must come before invalid, because invalidRect ignores every rectangle while the
    // frame is not attached; this makes the whole frame dirty.
    attached(this);
    invalid();
    return true;
}

void CFrame::close()
{
    if (isAttached())
        removed(nullptr);
    removeAll();
    // Observers are cleared only after they have been told of each removal.
    observers.clear();
    forget();
}

bool CFrame::attached(CView* /*parent*/)
{
    // The frame is its own root: only its children are reported to observers.
    if (attachedFlag)
        return false;
    attachedFlag = true;
    for (CView* child : children)
        child->attached(this);
    return true;
}

bool CFrame::removed(CView* /*parent*/)
{
    if (!attachedFlag)
        return false;
    // A press in progress is cancelled before the children go, so the view holding it receives a
    // cancel.
    if (mouseDownView)
        onMouseCancel();
    for (CView* child : children)
        child->removed(this);
    attachedFlag = false;
    // Pending rectangles are dropped, since invalidRect adds none while the frame is detached.
    dirtyRegion.clear();
    return true;
}

void CFrame::setViewSize(const CRect& rect, bool doInvalid)
{
    // the image keeps the size the frame was opened with
    if (!surface)
        CViewContainer::setViewSize(atOrigin(rect), doInvalid);
}

void CFrame::invalidRect(const CRect& rect)
{
    if (!isAttached())
        return;
    CRect r = pixelBounds(rect);
    r.bound(getViewSize());
    if (r.isEmpty())
        return;
    // A rectangle already covered by a dirty one adds nothing, and rectangles that the new one
    // covers are removed, so no entry lies inside another.
    for (const CRect& d : dirtyRegion)
        if (d.contains(r))
            return;
    std::erase_if(dirtyRegion, [&](const CRect& d) { return r.contains(d); });
    dirtyRegion.push_back(r);
    // Example: a 33rd separate rectangle collapses the list to a single bounding rectangle of all
    // 33, which may repaint some area that was not dirty.
    if (dirtyRegion.size() > kMaxDirtyRects) {
        CRect all;
        for (const CRect& d : dirtyRegion)
            all.unite(d);
        dirtyRegion.assign(1, all);
    }
}

uint32 CFrame::paintDirtyRegion(std::vector<CRect>* painted)
{
    if (!surface || dirtyRegion.empty())
        return 0;
    // Views may dirty themselves again while drawing; that goes to the next pass.
    std::vector<CRect> region;
    region.swap(dirtyRegion);
    // The context exists only for this pass and is released when the function returns.
    CDrawContext context(surface);
    cairo_t* cr = context.getCairo();
    for (const CRect& r : region) {
        context.saveGlobalState();
        context.clipToRect(r);
        // Inside its clip, each rectangle is cleared to transparent and then set back to OVER, so
        // the views blend normally as they draw.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        drawRect(&context, r);
        context.restoreGlobalState();
    }
    // Flushing makes the painted pixels visible to code that reads the surface data directly.
    cairo_surface_flush(surface);
    if (painted)
        painted->insert(painted->end(), region.begin(), region.end());
    return static_cast<uint32>(region.size());
}

cairo_surface_t* CFrame::render()
{
    paintDirtyRegion();
    return surface;
}

bool CFrame::writePNG(const std::string& path)
{
    cairo_surface_t* s = render();
    return s && cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void CFrame::setFocusView(CView* view)
{
    if (view == focusView)
        return;
    // focusView is changed before the old view hears looseFocus, so during that call getFocusView
    // already returns the new view.
    CView* old = focusView;
    focusView = view;
    if (old)
        old->looseFocus();
    if (focusView)
        focusView->takeFocus();
}

int32 CFrame::onKeyDown(VstKeyCode& keyCode)
{
    if (!focusView)
        return -1;
    CView* view = focusView;
    // The reference held across the call keeps the view alive if its own handler removes it; -1
    // means that no view has focus.
    view->remember();
    const int32 result = view->onKeyDown(keyCode);
    view->forget();
    return result;
}

int32 CFrame::onKeyUp(VstKeyCode& keyCode)
{
    if (!focusView)
        return -1;
    CView* view = focusView;
    view->remember();
    const int32 result = view->onKeyUp(keyCode);
    view->forget();
    return result;
}

void CFrame::setHoverView(CView* view)
{
    if (view == hoverView)
        return;
    CView* old = hoverView;
    hoverView = view;
    if (old) {
        old->remember();
        // Exits are reported at a default point, because the pointer position is not known here;
        // entries are never reported.
        CPoint nowhere;
        old->onMouseExited(nowhere, CButtonState());
        old->forget();
    }
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // The hover view is updated before the event goes down the tree, so the old view hears its
    // exit first.
    setHoverView(getViewAt(where, true));
    return CViewContainer::onMouseMoved(where, buttons);
}

bool CFrame::onWheel(const CPoint& where, float distance, const CButtonState& buttons)
{
    setHoverView(getViewAt(where, true));
    return CViewContainer::onWheel(where, distance, buttons);
}

void CFrame::pointerLeft()
{
    setHoverView(nullptr);
}

void CFrame::endGestures()
{
    onMouseCancel();
    setHoverView(nullptr);
}

void CFrame::registerViewAddedRemovedObserver(IViewAddedRemovedObserver* observer)
{
    // Null and duplicate observers are ignored.
    if (observer && std::find(observers.begin(), observers.end(), observer) == observers.end())
        observers.push_back(observer);
}

void CFrame::unregisterViewAddedRemovedObserver(IViewAddedRemovedObserver* observer)
{
    std::erase(observers, observer);
}

void CFrame::onViewAdded(CView* view)
{
    // Looping over a copy lets observers register or unregister while being notified.
    for (IViewAddedRemovedObserver* observer : std::vector(observers))
        observer->onViewAdded(this, view);
}

void CFrame::onViewRemoved(CView* view)
{
    // Focus is cleared before looseFocus is called, so the view is no longer focused during the
    // call and a later setFocusView will not call it a second time.
    if (view == focusView) {
        focusView = nullptr;
        view->looseFocus();
    }
    if (view == hoverView)
        hoverView = nullptr;
    for (IViewAddedRemovedObserver* observer : std::vector(observers))
        observer->onViewRemoved(this, view);
}

} // namespace VSTGUI
