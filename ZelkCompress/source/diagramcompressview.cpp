/*
 * Draws the compressor diagram from values the controller pushes in. The setters turn each value
 * into a pixel row, or into dB or a ratio, and raise redrawPending. notify hands the timer's
 * message and that flag to the shell helper, and draw paints either the scrolling history or the
 * transfer curve before drawing the background bitmap over it. The three history arrays scroll
 * left together through shift, with the newest point in the last slot. setInput alone decides when
 * they advance, by counting its calls against timeStep. The Feed guard lets only one thread at a
 * time write the histories and the step counter.
 */
#include "diagramcompressview.h"

#include "shell/diagramtiming.h"

#include "uikit/cbitmap.h"
#include "uikit/cdrawcontext.h"
#include "uikit/cvstguitimer.h"

#include <algorithm>
#include <cmath>

using namespace VSTGUI;

namespace {

// The plot's fixed place in the drawing context.
constexpr CCoord kLeft = 18;
// kRowRange is 98, giving rows 0..98. The history then spans 99 one-pixel columns, x 18..116, and
// kCurveEnd is the curve's right and bottom edge.
constexpr CCoord kRight = 117;
constexpr CCoord kTop = 18; // row 0 of the level scale
constexpr CCoord kBottom = 118;
constexpr CCoord kCurveEnd = 116;
constexpr int32 kRowRange = 98;
// For example, a -6 dB limit gives trunc(6) x 5.333 = 31.998, which truncates to row 31.
constexpr double kPixelsPerDb = 5.333;

// Host values reach the setters unchecked: NaN counts as 0 and the rest is
// held within a range whose conversions to pixels stay defined. Inside 0..1
// nothing changes, and a little beyond still draws off the plot as it should.
float bounded(float v, float low, float high)
{
    // NaN must be caught first, because std::clamp returns a NaN input unchanged.
    if (std::isnan(v))
        return 0.f;
    return std::clamp(v, low, high);
}

float unit(float v)
{
    return bounded(v, 0.f, 1.f);
}

int32 truncated(double v)
{
    // This truncates toward zero, and callers bound the value so that it fits in int32.
    return static_cast<int32>(v);
}

} // namespace

DiagramCompressView::DiagramCompressView(const CRect& size, IControlListener* listener, int32 tag,
                                         CBitmap* background)
    : CControl(size, listener, tag, background)
{
    // Row 100 places the first points at kTop + 100, which is kBottom, so an empty history draws
    // zero-height bars. Gain rows start at 0, the top, which means no reduction.
    std::fill_n(inHistory, kHistory, 100);
    std::fill_n(outHistory, kHistory, 100);
    timer = new CVSTGUITimer(this, kTimerPeriod, true);
}

DiagramCompressView::~DiagramCompressView()
{
    Zelk::releaseTimer(timer);
}

CMessageResult DiagramCompressView::notify(CBaseObject*, IdStringPtr message)
{
    return Zelk::redrawOnTick(*this, timer, message, redrawPending);
}

CView* DiagramCompressView::newCopy() const
{
    return nullptr;
}

CMouseEventResult DiagramCompressView::onMouseDown(CPoint&, const CButtonState&)
{
    // Each click moves to the next speed and sets the step count to the new index, so it replaces
    // any value set through setTime.
    speedIndex = Zelk::nextSpeedIndex(speedIndex);
    timeStep = speedIndex;
    return kMouseEventHandled;
}

CMouseEventResult DiagramCompressView::onMouseUp(CPoint&, const CButtonState&)
{
    return kMouseEventHandled;
}

int32 DiagramCompressView::rowOf(float v)
{
    // For example, 1 gives row 0, 0.5 gives 98 - 49 = 49, and 0 gives row 98. Positions above 1
    // give negative rows, which draw above the plot, and the bound keeps the product within int32.
    return kRowRange - truncated(static_cast<double>(bounded(v, -1e6f, 1e6f)) * kRowRange);
}

void DiagramCompressView::shift()
{
    // Entries 1..99 move down one slot and the oldest is dropped. The last slot keeps its value
    // until a setter overwrites it.
    std::copy(inHistory + 1, inHistory + kHistory, inHistory);
    std::copy(outHistory + 1, outHistory + kHistory, outHistory);
    std::copy(gainHistory + 1, gainHistory + kHistory, gainHistory);
}

// Holds the history for one setter call, when no other thread has it.
class DiagramCompressView::Feed {
public:
    // exchange returns the previous flag, so the guard owns the history only if it found the flag
    // clear. Its acquire pairs with the destructor's release, so the next owner sees the writes.
    explicit Feed(std::atomic<bool>& feeding)
        : feeding(feeding), owned(!feeding.exchange(true, std::memory_order_acquire))
    {
    }
    ~Feed()
    {
        if (owned)
            feeding.store(false, std::memory_order_release);
    }
    explicit operator bool() const { return owned; }

private:
    std::atomic<bool>& feeding;
    const bool owned;
};

void DiagramCompressView::setInput(float v)
{
    const Feed feed(feeding);
    if (!feed)
        return;
    lastInput = v;
    const int32 row = rowOf(v);
    inHistory[kHistory - 1] = row;
    // Each advance moves two entries, so the previous point's output and gain
    // rows stay visible beside the new input row.
    if (stepCounter++ >= timeStep) {
        shift();
        inHistory[kHistory - 1] = row;
        shift();
        stepCounter = 0;
    }
    redrawPending = 1;
}

