#pragma once

#include "uikit/ccontrol.h"

// A latching push button drawn from a four-frame bitmap strip (off, off
// pressed, on, on pressed): the mouse and the Return key can only switch it
// on. It goes back to off only when its value is set from outside, such as
// from the parameter it is bound to.
class ZelkPushOnButton : public VSTGUI::CControl {
public:
    ZelkPushOnButton(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, VSTGUI::int32 tag,
                     VSTGUI::CBitmap* background, VSTGUI::int32 style);
    ZelkPushOnButton(const ZelkPushOnButton& other) = default;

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
    bool isPressed() const { return pressed != 0; }

private:
    VSTGUI::int32 pressed = 0; // 1 while a left-button press lasts
    VSTGUI::int32 style;
};
