#pragma once

#include "shell/relaxed.h"

#include "uikit/ccolor.h"
#include "uikit/ccontrol.h"

#include <atomic>

namespace VSTGUI {
class CVSTGUITimer;
}

// Colours of the diagram.
inline constexpr VSTGUI::CColor kCompressInputColor{64, 100, 190, 255};         // output-history bars
inline constexpr VSTGUI::CColor kCompressInputContourColor{110, 135, 240, 255}; // output-history outline
inline constexpr VSTGUI::CColor kCompressRedColor{250, 191, 0, 255};            // gain-history line
inline constexpr VSTGUI::CColor kCompressLevelColor{0, 220, 250, 255};          // curve up to the input level
inline constexpr VSTGUI::CColor kCompressLimitColor{255, 0, 0, 255}; // threshold; curve beyond the input

// The compressor's display: a scrolling history of the output level and the
// gain factor with the threshold line (display 0), or the transfer curve of
// the current gain, threshold and ratio split at the current input level
// (display 1). The controller pushes values in through the setters, which
// only store them and raise a flag (from any one thread at a time, the UI
// thread drawing meanwhile); a 50 ms timer turns the flag into at most
// one redraw per tick. The plot sits at the fixed area x 18..117, y 17..118 of
// the drawing context, under the background bitmap, which is drawn last. A
// click changes how fast the history scrolls.
class DiagramCompressView : public VSTGUI::CControl {
public:
    static constexpr int kHistory = 100;
    static constexpr VSTGUI::uint32 kTimerPeriod = 50; // ms

    DiagramCompressView(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, VSTGUI::int32 tag,
                        VSTGUI::CBitmap* background);
    ~DiagramCompressView() override;
    DiagramCompressView(const DiagramCompressView&) = delete;
    DiagramCompressView& operator=(const DiagramCompressView&) = delete;

    VSTGUI::CMessageResult notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) override;
    VSTGUI::CView* newCopy() const override; // not copyable: null
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    // One point of the level history per call triple, input first; positions
    // 0..1 on the -18..0 dB scale. A point that arrives while another thread
    // is placing one is dropped.
    void setInput(float v);
    void setOutput(float v);
    void setCompression(float v);
    void setDisplay(float v);
    // Normalized Gain, Limit and Ratio values for the curve and the threshold.
    void setGain(float v);
    void setLimit(float v);
    void setRatio(float v);
    void setTime(VSTGUI::int32 t);
    void update();

    // The pixel row of a level position: 0 at the top (0 dB), 98 at the bottom.
    static VSTGUI::int32 rowOf(float v);

    float getDisplay() const { return display; }
    float getGainDb() const { return gainDb; }
    float getLimitDb() const { return limitDb; }
    float getRatio() const { return ratio; }
    VSTGUI::int32 inRow(int index) const { return inHistory[index]; }
    VSTGUI::int32 outRow(int index) const { return outHistory[index]; }
    VSTGUI::int32 gainRow(int index) const { return gainHistory[index]; }
    VSTGUI::int32 getTimeStep() const { return timeStep; }
    bool isPending() const { return redrawPending != 0; }

private:
    class Feed;
    void shift();
    void drawHistory(VSTGUI::CDrawContext* context) const;
    void drawCurve(VSTGUI::CDrawContext* context) const;

    // What the controller's setters and the drawing both touch: the setters
    // may run on the audio thread (notify), the drawing runs on the UI thread.
    Zelk::Relaxed<float> lastInput = 0;
    Zelk::Relaxed<float> lastOutput = 0;
    Zelk::Relaxed<float> lastCompression = 0;
    Zelk::Relaxed<float> display = 0;
    Zelk::Relaxed<float> gainDb = 0;
    Zelk::Relaxed<float> limitDb = -6;
    Zelk::Relaxed<float> ratio = 2;
    Zelk::Relaxed<VSTGUI::int32> inHistory[kHistory];
    Zelk::Relaxed<VSTGUI::int32> outHistory[kHistory];
    Zelk::Relaxed<VSTGUI::int32> gainHistory[kHistory] = {};
    Zelk::Relaxed<VSTGUI::int32> timeStep = 4;
    Zelk::Relaxed<VSTGUI::int32> redrawPending = 0;
    VSTGUI::int32 speedIndex = 0; // the UI thread's own
    // The history setters may be reached from two threads at once (notify on
    // the audio thread, setParamNormalized on the UI thread): the one that
    // finds the other placing a point drops its own, so the counter and the
    // history have one writer at a time and nobody ever waits.
    std::atomic<bool> feeding{false};
    VSTGUI::int32 stepCounter = 0; // the feeder's own
    VSTGUI::CVSTGUITimer* timer = nullptr;
};
