// The clipper's diagram: setters, clamping, history steps, timer and drawing.
#include "Zelk4BandClip/source/plugcustom.h"
#include "tests/shell/viewtesting.h"

#include "uikit/cbitmap.h"
#include "uikit/cvstguitimer.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace VSTGUI;
using viewtesting::Canvas;
using viewtesting::Owned;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Fully transparent: a pixel the view never painted.
const CColor kNothing(0, 0, 0, 0);

class Diagram : public ::testing::Test {
protected:
    // A 128×130 view with tag 300 on a 130×130 canvas.
    Diagram() : view(new DiagramClipView(CRect(0, 0, 128, 130), nullptr, 300, nullptr)) {}

    void render() { view->draw(canvas.get()); }

    Owned<DiagramClipView> view;
    Canvas canvas{130, 130};
};

TEST_F(Diagram, StartsEmptyWithFullLimitsAndTheSlowStep)
{
    EXPECT_EQ(view->getDisplay(), 0.f);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(view->getLimit(k), 1.f);
        EXPECT_EQ(view->getBandLevel(k), 0.f);
    }
    for (int i = 0; i < DiagramClipView::kHistory; ++i) {
        EXPECT_EQ(view->inPixel(i), 0);
        EXPECT_EQ(view->outPixel(i), 0);
    }
    // The initial time step is 2, and newCopy gives no copy.
    EXPECT_EQ(view->getTimeStep(), 2);
    EXPECT_FALSE(view->isPending());
    EXPECT_EQ(view->getTag(), 300);
    EXPECT_EQ(view->newCopy(), nullptr);
}

TEST(DiagramPixels, LevelsBecomePixelsAfterClamping)
{
    struct Case {
        float level;
        int pixel;
    };
    // Levels clamp to [0, 1] and map to 0..98 by rounding level·98. So 0.01 gives 0.98, which
    // rounds to 1, 0.994 gives 97, and 0.995 gives 98. Negative values, NaN and -inf give 0, and
    // +inf gives 98.
    const Case cases[] = {{0.f, 0},    {0.01f, 1},   {0.5f, 49},  {1.f, 98},  {1.5f, 98},
                          {-0.2f, 0},  {kNaN, 0},    {kInf, 98},  {-kInf, 0}, {1e30f, 98},
                          {-1e30f, 0}, {0.994f, 97}, {0.995f, 98}};
    for (const Case& c : cases)
        EXPECT_EQ(DiagramClipView::pixelOf(c.level), c.pixel) << c.level;
}

TEST_F(Diagram, HistorySettersWriteTheNewestEntry)
{
    const float levels[] = {1.5f, -0.2f, 0.5f, kNaN, kInf};
    const int pixels[] = {98, 0, 49, 0, 98};
    for (int i = 0; i < 5; ++i) {
        // Each setter clamps through pixelOf and writes index 99, the newest entry. Setting alone
        // marks the view pending.
        view->setInput(levels[i]);
        view->setOutput(levels[i]);
        EXPECT_EQ(view->inPixel(99), pixels[i]);
        EXPECT_EQ(view->outPixel(99), pixels[i]);
    }
    EXPECT_TRUE(view->isPending());
}

TEST_F(Diagram, HistoriesAdvanceOnceEveryTimeStepPlusOneInputs)
{
    // timeStep 2: the first two points only overwrite index 99
    view->setInput(0.1f);
    view->setOutput(0.2f);
    view->setInput(0.3f);
    view->setOutput(0.4f);
    // Index 98 still holds its initial 0 because no advance has happened yet.
    EXPECT_EQ(view->inPixel(98), 0);
    EXPECT_EQ(view->inPixel(99), DiagramClipView::pixelOf(0.3f));
    // the third moves both histories on, then writes index 99
    view->setInput(0.5f);
    EXPECT_EQ(view->inPixel(98), DiagramClipView::pixelOf(0.3f));
    EXPECT_EQ(view->outPixel(98), DiagramClipView::pixelOf(0.4f));
    EXPECT_EQ(view->inPixel(99), 49);
    EXPECT_EQ(view->outPixel(99), DiagramClipView::pixelOf(0.4f)); // setOutput never advances

    // timeStep 0: every input advances
    view->setTime(0);
    for (int i = 1; i <= 3; ++i) {
        view->setInput(i * 0.25f);
        // With step 0, every setInput shifts before writing. For i = 1, index 98 takes the 0.5
        // written earlier, pixel 49.
        EXPECT_EQ(view->inPixel(98), i == 1 ? 49 : DiagramClipView::pixelOf((i - 1) * 0.25f)) << i;
    }
    // update advances without counting
    view->update();
    EXPECT_EQ(view->inPixel(98), DiagramClipView::pixelOf(0.75f));
}

