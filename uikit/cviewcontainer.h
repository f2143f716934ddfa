#pragma once

#include "uikit/ccolor.h"
#include "uikit/cview.h"

#include <vector>

namespace VSTGUI {

// A view holding child views, which it owns. Children are drawn in order,
// each clipped to its own rectangle; the last child lies on top.
class CViewContainer : public CView {
public:
    explicit CViewContainer(const CRect& size);
    CViewContainer(const CViewContainer& other);
    ~CViewContainer() override;

    // Takes over the caller's reference.
    virtual bool addView(CView* view);
    virtual bool addView(CView* view, CView* before);
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    uint32 getNbViews() const { return static_cast<uint32>(children.size()); }
    CView* getView(uint32 index) const { return index < children.size() ? children[index] : nullptr; }
    bool isChild(CView* view, bool deep = false) const;
    // The topmost visible child under where (in this view's parent coordinates)
    CView* getViewAt(const CPoint& where, bool deep = false) const;

    void setBackgroundColor(const CColor& color);
    const CColor& getBackgroundColor() const { return backgroundColor; }

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    void invalid() override;
    // rect in this container's own coordinates
    void invalidRect(const CRect& rect) override;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, float distance, const CButtonState& buttons) override;

    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    CViewContainer* asViewContainer() override { return this; }
    CView* newCopy() const override { return new CViewContainer(*this); }

protected:
    CPoint toLocal(const CPoint& where) const;
    void drawBackgroundRect(CDrawContext* context, const CRect& localRect);

    std::vector<CView*> children;
    CView* mouseDownView{nullptr};
    CColor backgroundColor{kTransparentCColor};
};

} // namespace VSTGUI
