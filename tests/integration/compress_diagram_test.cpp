// The compressor's diagram: rows, history stepping, both displays, redraw pacing.
#include "ZelkCompress/source/diagramcompressview.h"
#include "tests/shell/viewtesting.h"

#include "uikit/cbitmap.h"
#include "uikit/cvstguitimer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

using namespace VSTGUI;
using viewtesting::Canvas;
using viewtesting::Owned;

namespace {

// Fully transparent colour; the Canvas reports it wherever the view drew nothing, so the tests
// compare against it to show that a pixel stayed empty.
constexpr CColor kClear(0, 0, 0, 0);

class CompressDiagram : public ::testing::Test {
protected:
    // Each test gets a fresh 136 by 136 view held by Owned, so histories, settings and flags never
    // carry over from one test to the next.
    CompressDiagram() : view(new DiagramCompressView(CRect(0, 0, 136, 136), nullptr, 300, nullptr)) {}

    // Builds a new canvas on every call so that columnHas and later reads see only the latest
    // drawing. It must run before columnHas, because canvas starts out null.
    Canvas& drawn()
    {
        canvas = std::make_unique<Canvas>(136, 136);
        view->draw(canvas->get());
        return *canvas;
    }

    // One point as the controller feeds it.
    void feed(float input, float output, float gain)
    {
        // The order matters. setInput is the call that advances the history, so the output and
        // gain given after it land in the newest entry.
        view->setInput(input);
        view->setOutput(output);
        view->setCompression(gain);
    }

    // A pixel of the colour, allowing for the blending at a diagonal's edge.
    static bool near(const CColor& pixel, const CColor& color)
    {
        // Alpha above zero together with a tolerance of 2 on each channel accepts the anti-aliased
        // pixels along a diagonal line.
        return pixel.alpha > 0 && std::abs(pixel.red - color.red) <= 2 &&
               std::abs(pixel.green - color.green) <= 2 && std::abs(pixel.blue - color.blue) <= 2;
    }

    // The range y0..y1 includes both ends, so a one-row band is written with y0 equal to y1.
    bool columnHas(int x, int y0, int y1, const CColor& color) const
    {
        for (int y = y0; y <= y1; ++y)
            if (near(canvas->at(x, y), color))
                return true;
        return false;
    }

    Owned<DiagramCompressView> view;
    std::unique_ptr<Canvas> canvas;
};

} // namespace

