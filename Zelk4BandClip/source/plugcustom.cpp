/*
 * Draws the clipper's diagram and registers the view creators. The controller's setters write
 * levels into relaxed arrays and raise the dirty flag, and the timer's notify turns that flag into
 * a redraw on the UI thread. In display 0 the history arrays shift left as points arrive, and each
 * column shows the span from output to input above an output bar with an outline. In display 1 the
 * four band meters are drawn as striped bars, each with a limit line. The background bitmap is
 * drawn last, over the graph.
 */
#include "plugcustom.h"

#include "shell/diagramtiming.h"
#include "shell/togglebuttoncreators.h"

#include "uikit/cbitmap.h"
#include "uikit/cdrawcontext.h"
#include "uikit/cvstguitimer.h"
#include "uikit/uiviewcreatorattributes.h"
#include "uikit/uiviewfactory.h"

#include <algorithm>

using namespace VSTGUI;

namespace {

// The graph's fixed place in the parent's coordinates.
constexpr CCoord kLeft = 15;
constexpr CCoord kTop = 16;
constexpr CCoord kBottom = 114;
// Equal to kBottom - kTop, so pixel 98 lands on the graph's top row.
constexpr int32 kPixelRange = 98;

// Band meters and limit lines, bands 1..4.
constexpr CCoord kBandX[4][2] = {{16, 38}, {41, 63}, {66, 88}, {91, 113}};

// Pixel heights count up from the bottom edge, so pixel 0 is y 114.
CCoord yOf(int32 pixel)
{
    return kBottom - pixel;
}

float clampLevel(float v)
{
    if (!(v > 0.f)) // NaN too
        return 0.f;
    return v >= 1.f ? 1.f : v;
}

} // namespace

DiagramClipView::DiagramClipView(const CRect& size, IControlListener* listener, int32 tag,
                                 CBitmap* background)
    : CControl(size, listener, tag, background)
{
    // The timer is created here and released in the destructor; its period bounds how often a
    // pending change gets drawn.
    timer = new CVSTGUITimer(this, kTimerPeriod, true);
}

DiagramClipView::~DiagramClipView()
{
    Zelk::releaseTimer(timer);
}

CMessageResult DiagramClipView::notify(CBaseObject*, IdStringPtr message)
{
    return Zelk::redrawOnTick(*this, timer, message, dirty);
}

CView* DiagramClipView::newCopy() const
{
    return nullptr;
}

CMouseEventResult DiagramClipView::onMouseDown(CPoint&, const CButtonState&)
{
    // A click only steps the speed index; the new index becomes timeStep, which setInput reads on
    // the setters' side.
    speedIndex = Zelk::nextSpeedIndex(speedIndex);
    timeStep = speedIndex;
    return kMouseEventHandled;
}

CMouseEventResult DiagramClipView::onMouseUp(CPoint&, const CButtonState&)
{
    return kMouseEventHandled;
}

int32 DiagramClipView::pixelOf(float level)
{
    // Rounds to the nearest pixel: level 0.75 gives 0.75*98 + 0.5 = 74.0, so pixel 74.
    return static_cast<int32>(static_cast<double>(clampLevel(level)) * kPixelRange + 0.5);
}

void DiagramClipView::advance()
{
    // Shifts both histories one slot left, dropping slot 0; the last slot is then overwritten by
    // the setters.
    std::copy(inHistory + 1, inHistory + kHistory, inHistory);
    std::copy(outHistory + 1, outHistory + kHistory, outHistory);
}

void DiagramClipView::setInput(float v)
{
    // counted so that the histories advance once every timeStep + 1 points
    if (stepCounter >= timeStep) {
        // With timeStep 2, the first two calls only overwrite the newest slot and the third one
        // shifts, so every third point opens a new slot.
        advance();
        stepCounter = 0;
    } else {
        ++stepCounter;
    }
    inHistory[kHistory - 1] = pixelOf(v);
    dirty = 1;
}

void DiagramClipView::setOutput(float v)
{
    outHistory[kHistory - 1] = pixelOf(v);
    dirty = 1;
}

void DiagramClipView::setInput(int32 band, float v)
{
    if (band >= 1 && band <= 4)
        bandLevel[band - 1] = clampLevel(v);
    dirty = 1;
}

