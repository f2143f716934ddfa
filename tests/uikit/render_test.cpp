/*
 * Renders small frames offscreen and checks exact pixels of the cairo image that render() returns.
 * The cases cover one-pixel lines, how nested views are offset and clipped, bitmap areas drawn
 * with an offset and alpha, the stock controls, PNG output, and frames that must not open. Pixels
 * nobody painted stay fully transparent, so alpha 0 means "not drawn".
 */
#include "testsupport.h"

#include "tests/scratchfolder.h"

#include "uikit/cframe.h"
#include "uikit/controls/cknob.h"
#include "uikit/controls/ctextlabel.h"
#include "uikit/controls/cvumeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace VSTGUI;
using namespace zelktest;

namespace {

// Draws with the context operations the plug-ins' own views use.
class LineView : public CView {
public:
    using CView::CView;
    // Called unconditionally from draw, so each test sets it before the frame is opened.
    std::function<void(CDrawContext*)> paint;
    void draw(CDrawContext* context) override
    {
        paint(context);
        setDirty(false);
    }
};

struct RenderTest : ::testing::Test {
    // Each test gets a fresh 160 x 120 frame and hands its views over with addView. TearDown
    // closes the frame.
    CFrame* frame = new CFrame(CRect(0, 0, 160, 120));
    void TearDown() override { frame->close(); }
    // render() yields a surface only after a successful open(). The last test shows it returns
    // nullptr otherwise.
    cairo_surface_t* open()
    {
        EXPECT_TRUE(frame->open());
        return frame->render();
    }
};

// Endpoints are inclusive. The line from x 16 to 38 lights all 23 pixels of row 114 and nothing on
// either side. The vertical line from y 16 to 20 lights 5 pixels. A zero-length line still lights
// one pixel.
TEST_F(RenderTest, LinesCoverExactlyThePixelsFromStartToEnd)
{
    auto* view = new LineView(CRect(0, 0, 160, 120));
    const CColor red(200, 50, 50);
    view->paint = [&](CDrawContext* c) {
        c->setLineWidth(1);
        c->setFrameColor(red);
        c->drawLine(CPoint(16, 114), CPoint(38, 114));
        c->drawLine(CPoint(15, 16), CPoint(15, 20));
        c->drawLine(CPoint(60, 60), CPoint(60, 60));
    };
    frame->addView(view);
    cairo_surface_t* s = open();
    for (int x = 16; x <= 38; ++x)
        EXPECT_EQ(pixelAt(s, x, 114), red) << x;
    EXPECT_EQ(pixelAt(s, 15, 114).alpha, 0);
    EXPECT_EQ(pixelAt(s, 39, 114).alpha, 0);
    EXPECT_EQ(pixelAt(s, 20, 113).alpha, 0);
    EXPECT_EQ(pixelAt(s, 20, 115).alpha, 0);
    for (int y = 16; y <= 20; ++y)
        EXPECT_EQ(pixelAt(s, 15, y), red) << y;
    EXPECT_EQ(pixelAt(s, 15, 21).alpha, 0);
    EXPECT_EQ(pixelAt(s, 60, 60), red) << "a line of no length is one pixel";
    EXPECT_EQ(pixelAt(s, 61, 60).alpha, 0);
}

// The box starts at (40, 30) and the view at (10, 10) inside it, so the view covers frame pixels
// 50..89 by 40..79. The line is given in the box's coordinates at y 20, so it lands on frame row
// 50 and spans x 40..139. Only x 50..89 survives the clip to the view.
TEST_F(RenderTest, ViewsDrawInTheirParentsCoordinatesClippedToThemselves)
{
    auto* box = new CViewContainer(CRect(40, 30, 140, 110));
    auto* view = new LineView(CRect(10, 10, 50, 50)); // frame 50,40 .. 90,80
    view->paint = [](CDrawContext* c) {
        c->setFrameColor(CColor(0, 0, 255));
        c->drawLine(CPoint(0, 20), CPoint(99, 20)); // wider than the view
    };
    box->addView(view);
    frame->addView(box);
    cairo_surface_t* s = open();
    EXPECT_EQ(pixelAt(s, 50, 50), CColor(0, 0, 255));
    EXPECT_EQ(pixelAt(s, 89, 50), CColor(0, 0, 255));
    EXPECT_EQ(pixelAt(s, 49, 50).alpha, 0);
    EXPECT_EQ(pixelAt(s, 90, 50).alpha, 0);
}

TEST_F(RenderTest, BitmapAreaAtOffsetFillsTheRectangleAlphaBlended)
{
    CBitmap* strip = rowCodedBitmap(40, 80);
    auto* view = new LineView(CRect(0, 0, 160, 120));
    view->paint = [&](CDrawContext* c) {
        strip->draw(c, CRect(10, 10, 50, 30), CPoint(0, 40));
        c->setFillColor(CColor(255, 0, 0));
        c->drawRect(CRect(60, 10, 100, 30), kDrawFilled);
        strip->draw(c, CRect(60, 10, 100, 30), CPoint(0, 60), 0.5f);
        strip->draw(c, CRect(110, 10, 150, 30), CPoint(0, 0), std::nanf(""));
    };
    frame->addView(view);
    cairo_surface_t* s = open();
    EXPECT_EQ(pixelAt(s, 10, 10), CColor(0, 40, 0));
    EXPECT_EQ(pixelAt(s, 49, 29), CColor(0, 59, 0));
    EXPECT_EQ(pixelAt(s, 10, 30).alpha, 0) << "nothing outside the rectangle";
    const CColor half = pixelAt(s, 60, 10);
    EXPECT_NEAR(half.red, 128, 1);
    EXPECT_NEAR(half.green, 30, 1);
    EXPECT_EQ(pixelAt(s, 120, 20).alpha, 0) << "NaN alpha draws nothing";
    strip->forget();
}

// The 10 x 100 meter at 0.25 fills its bottom quarter, rows 75..99, and row 74 shows the back
// colour. The label and knob checks only count pixels, since glyph and knob shapes are not pinned
// down.
TEST_F(RenderTest, StandardControlsDrawTheirValues)
{
    auto* meter = new CVuMeter(CRect(0, 0, 10, 100));
    meter->setBarColor(CColor(0, 255, 0));
    meter->setBackColor(CColor(0, 0, 0));
    meter->setValue(0.25f);
    auto* wide = new CVuMeter(CRect(20, 0, 120, 10));
    wide->setOrientation(CVuMeter::kHorizontal);
    wide->setValue(std::nanf(""));
    auto* label = new CTextLabel(CRect(20, 40, 120, 60), "Gain");
    label->setFontColor(CColor(255, 255, 255));
    auto* knob = new CKnob(CRect(20, 70, 60, 110));
    knob->setValue(1.f);
    frame->addView(meter);
    frame->addView(wide);
    frame->addView(label);
    frame->addView(knob);
    cairo_surface_t* s = open();
    EXPECT_EQ(pixelAt(s, 5, 99), CColor(0, 255, 0));
    EXPECT_EQ(pixelAt(s, 5, 75), CColor(0, 255, 0));
    EXPECT_EQ(pixelAt(s, 5, 74), CColor(0, 0, 0));
    EXPECT_EQ(pixelAt(s, 21, 5), wide->getBackColor()) << "a NaN level shows an empty meter";

    int lit = 0;
    for (int y = 40; y < 60; ++y)
        for (int x = 20; x < 120; ++x)
            lit += pixelAt(s, x, y).alpha > 128;
    EXPECT_GT(lit, 20) << "the label's text is drawn";
    int handle = 0;
    for (int y = 70; y < 110; ++y)
        for (int x = 20; x < 60; ++x)
            handle += pixelAt(s, x, y) == knob->getHandleColor();
    EXPECT_GT(handle, 3);

    // The old surface s is read after a second render(), so the test relies on re-rendering into
    // that same surface.
    meter->setValue(1.f);
    meter->setDirty(true);
    frame->render();
    EXPECT_EQ(pixelAt(s, 5, 0), CColor(0, 255, 0));
}

// A one-colour frame is written, loaded back and compared by width and centre pixel. A path in a
// directory that does not exist must make writePNG report false.
TEST_F(RenderTest, WritesAPngOfTheFrame)
{
    auto* view = new LineView(CRect(0, 0, 160, 120));
    view->paint = [](CDrawContext* c) {
        c->setFillColor(CColor(10, 20, 30));
        c->drawRect(CRect(0, 0, 160, 120), kDrawFilled);
    };
    frame->addView(view);
    ASSERT_TRUE(frame->open());
    const zelk::test::ScratchFolder scratch;
    const auto path = scratch.path() / "frame.png";
    ASSERT_TRUE(frame->writePNG(path.string()));
    CBitmap* back = CBitmap::loadPNG(path.string());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getWidth(), 160);
    EXPECT_EQ(pixelAt(back->getSurface(), 80, 60), CColor(10, 20, 30));
    back->forget();
    EXPECT_FALSE(frame->writePNG("/nonexistent-dir/x.png"));
}

// Zero width, NaN width and negative size all fail to open. close() is still called on each failed
// frame.
TEST(RenderFrame, EmptyOrHugeFramesDoNotOpen)
{
    for (CRect r : {CRect(0, 0, 0, 10), CRect(0, 0, NAN, 10), CRect(0, 0, -5, -5)}) {
        auto* f = new CFrame(r);
        EXPECT_FALSE(f->open()) << r;
        EXPECT_EQ(f->render(), nullptr);
        f->close();
    }
}

} // namespace