TEST_F(Diagram, ClicksCycleTheTimeStep)
{
    // The sequence of steps the test expects from the initial 2, whichever button is pressed.
    const int32 expected[] = {1, 2, 4, 0, 1};
    for (int32 step : expected) {
        CPoint where(50, 50);
        // any button
        EXPECT_EQ(view->onMouseDown(where, CButtonState(step == 2 ? kRButton : kLButton)),
                  kMouseEventHandled);
        EXPECT_EQ(view->onMouseUp(where, CButtonState(kLButton)), kMouseEventHandled);
        EXPECT_EQ(view->getTimeStep(), step);
    }
    // Clicks change the step without marking the view pending.
    EXPECT_FALSE(view->isPending());
}

TEST_F(Diagram, BandSettersStoreOnlyBandsOneToFourButAlwaysMarkDirty)
{
    // Band indices 0 and 5 lie outside 1..4. Nothing is stored, yet the view is pending.
    view->setInput(0, 0.5f);
    view->setLimit(5, 0.5f);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(view->getBandLevel(k), 0.f);
        EXPECT_EQ(view->getLimit(k), 1.f);
    }
    EXPECT_TRUE(view->isPending());

    view->setInput(1, 1.5f);
    view->setInput(2, kNaN);
    view->setInput(3, -1.f);
    view->setInput(4, 0.25f);
    // Band levels clamp to [0, 1]: 1.5 becomes 1, and NaN and -1 become 0.
    EXPECT_EQ(view->getBandLevel(0), 1.f);
    EXPECT_EQ(view->getBandLevel(1), 0.f);
    EXPECT_EQ(view->getBandLevel(2), 0.f);
    EXPECT_EQ(view->getBandLevel(3), 0.25f);

    view->setLimit(1, 0.f);
    view->setLimit(4, 1.f);
    // A limit of 0 is stored as 0.2.
    EXPECT_EQ(view->getLimit(0), static_cast<float>(0.2));
    EXPECT_EQ(view->getLimit(3), 1.f);
}

TEST_F(Diagram, TheTimerTurnsPendingChangesIntoOneRedraw)
{
    // With dirty cleared and nothing pending, a full timer period redraws nothing.
    view->setDirty(false);
    TimerClock::advance(DiagramClipView::kTimerPeriod); // nothing pending: no redraw
    EXPECT_FALSE(view->isDirty());

    for (int i = 0; i < 500; ++i) {
        view->setInput(0.5f);
        view->setOutput(0.25f);
    }
    EXPECT_FALSE(view->isDirty()); // setters never redraw themselves
    // Five hundred setter pairs still give a single redraw, exactly when kTimerPeriod has passed.
    // The tick also clears pending.
    TimerClock::advance(DiagramClipView::kTimerPeriod - 1);
    EXPECT_FALSE(view->isDirty());
    TimerClock::advance(1);
    EXPECT_TRUE(view->isDirty());
    EXPECT_FALSE(view->isPending());

    render();
    EXPECT_FALSE(view->isDirty());
    // After drawing, the next period stays quiet because nothing is pending.
    TimerClock::advance(DiagramClipView::kTimerPeriod);
    EXPECT_FALSE(view->isDirty());
}

TEST_F(Diagram, OnlyTheTimerMessageIsHandled)
{
    EXPECT_EQ(view->notify(nullptr, CVSTGUITimer::kMsgTimer), kMessageNotified);
    // the same text at another address is another message
    static const char copy[] = "timer";
    // Only the timer message constant yields kMessageNotified.
    EXPECT_EQ(view->notify(nullptr, copy), kMessageUnknown);
    EXPECT_EQ(view->notify(nullptr, nullptr), kMessageUnknown);
}

TEST_F(Diagram, FreshHistoryIsAFlatOutlineAtTheBottom)
{
    render();
    // The graph spans x 15..113 with its bottom at y 114. With every pixel 0, the output outline
    // is a flat line there and nothing is filled above.
    for (int x = 15; x <= 113; ++x)
        EXPECT_EQ(canvas.at(x, 114), kOutputContourColor) << x;
    EXPECT_EQ(canvas.at(60, 100), kNothing);
    EXPECT_EQ(canvas.at(14, 114), kNothing);
    EXPECT_EQ(canvas.at(114, 114), kNothing);
    EXPECT_EQ(canvas.at(60, 115), kNothing);
}

