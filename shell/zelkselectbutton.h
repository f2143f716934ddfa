#pragma once

#include "uikit/ccontrol.h"

// An on/off switch drawn from a two-frame bitmap strip (off on top, on below).
// A left click inside, or Return without modifiers, toggles the value.
class ZelkSelectButton : public VSTGUI::CControl {
public:
    ZelkSelectButton(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, VSTGUI::int32 tag,
                     VSTGUI::CBitmap* background, VSTGUI::int32 style);
    ZelkSelectButton(const ZelkSelectButton& other) = default;

    VSTGUI::CView* newCopy() const override;
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseCancel() override;
    VSTGUI::int32 onKeyDown(VSTGUI::VstKeyCode& keyCode) override;
    bool sizeToFit() override;

    VSTGUI::int32 getStyle() const { return style; }

private:
    VSTGUI::int32 style;
};