TEST(CompressDiagramRows, LevelPositionsBecomePixelRows)
{
    struct Case {
        float position;
        int32 row;
    };
    // Row is 98 minus the truncated position times 98. For example, 0.6666667 × 98 = 65.33
    // truncates to 65, giving row 33. Positions above 1 give negative rows and positions below 0
    // give rows past 98; NaN acts like 0, and infinity still yields a finite row.
    const Case cases[] = {
        {1.0f, 0},
        {0.0f, 98},
        {0.5f, 49},
        {0.6666667f, 33},
        {1.5f, -49},
        {-0.5f, 147},
        // host values the controller passes on unchecked stay defined
        {std::numeric_limits<float>::quiet_NaN(), 98},
        {std::numeric_limits<float>::infinity(), 98 - 98'000'000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DiagramCompressView::rowOf(c.position), c.row) << c.position;
}

// The empty history holds 100 in the input and output rows, which is outside the 0..98 that rowOf
// gives for positions in 0..1. The gain rows hold 0.
TEST_F(CompressDiagram, StartsEmptyWithTheDefaultCurveSettings)
{
    EXPECT_EQ(view->getDisplay(), 0.f);
    EXPECT_EQ(view->getGainDb(), 0.f);
    EXPECT_EQ(view->getLimitDb(), -6.f);
    EXPECT_EQ(view->getRatio(), 2.f);
    EXPECT_EQ(view->getTimeStep(), 4);
    for (int i = 0; i < DiagramCompressView::kHistory; ++i) {
        ASSERT_EQ(view->inRow(i), 100);
        ASSERT_EQ(view->outRow(i), 100);
        ASSERT_EQ(view->gainRow(i), 0);
    }
}

// With the default time step of 4, points one to four only overwrite entry 99. The fifth shifts
// the histories by two and writes its input into entries 97, 98 and 99. The old entry 99 moves to
// 97 and is copied into 98 for output and gain: the fourth output was 0.4 / 2 = 0.2 and the fourth
// gain was 1 − 0.4 = 0.6.
TEST_F(CompressDiagram, HistoriesAdvanceByTwoOnEveryFifthPoint)
{
    const float inputs[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    for (int k = 0; k < 4; ++k) {
        feed(inputs[k], inputs[k] / 2, 1.0f - inputs[k]);
        EXPECT_EQ(view->inRow(99), DiagramCompressView::rowOf(inputs[k]));
        EXPECT_EQ(view->inRow(98), 100) << "no advance after point " << k + 1;
    }
    feed(0.5f, 0.25f, 0.5f);
    const int32 in = DiagramCompressView::rowOf(0.5f);
    EXPECT_EQ(view->inRow(96), 100);
    EXPECT_EQ(view->inRow(97), in);
    EXPECT_EQ(view->inRow(98), in);
    EXPECT_EQ(view->inRow(99), in);
    // the previous point's output and gain rows fill the two new entries
    EXPECT_EQ(view->outRow(96), 100);
    EXPECT_EQ(view->outRow(97), DiagramCompressView::rowOf(0.2f));
    EXPECT_EQ(view->outRow(98), DiagramCompressView::rowOf(0.2f));
    EXPECT_EQ(view->outRow(99), DiagramCompressView::rowOf(0.25f));
    EXPECT_EQ(view->gainRow(97), DiagramCompressView::rowOf(0.6f));
    EXPECT_EQ(view->gainRow(99), DiagramCompressView::rowOf(0.5f));

    // the counter started again
    feed(0.9f, 0.9f, 0.9f);
    EXPECT_EQ(view->inRow(98), in);
}

// With a step of 0 every setInput advances. The second point overwrites entry 97, which the first
// had written, so the first point's row 0 is left only at entries 95 and 96.
TEST_F(CompressDiagram, WithoutSlowdownEveryPointAdvances)
{
    view->setTime(0);
    view->setInput(1.0f);
    view->setInput(0.0f);
    EXPECT_EQ(view->inRow(94), 100);
    EXPECT_EQ(view->inRow(95), 0);
    EXPECT_EQ(view->inRow(96), 0);
    EXPECT_EQ(view->inRow(97), 98);
    EXPECT_EQ(view->inRow(99), 98);
}

// Any mouse button moves the step through 1, 2, 4, 0 and back to 1. The clicks never change the
// control's value and schedule no redraw.
TEST_F(CompressDiagram, ClicksCycleTheSpeedWithAnyButton)
{
    const int32 buttons[] = {kLButton, kRButton, kLButton, kMButton, kLButton};
    const int32 steps[] = {1, 2, 4, 0, 1};
    view->setValue(0.25f);
    for (int i = 0; i < 5; ++i) {
        CPoint where(5, 5);
        EXPECT_EQ(view->onMouseDown(where, CButtonState(buttons[i])), kMouseEventHandled);
        EXPECT_EQ(view->onMouseUp(where, CButtonState(buttons[i])), kMouseEventHandled);
        EXPECT_EQ(view->getTimeStep(), steps[i]);
    }
    EXPECT_EQ(view->getValue(), 0.25f);
    EXPECT_FALSE(view->isPending());
}

// The base gain line sits at row 17 and the threshold line for −6 dB at 18 + trunc(6 × 5.333) = 18
// + 31 = 49.
TEST_F(CompressDiagram, EmptyHistoryDrawsItsBaseGainAndThresholdLines)
{
    Canvas& c = drawn();
    for (int x = 18; x <= 116; ++x) {
        ASSERT_EQ(c.at(x, 118), x < 117 ? kCompressInputContourColor : kClear) << x;
        ASSERT_EQ(c.at(x, 17), kCompressRedColor) << x;
        ASSERT_EQ(c.at(x, 49), kCompressLimitColor) << x;
    }
    // The threshold line reaches column 117, one column further than the gain line. Nothing is
    // drawn outside columns 18..117.
    EXPECT_EQ(c.at(117, 49), kCompressLimitColor);
    EXPECT_EQ(c.at(117, 17), kClear);
    EXPECT_EQ(c.at(60, 80), kClear);
    EXPECT_EQ(c.at(17, 49), kClear);
    EXPECT_EQ(c.at(118, 49), kClear);
}

TEST_F(CompressDiagram, OutputBarsGainLineAndThreshold)
{
    // With a step of 0, forty points fill eighty entries from the right, so entry 50 is filled and
    // entry 2 is still empty. Output 0.5 maps to row 49. Gain 0.6666667 maps to row 33, which is
    // drawn one row higher, at 17 + 33.
    view->setTime(0);
    for (int i = 0; i < 40; ++i)
        feed(0.8f, 0.5f, 0.6666667f);
    view->setLimit(0.5f); // -12 dB
    Canvas& c = drawn();
    // column of entry 50: bar from the bottom up to row 49, gain at row 33
    const int x = 18 + 50;
    EXPECT_EQ(c.at(x, 117), kCompressInputColor);
    EXPECT_EQ(c.at(x, 100), kCompressInputColor);
    EXPECT_EQ(c.at(x, 18 + 49), kCompressInputContourColor);
    EXPECT_EQ(c.at(x, 18 + 48), kClear);
    EXPECT_EQ(c.at(x, 17 + 33), kCompressRedColor);
    EXPECT_EQ(c.at(x, 18 + 63), kCompressLimitColor); // trunc(12 x 5.333) = 63
    // entries not yet filled stay empty
    EXPECT_EQ(c.at(18 + 2, 100), kClear);
    // the input history does not appear here
    EXPECT_EQ(c.at(x, 18 + DiagramCompressView::rowOf(0.8f)), kClear);
}

// Only display values 0 and 1 draw. The loop checks every third pixel.
TEST_F(CompressDiagram, OtherDisplayValuesDrawNothing)
{
    view->setDisplay(0.5f);
    Canvas& c = drawn();
    for (int y = 0; y < 136; y += 3)
        for (int x = 0; x < 136; x += 3)
            ASSERT_EQ(c.at(x, y), kClear) << x << ", " << y;
}

// With no input level set, the whole curve takes the threshold colour.
TEST_F(CompressDiagram, InitialTransferCurve)
{
    view->setDisplay(1.0f);
    Canvas& c = drawn();
    // the input level (16, 118) lies left of the plot: the unity part up to
    // the threshold point (85, 49) and the part at 1 / 2 to (116, 22) are beyond it
    EXPECT_TRUE(columnHas(50, 83, 85, kCompressLimitColor));
    EXPECT_FALSE(columnHas(50, 83, 85, kCompressLevelColor));
    EXPECT_TRUE(near(c.at(85, 49), kCompressLimitColor));
    EXPECT_TRUE(near(c.at(116, 22), kCompressLimitColor));
    EXPECT_TRUE(columnHas(100, 34, 37, kCompressLimitColor));
    EXPECT_EQ(c.at(116, 18), kClear);
}

// Input at 1.0 puts the level beyond both checked columns, so both sample points on the curve turn
// to the level colour.
TEST_F(CompressDiagram, CurveColourSplitsAtTheInputLevel)
{
    view->setDisplay(1.0f);
    view->setInput(1.0f); // 0 dB in: beyond the threshold
    drawn();
    EXPECT_TRUE(columnHas(50, 83, 85, kCompressLevelColor));
    EXPECT_TRUE(columnHas(100, 34, 37, kCompressLevelColor));
    EXPECT_FALSE(columnHas(100, 34, 37, kCompressLimitColor));
}

TEST_F(CompressDiagram, RatioSetsTheSlopeAboveTheThreshold)
{
    struct Case {
        float ratio; // normalized
        int endRow;  // y of the right end
    };
    // 49 - trunc((11 - ratio) x 31 / 10)
    const Case cases[] = {{0.0f, 18}, {1.0f, 46}, {1.0f / 9.0f, 22}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ratio);
        view->setDisplay(1.0f);
        view->setRatio(k.ratio);
        Canvas& c = drawn();
        EXPECT_TRUE(near(c.at(116, k.endRow), kCompressLimitColor));
        EXPECT_FALSE(near(c.at(116, k.endRow - 2), kCompressLimitColor));
    }
}

// The limit is 24v − 24 dB, so 17.5/24 gives −6.5. The history's line still sits at row 31, the
// row for −6. The curve's threshold point moves 34 rows in, from trunc(6.5 × 5.333) =
// trunc(34.66).
TEST_F(CompressDiagram, WholeDecibelThresholdInTheHistoryButNotInTheCurve)
{
    view->setLimit(17.5f / 24.0f); // -6.5 dB
    EXPECT_NEAR(view->getLimitDb(), -6.5f, 1e-5f);
    EXPECT_EQ(drawn().at(60, 18 + 31), kCompressLimitColor);

    view->setDisplay(1.0f);
    Canvas& c = drawn();
    EXPECT_TRUE(near(c.at(116 - 34, 18 + 34), kCompressLimitColor));
}

// At +12 dB the unity part starts 63 rows higher, which puts its threshold point above the plot at
// row −14.
TEST_F(CompressDiagram, GainRaisesTheCurve)
{
    view->setDisplay(1.0f);
    view->setGain(1.0f); // +12 dB: 63 rows
    EXPECT_EQ(view->getGainDb(), 12.f);
    drawn();
    // the unity part runs from (16, 55) towards the threshold point (85, -14)
    EXPECT_TRUE(columnHas(40, 30, 32, kCompressLimitColor));
    EXPECT_FALSE(columnHas(40, 80, 90, kCompressLimitColor));
}

// The bitmap's green channel encodes each row's number. The pixels on the input contour row and
// the threshold row show the bitmap, which proves it is drawn after the lines. forget drops the
// test's own reference once the view holds the bitmap.
TEST_F(CompressDiagram, BackgroundIsDrawnOverTheGraph)
{
    CBitmap* bitmap = viewtesting::rowCodedBitmap(136, 136);
    view->setBackground(bitmap);
    bitmap->forget();
    Canvas& c = drawn();
    EXPECT_EQ(c.at(20, 118), CColor(0, 118, 0, 255));
    EXPECT_EQ(c.at(20, 49), CColor(0, 49, 0, 255));
}

// Gain, ratio and feed setters only mark the view as pending. A timer message other than the tick
// is ignored. Advancing the clock by one period fires the tick, which turns pending into dirty.
TEST_F(CompressDiagram, SettersOnlyRaiseTheFlagWhichTheTimerTurnsIntoARedraw)
{
    drawn();
    EXPECT_FALSE(view->isDirty());
    view->setGain(0.5f);
    view->setRatio(0.5f);
    feed(0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(view->isPending());
    EXPECT_FALSE(view->isDirty());

    EXPECT_EQ(view->notify(nullptr, "something else"), kMessageUnknown);
    EXPECT_FALSE(view->isDirty());

    TimerClock::advance(DiagramCompressView::kTimerPeriod);
    EXPECT_TRUE(view->isDirty());
    EXPECT_FALSE(view->isPending());

    // a tick with nothing pending asks for nothing
    drawn();
    EXPECT_EQ(view->notify(nullptr, CVSTGUITimer::kMsgTimer), kMessageNotified);
    EXPECT_FALSE(view->isDirty());
}

// The limit skips the timer and asks for a redraw at once; 0.25 gives 24 × 0.25 − 24 = −18 dB.
TEST_F(CompressDiagram, LimitRedrawsAtOnce)
{
    drawn();
    view->setLimit(0.25f);
    EXPECT_TRUE(view->isDirty());
    EXPECT_FALSE(view->isPending());
    EXPECT_EQ(view->getLimitDb(), -18.f);
}

// NaN gain falls back to −6 dB, a limit of −infinity clamps to −24 dB and a huge ratio clamps to
// 10. Both displays must then draw without failing.
TEST_F(CompressDiagram, UnreasonableValuesStayDrawable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    view->setTime(0);
    feed(nan, inf, -inf);
    view->setGain(nan);
    view->setLimit(-inf);
    view->setRatio(1e30f);
    EXPECT_EQ(view->getGainDb(), -6.f);
    EXPECT_EQ(view->getLimitDb(), -24.f);
    EXPECT_EQ(view->getRatio(), 10.f);
    drawn();
    view->setDisplay(1.0f);
    drawn();
}

// newCopy returns null, so the view cannot be duplicated.
TEST_F(CompressDiagram, CannotBeCopied)
{
    EXPECT_EQ(view->newCopy(), nullptr);
}
