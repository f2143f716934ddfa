#pragma once

#include "uikit/cviewcontainer.h"
#include "uikit/iviewaddedremovedobserver.h"

#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {

// The root of a view tree. It owns the views, keeps the keyboard focus and the
// region that needs redrawing, and paints that region into its own image.
class CFrame : public CViewContainer {
public:
    // The frame's origin is always (0, 0); only the size of rect counts.
    explicit CFrame(const CRect& size);
    ~CFrame() override;

    // Creates the frame's image and attaches the views; everything is dirty then.
    bool open();
    bool isOpen() const { return surface != nullptr; }
    // Removes every view (observers hear each removal) and releases the frame.
    void close();

    // Paints the dirty region into the image and clears it; returns the number
    // of rectangles painted and, when asked, appends them to painted.
    uint32 paintDirtyRegion(std::vector<CRect>* painted = nullptr);
    // The image as it is, without painting; null before open.
    cairo_surface_t* getSurface() const { return surface; }
    const std::vector<CRect>& getDirtyRegion() const { return dirtyRegion; }
    // The image, after painting what is dirty; null before open.
    cairo_surface_t* render();
    bool writePNG(const std::string& path);

    void setFocusView(CView* view);
    CView* getFocusView() const { return focusView; }
    int32 onKeyDown(VstKeyCode& keyCode) override;
    int32 onKeyUp(VstKeyCode& keyCode) override;

    // Tells the view under the pointer when the pointer leaves it.
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, float distance, const CButtonState& buttons) override;
    // The pointer left the editor's window.
    void pointerLeft();
    // Ends the press in progress and the gesture under the pointer, when no
    // release or pointer move will come (focus lost, pointer grabbed away).
    void endGestures();

    void registerViewAddedRemovedObserver(IViewAddedRemovedObserver* observer);
    void unregisterViewAddedRemovedObserver(IViewAddedRemovedObserver* observer);
    // Called by views as they are attached and removed.
    void onViewAdded(CView* view);
    void onViewRemoved(CView* view);

    void setViewSize(const CRect& rect, bool doInvalid = true) override;
    void invalidRect(const CRect& rect) override;
    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    CView* newCopy() const override { return nullptr; }

private:
    void setHoverView(CView* view);

    std::vector<CRect> dirtyRegion;
    std::vector<IViewAddedRemovedObserver*> observers;
    CView* focusView{nullptr};
    CView* hoverView{nullptr}; // the innermost view under the pointer
    cairo_surface_t* surface{nullptr};
};

} // namespace VSTGUI
