#pragma once

#include "uikit/cbaseobject.h"
#include "uikit/cbuttonstate.h"
#include "uikit/crect.h"
#include "uikit/vstkeycode.h"

namespace VSTGUI {

class CBitmap;
class CDrawContext;
class CFrame;
class CViewContainer;

// A rectangle of the user interface. Its size is given in the coordinates of
// its parent; mouse points and drawing use those same coordinates.
class CView : public CBaseObject {
public:
    explicit CView(const CRect& size);
    CView(const CView& other);
    ~CView() override;

    // Drawing
    virtual void draw(CDrawContext* context);
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);
    // true marks the view for drawing and, once attached, asks for a redraw at once
    virtual void setDirty(bool state = true);
    bool isDirty() const { return dirty; }
    virtual void invalid();
    // rect in the parent's coordinates
    virtual void invalidRect(const CRect& rect);

    // Mouse: after a handled press, moves and the release come to the same view
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseCancel();
    // The pointer left the view, or the editor, without a press in progress here.
    virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons);
    // Wheel turns: positive distance away from the user (up); true when handled
    virtual bool onWheel(const CPoint& where, float distance, const CButtonState& buttons);
    virtual bool hitTest(const CPoint& where, const CButtonState& buttons = CButtonState());

    // Keys reach the focus view; -1 means not handled
    virtual int32 onKeyDown(VstKeyCode& keyCode);
    virtual int32 onKeyUp(VstKeyCode& keyCode);
    void setWantsFocus(bool state) { focusable = state; }
    bool wantsFocus() const { return focusable; }
    virtual void takeFocus() {}
    virtual void looseFocus() {}

    // Geometry
    const CRect& getViewSize() const { return size; }
    virtual void setViewSize(const CRect& rect, bool doInvalid = true);
    const CRect& getMouseableArea() const { return mouseableArea; }
    virtual void setMouseableArea(const CRect& rect) { mouseableArea = rect; }
    // Resizes to the background bitmap
    virtual bool sizeToFit();

    void setVisible(bool state);
    bool isVisible() const { return visible; }
    void setMouseEnabled(bool state) { mouseEnabled = state; }
    bool getMouseEnabled() const { return mouseEnabled; }

    // Background bitmap (remembered)
    virtual void setBackground(CBitmap* bitmap);
    CBitmap* getBackground() const { return background; }
    CBitmap* getDrawBackground() const { return background; }

    // Hierarchy
    virtual bool attached(CView* parent);
    virtual bool removed(CView* parent);
    bool isAttached() const { return attachedFlag; }
    CView* getParentView() const { return parentView; }
    CFrame* getFrame() const { return parentFrame; }
    // Converts a point in this view's coordinates (its parent's) to the frame's
    virtual CPoint& localToFrame(CPoint& where) const;
    virtual CViewContainer* asViewContainer() { return nullptr; }

    virtual CView* newCopy() const { return new CView(*this); }
    // 2 for controls, 1 for other views
    int32 getViewType() const { return viewType; }

protected:
    int32 viewType{1};
    CView* parentView{nullptr};
    CFrame* parentFrame{nullptr};
    bool attachedFlag{false};

private:
    CRect size;
    CRect mouseableArea;
    CBitmap* background{nullptr};
    bool dirty{false};
    bool focusable{false};
    bool visible{true};
    bool mouseEnabled{true};
};

} // namespace VSTGUI
