#pragma once

#include "uikit/ccolor.h"
#include "uikit/ccontrol.h"

namespace VSTGUI {

class CVSTGUITimer;

// A rotary knob drawn as an arc over 270 degrees, turned by dragging up and down.
class CKnob : public CControl {
public:
    // Vertical drag in pixels that sweeps the whole range.
    static constexpr CCoord kDragRange = 200;
    // Value change per wheel notch; a fine step with Shift or Control held.
    static constexpr float kWheelStep = 0.05f;
    static constexpr float kFineWheelStep = 0.005f;
    // Notches closer together than this are one edit for the host.
    static constexpr uint32 kWheelPause = 300; // ms

    CKnob(const CRect& size, IControlListener* listener = nullptr, int32 tag = -1,
          CBitmap* background = nullptr);
    CKnob(const CKnob& other);
    ~CKnob() override;

    void setCoronaColor(const CColor& color) { coronaColor = color; }
    const CColor& getCoronaColor() const { return coronaColor; }
    void setHandleColor(const CColor& color) { handleColor = color; }
    const CColor& getHandleColor() const { return handleColor; }
    void setTrackColor(const CColor& color) { trackColor = color; }
    const CColor& getTrackColor() const { return trackColor; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, float distance, const CButtonState& buttons) override;
    bool removed(CView* parent) override;
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override;
    CView* newCopy() const override { return new CKnob(*this); }

private:
    void endWheelEdit();

    CColor coronaColor{90, 180, 240};
    CColor handleColor{235, 235, 235};
    CColor trackColor{60, 60, 66};
    CPoint dragStart;
    float dragStartValue{0};
    bool dragging{false};
    bool wheeling{false};
    CVSTGUITimer* wheelTimer{nullptr};
};

} // namespace VSTGUI
