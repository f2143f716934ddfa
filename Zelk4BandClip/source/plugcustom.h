#pragma once

#include "shell/relaxed.h"

#include "uikit/ccolor.h"
#include "uikit/ccontrol.h"
#include "uikit/iviewcreator.h"

namespace VSTGUI {
class CVSTGUITimer;
}

// Colours of the diagram.
inline constexpr VSTGUI::CColor kInputColor{140, 30, 130, 255};          // span between output and input
inline constexpr VSTGUI::CColor kOutputColor{70, 150, 220, 255};         // output level bars
inline constexpr VSTGUI::CColor kOutputContourColor{120, 170, 255, 255}; // output level outline
inline constexpr VSTGUI::CColor kClipOutputColor{120, 190, 250, 255};    // band meter bars
inline constexpr VSTGUI::CColor kClipCurveColor{200, 50, 50, 255};       // limit lines

// The clipper's display: a scrolling history of the levels before and after
// clipping (display 0) or four band meters with their limit lines (display 1).
// The controller pushes values in through the setters, which only store them
// and raise a flag (from any one thread at a time, the UI thread drawing
// meanwhile); a 50 ms timer turns the flag into at most one redraw per
// tick. The graph sits at the fixed area x 15..113, y 16..114 of the parent's
// coordinates, under the background bitmap, which is drawn last. A click
// changes how fast the history scrolls.
class DiagramClipView : public VSTGUI::CControl {
public:
    static constexpr int kHistory = 100;
    static constexpr VSTGUI::uint32 kTimerPeriod = 50; // ms

    DiagramClipView(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, VSTGUI::int32 tag,
                    VSTGUI::CBitmap* background);
    ~DiagramClipView() override;
    DiagramClipView(const DiagramClipView&) = delete;
    DiagramClipView& operator=(const DiagramClipView&) = delete;

    VSTGUI::CMessageResult notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) override;
    VSTGUI::CView* newCopy() const override; // not copyable: null
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    // Level history: one input and one output point per call pair.
    void setInput(float v);
    void setOutput(float v);
    // Band meters and limit lines, band 1..4.
    void setInput(VSTGUI::int32 band, float v);
    void setLimit(VSTGUI::int32 band, float v);
    void setDisplay(float v);
    void setSoft(float v);
    void setLimit(float v);
    void setGain(float v);
    void setTime(VSTGUI::int32 t);
    void update();

    // Level 0..1 to pixel 0..98; NaN and levels outside 0..1 are clamped first.
    static VSTGUI::int32 pixelOf(float level);

    float getDisplay() const { return display; }
    float getLimit(int index) const { return limit[index]; }
    float getBandLevel(int index) const { return bandLevel[index]; }
    VSTGUI::int32 inPixel(int index) const { return inHistory[index]; }
    VSTGUI::int32 outPixel(int index) const { return outHistory[index]; }
    VSTGUI::int32 getTimeStep() const { return timeStep; }
    bool isPending() const { return dirty != 0; }

private:
    void advance();

    // What the controller's setters and the drawing both touch: the setters
    // may run on the audio thread (notify), the drawing runs on the UI thread.
    Zelk::Relaxed<float> display = 0;
    Zelk::Relaxed<float> limit[4] = {1.f, 1.f, 1.f, 1.f};
    Zelk::Relaxed<float> bandLevel[4] = {};
    Zelk::Relaxed<VSTGUI::int32> inHistory[kHistory] = {};
    Zelk::Relaxed<VSTGUI::int32> outHistory[kHistory] = {};
    Zelk::Relaxed<VSTGUI::int32> timeStep = 2;
    Zelk::Relaxed<VSTGUI::int32> dirty = 0;
    VSTGUI::int32 speedIndex = 0;  // the UI thread's own
    VSTGUI::int32 stepCounter = 0; // the setters' own
    VSTGUI::CVSTGUITimer* timer = nullptr;
};

class DiagramClipViewCreator : public VSTGUI::ViewCreatorAdapter {
public:
    DiagramClipViewCreator();
    VSTGUI::IdStringPtr getViewName() const override;
    VSTGUI::IdStringPtr getBaseViewName() const override;
    VSTGUI::CView* create(const VSTGUI::UIAttributes& attributes,
                          const VSTGUI::IUIDescription* description) const override;
    VSTGUI::UTF8StringPtr getDisplayName() const override;
};