void DiagramClipView::setLimit(int32 band, float v)
{
    // Limits from 0..1 are mapped to 0.2..1, so a zero limit still draws above the bottom; for
    // example, 0.5 becomes 0.6 and is drawn at pixel 59.
    if (band >= 1 && band <= 4)
        limit[band - 1] = static_cast<float>(static_cast<double>(v) * 0.8 + 0.2);
    dirty = 1;
}

void DiagramClipView::setDisplay(float v)
{
    display = v;
    dirty = 1;
}

// Soft, overall limit and gain only request a redraw; the drawing uses none of them.
void DiagramClipView::setSoft(float)
{
    dirty = 1;
}

void DiagramClipView::setLimit(float)
{
    dirty = 1;
}

void DiagramClipView::setGain(float)
{
    dirty = 1;
}

void DiagramClipView::setTime(int32 t)
{
    // Set directly; the next click replaces it with the speed index.
    timeStep = t;
}

void DiagramClipView::update()
{
    advance();
    dirty = 1;
}

void DiagramClipView::draw(CDrawContext* context)
{
    // The display value is compared exactly with 0 and 1, so any other value draws neither graph,
    // only the background.
    if (display == 0.f) {
        context->setLineWidth(1.0);
        context->setFrameColor(kInputColor);
        // Each column first draws from output to input, then the output bar from the bottom over
        // it, so the first colour stays visible only where the input is above the output.
        for (int i = 0; i < kPixelRange + 1; ++i)
            context->drawLine(CPoint(kLeft + i, yOf(outHistory[i])), CPoint(kLeft + i, yOf(inHistory[i])));

        context->setFrameColor(kOutputColor);
        for (int i = 0; i < kPixelRange + 1; ++i)
            context->drawLine(CPoint(kLeft + i, kBottom), CPoint(kLeft + i, yOf(outHistory[i])));

        context->setFrameColor(kOutputContourColor);
        context->drawLine(CPoint(kLeft, kBottom), CPoint(kLeft, yOf(outHistory[0])));
        for (int i = 0; i < kPixelRange; ++i)
            context->drawLine(CPoint(kLeft + i, yOf(outHistory[i])),
                              CPoint(kLeft + i + 1, yOf(outHistory[i + 1])));
    }
    if (display == 1.f) {
        context->setFrameColor(kClipOutputColor);
        for (int k = 0; k < 4; ++k) {
            const int32 h = pixelOf(bandLevel[k]);
            if (h <= 0)
                continue;
            // Draws every second row from the bottom, h rows high; for example, level 0.5 gives h
            // 49 and rows 98, 96, … 50.
            for (int32 r = kPixelRange; r > kPixelRange - h; r -= 2)
                context->drawLine(CPoint(kBandX[k][0], kTop + r), CPoint(kBandX[k][1], kTop + r));
        }

        context->setFrameColor(kClipCurveColor);
        for (int k = 0; k < 4; ++k) {
            // The limit line sits at the same height a band meter reaches at that level.
            const CCoord y = kTop + kPixelRange - pixelOf(limit[k]);
            context->drawLine(CPoint(kBandX[k][0], y), CPoint(kBandX[k][1], y));
        }
    }
    if (CBitmap* bitmap = getDrawBackground())
        bitmap->draw(context, getViewSize(), CPoint(0, 0), 1.f);
    setDirty(false);
}

DiagramClipViewCreator::DiagramClipViewCreator()
{
    UIViewFactory::registerViewCreator(*this);
}

IdStringPtr DiagramClipViewCreator::getViewName() const
{
    return "DiagramClipView";
}

IdStringPtr DiagramClipViewCreator::getBaseViewName() const
{
    return "CControl";
}

CView* DiagramClipViewCreator::create(const UIAttributes&, const IUIDescription*) const
{
    // The view starts with zero size and no listener; the attributes and description are not read.
    return new DiagramClipView(CRect(0, 0, 0, 0), nullptr, -1, nullptr);
}

UTF8StringPtr DiagramClipViewCreator::getDisplayName() const
{
    return "Diagram Clip View";
}

// Registered while the bundle loads, in this order.
static DiagramClipViewCreator __gDiagramClipViewCreator;
static ZelkSelectButtonViewCreator __gZelkSelectButtonViewCreator;
static ZelkPushButtonViewCreator __gZelkPushButtonViewCreator;