void DiagramCompressView::setOutput(float v)
{
    const Feed feed(feeding);
    if (!feed)
        return;
    lastOutput = v;
    // Output and compression only overwrite the newest slot, so scrolling is left to setInput and
    // update.
    outHistory[kHistory - 1] = rowOf(v);
    redrawPending = 1;
}

void DiagramCompressView::setCompression(float v)
{
    const Feed feed(feeding);
    if (!feed)
        return;
    lastCompression = v;
    gainHistory[kHistory - 1] = rowOf(v);
    redrawPending = 1;
}

void DiagramCompressView::setDisplay(float v)
{
    display = v;
    redrawPending = 1;
}

void DiagramCompressView::setGain(float v)
{
    // 0..1 maps to -6..+12 dB; for example, 0.5 gives +3 dB.
    gainDb = unit(v) * 18.f - 6.f;
    redrawPending = 1;
}

void DiagramCompressView::setLimit(float v)
{
    // 0..1 maps to -24..0 dB. This setter marks the view dirty at once instead of raising
    // redrawPending.
    limitDb = unit(v) * 24.f - 24.f;
    setDirty(true);
}

void DiagramCompressView::setRatio(float v)
{
    ratio = unit(v) * 9.f + 1.f;
    redrawPending = 1;
}

void DiagramCompressView::setTime(int32 t)
{
    timeStep = t;
}

void DiagramCompressView::update()
{
    const Feed feed(feeding);
    // A column is scrolled only when this call gets the feed, but a redraw is requested either
    // way.
    if (feed)
        shift();
    redrawPending = 1;
}

void DiagramCompressView::drawHistory(CDrawContext* context) const
{
    const int32 threshold = truncated(std::trunc(-limitDb) * kPixelsPerDb);
    context->setLineWidth(1);

    context->setFrameColor(kCompressInputColor);
    // Bar i rises from kBottom to kTop + outHistory[i], so columns 0..98 show entries 0..98.
    for (int i = 0; i < kRowRange + 1; ++i)
        context->drawLine(CPoint(kLeft + i, kBottom), CPoint(kLeft + i, kTop + outHistory[i]));

    context->setFrameColor(kCompressInputContourColor);
    for (int i = 0; i < kRowRange; ++i)
        context->drawLine(CPoint(kLeft + i, kTop + outHistory[i]),
                          CPoint(kLeft + i + 1, kTop + outHistory[i + 1]));

    // one pixel above the output rows' scale
    context->setFrameColor(kCompressRedColor);
    for (int i = 0; i < kRowRange; ++i)
        context->drawLine(CPoint(kLeft + i, kTop - 1 + gainHistory[i]),
                          CPoint(kLeft + i + 1, kTop - 1 + gainHistory[i + 1]));

    context->setFrameColor(kCompressLimitColor);
    context->drawLine(CPoint(kLeft, kTop + threshold), CPoint(kRight, kTop + threshold));
}

void DiagramCompressView::drawCurve(CDrawContext* context) const
{
    // g and l are the makeup gain and the threshold in pixels, and c is the newest input row.
    const int32 g = truncated(static_cast<double>(gainDb) * kPixelsPerDb);
    const int32 l = truncated(static_cast<double>(-limitDb) * kPixelsPerDb);
    const int32 c = inHistory[kHistory - 1];
    // Rows the compressed part rises over a columns: a slope of (11 - ratio) / 10.
    const auto rise = [this](int32 a) {
        // Ratio 1 gives a slope of 1, so the line continues as unity, and ratio 10 gives 0.1. For
        // example, ratio 2 over 31 columns rises trunc(27.9) = 27 rows.
        return static_cast<int32>(((11.f - ratio) * static_cast<float>(a)) / 10.f);
    };

    const CPoint start(kLeft, kCurveEnd - g);
    // With gain 0 and limit -6 dB, l is 31, the knee lies at (85, 49), and with ratio 2 the end
    // lies at (116, 49 - 27 = 22).
    const CPoint knee(kCurveEnd - l, kTop + l - g);
    const CPoint end(kCurveEnd, kTop + l - g - rise(l));
    // A row larger than the threshold row means a quieter input, so the level point lies on the
    // 45-degree part.
    if (c > l) {
        // the input lies below the threshold, on the unity part
        const CPoint level(kCurveEnd - c, kTop + c - g);
        context->setFrameColor(kCompressLevelColor);
        context->drawLine(start, level);
        context->setFrameColor(kCompressLimitColor);
        context->drawLine(level, knee);
        context->drawLine(knee, end);
    } else {
        // The input lies l - c columns past the knee. For example, c 10, l 31 and ratio 2 give
        // rise(21) = 18 and the point (106, 31).
        const CPoint level(kCurveEnd - c, kTop + l - g - rise(l - c));
        context->setFrameColor(kCompressLevelColor);
        context->drawLine(start, knee);
        context->drawLine(knee, level);
        context->setFrameColor(kCompressLimitColor);
        context->drawLine(level, end);
    }
}

void DiagramCompressView::draw(CDrawContext* context)
{
    // Only the exact values 0 and 1 draw a plot; any other value leaves just the background
    // bitmap.
    if (display == 0.f)
        drawHistory(context);
    if (display == 1.f)
        drawCurve(context);
    if (CBitmap* bitmap = getDrawBackground())
        bitmap->draw(context, getViewSize(), CPoint(0, 0), 1.f);
    setDirty(false);
}