TEST_F(Diagram, HistoryDrawsTheClippedSpanOverTheOutputBars)
{
    view->setTime(0);
    for (int i = 0; i < 120; ++i) {
        view->setInput(1.f);   // pixel 98, y 16
        view->setOutput(0.5f); // pixel 49, y 65
    }
    render();
    // column 15 carries the outline's left edge, so the bars are seen from 16 on
    for (int x : {16, 50, 113}) {
        SCOPED_TRACE(x);
        // Between the input top at y 16 and the output level at 65 the clipped span is drawn in
        // kInputColor, and the output bars lie below it. Row 15 stays clear.
        EXPECT_EQ(canvas.at(x, 16), kInputColor);
        EXPECT_EQ(canvas.at(x, 40), kInputColor);
        EXPECT_EQ(canvas.at(x, 64), kInputColor);
        EXPECT_EQ(canvas.at(x, 66), kOutputColor);
        EXPECT_EQ(canvas.at(x, 114), kOutputColor);
        EXPECT_EQ(canvas.at(x, 15), kNothing);
    }
    // the outline runs along the output level
    for (int x : {16, 60, 112})
        EXPECT_EQ(canvas.at(x, 65), kOutputContourColor) << x;
    EXPECT_EQ(canvas.at(15, 100), kOutputContourColor); // its left edge comes up from the bottom
    // Column 114 lies past the graph.
    EXPECT_EQ(canvas.at(114, 40), kNothing);
}

TEST_F(Diagram, CurveDrawsBandMetersAndLimitLines)
{
    view->setDisplay(1.f);
    view->setInput(1, 0.5f);  // 25 lines from y 114 up to y 66
    view->setInput(2, 0.01f); // one line at y 114
    // The stored 0.2 is pixel 20 (0.2·98 = 19.6, rounded), and 114 − 20 = 94.
    view->setLimit(2, 0.f);   // line at y 94
    view->setLimit(3, kNaN);  // clamped to the bottom
    view->setLimit(4, 1e30f); // clamped to the top
    render();

    // Band 1's meter covers x 16..38. Its lines fall on every second row, so 113 and 65 stay
    // empty.
    EXPECT_EQ(canvas.at(16, 114), kClipOutputColor);
    EXPECT_EQ(canvas.at(38, 114), kClipOutputColor);
    EXPECT_EQ(canvas.at(27, 66), kClipOutputColor);
    EXPECT_EQ(canvas.at(27, 113), kNothing);
    EXPECT_EQ(canvas.at(27, 65), kNothing);
    EXPECT_EQ(canvas.at(27, 64), kNothing);
    EXPECT_EQ(canvas.at(39, 114), kNothing);

    // Band 2's single meter line sits at the bottom row.
    EXPECT_EQ(canvas.at(50, 114), kClipOutputColor);
    EXPECT_EQ(canvas.at(50, 112), kNothing);

    EXPECT_EQ(canvas.at(27, 16), kClipCurveColor); // band 1 keeps its full limit
    EXPECT_EQ(canvas.at(50, 94), kClipCurveColor);
    EXPECT_EQ(canvas.at(77, 114), kClipCurveColor);
    EXPECT_EQ(canvas.at(100, 16), kClipCurveColor);
    // no history in this display
    EXPECT_EQ(canvas.at(15, 114), kNothing);
}

TEST_F(Diagram, OtherDisplayValuesDrawNothingButTheBitmap)
{
    // Display values other than 0 and 1 draw nothing of the graph, yet draw still clears dirty.
    for (float display : {0.5f, 2.f, kNaN}) {
        Canvas fresh(130, 130);
        view->setDisplay(display);
        view->setDirty(true);
        view->draw(fresh.get());
        EXPECT_EQ(fresh.at(50, 114), kNothing) << display;
        EXPECT_EQ(fresh.at(27, 16), kNothing) << display;
        EXPECT_FALSE(view->isDirty());
    }
}

TEST_F(Diagram, TheBitmapLiesOverTheGraph)
{
    Owned<CBitmap> cover(new CBitmap(128, 130));
    cairo_t* cr = cairo_create(cover->getSurface());
    cairo_set_source_rgb(cr, 0, 0, 1);
    // Blue covers rows 100 to 129 and leaves the rows above clear.
    cairo_rectangle(cr, 0, 100, 128, 30); // covers the bottom, clear above
    cairo_fill(cr);
    cairo_destroy(cr);
    view->setBackground(cover.get());
    render();
    // The bitmap is drawn after the graph, so its blue hides the outline at y 114, and the clear
    // part above leaves the canvas untouched.
    EXPECT_EQ(canvas.at(50, 114), CColor(0, 0, 255, 255));
    EXPECT_EQ(canvas.at(50, 60), kNothing);
}

} // namespace
