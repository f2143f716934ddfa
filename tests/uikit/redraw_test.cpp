/*
 * Tests how the frame tracks dirty rectangles and repaints them. CountingView fills its rectangle
 * with a color and counts its draws. The fixture places a at the frame's top left and b inside a
 * container at 50,10. Tests read the dirty region, paint it, or render to a cairo surface and
 * sample pixels. The last two tests use an observer to check the order in which views are reported
 * as added and removed.
 */
#include "testsupport.h"

#include "uikit/cframe.h"

#include <gtest/gtest.h>

using namespace VSTGUI;
using namespace zelktest;

namespace {

// Fills its rectangle and counts how often it was drawn.
class CountingView : public CView {
public:
    CountingView(const CRect& r, CColor color) : CView(r), color(color) {}
    void draw(CDrawContext* context) override
    {
        ++draws;
        context->setFillColor(color);
        context->drawRect(getViewSize(), kDrawFilled);
        // The view clears its own dirty flag after drawing, so isDirty reports false after a
        // paint.
        setDirty(false);
    }
    int draws = 0;
    CColor color;
};

struct RedrawTest : ::testing::Test {
    CFrame* frame = new CFrame(CRect(0, 0, 100, 60));
    CViewContainer* box = new CViewContainer(CRect(50, 10, 90, 50));
    CountingView* a = new CountingView(CRect(0, 0, 40, 30), CColor(255, 0, 0));
    CountingView* b = new CountingView(CRect(5, 5, 25, 25), CColor(0, 0, 255)); // 55,15 in the frame

    void SetUp() override
    {
        frame->addView(a);
        box->addView(b);
        frame->addView(box);
    }
    void TearDown() override { frame->close(); }
};

// setDirty before open leaves the region empty. open marks the whole 100x60 frame, and a single
// paint then draws both views once and returns 1 for that rectangle.
TEST_F(RedrawTest, NothingIsDirtyBeforeOpenAndEverythingAfter)
{
    a->setDirty(true);
    EXPECT_TRUE(frame->getDirtyRegion().empty());
    EXPECT_EQ(frame->paintDirtyRegion(), 0u);
    ASSERT_TRUE(frame->open());
    ASSERT_EQ(frame->getDirtyRegion().size(), 1u);
    EXPECT_EQ(frame->getDirtyRegion()[0], CRect(0, 0, 100, 60));
    EXPECT_EQ(frame->paintDirtyRegion(), 1u);
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(b->draws, 1);
    EXPECT_FALSE(a->isDirty());
    EXPECT_TRUE(frame->getDirtyRegion().empty());
    EXPECT_EQ(frame->paintDirtyRegion(), 0u) << "a clean frame paints nothing";
}

TEST_F(RedrawTest, SetDirtyOnAnAttachedViewInvalidatesItsFrameRectangleAtOnce)
{
    ASSERT_TRUE(frame->open());
    frame->paintDirtyRegion();
    // b's local 5,5..25,25 is offset by box's origin 50,10, giving 55,15..75,35 in the frame.
    b->setDirty(true);
    EXPECT_TRUE(b->isDirty());
    ASSERT_EQ(frame->getDirtyRegion().size(), 1u);
    EXPECT_EQ(frame->getDirtyRegion()[0], CRect(55, 15, 75, 35));
    frame->paintDirtyRegion();
    EXPECT_EQ(b->draws, 2);
    EXPECT_EQ(a->draws, 1) << "a lies outside the dirty rectangle";
    EXPECT_FALSE(b->isDirty());
    // Clearing the flag on a view that is already clean adds nothing to the region.
    b->setDirty(false);
    EXPECT_TRUE(frame->getDirtyRegion().empty());
}

TEST_F(RedrawTest, DirtyRectanglesMergeAndAreClippedToTheFrame)
{
    ASSERT_TRUE(frame->open());
    frame->paintDirtyRegion();
    a->invalid();
    // a's invalid() already marked 0,0,40,30, so the rectangle 5,5,10,10 inside it is absorbed.
    // The frame rectangle 90,50..300,300 is clipped to 90,50..100,60.
    a->invalidRect(CRect(5, 5, 10, 10)); // inside a: nothing new
    frame->invalidRect(CRect(90, 50, 300, 300));
    EXPECT_EQ(frame->getDirtyRegion(), (std::vector<CRect>{CRect(0, 0, 40, 30), CRect(90, 50, 100, 60)}));
    // A rectangle covering the whole frame, once clipped, replaces both earlier rectangles with
    // 0,0,100,60.
    frame->invalidRect(CRect(-10, -10, 200, 200));
    EXPECT_EQ(frame->getDirtyRegion(), (std::vector<CRect>{CRect(0, 0, 100, 60)}));
}

TEST_F(RedrawTest, PaintingDrawsOnlyInsideTheDirtyRegionAndChildrenClipped)
{
    ASSERT_TRUE(frame->open());
    cairo_surface_t* s = frame->render();
    EXPECT_EQ(pixelAt(s, 10, 10), CColor(255, 0, 0));
    EXPECT_EQ(pixelAt(s, 60, 20), CColor(0, 0, 255));
    EXPECT_EQ(pixelAt(s, 80, 45).alpha, 0) << "nothing drawn in the box's empty part";

    a->color = CColor(0, 255, 0);
    b->color = CColor(255, 255, 0);
    // Only 0..10 of a is dirty, so a repaints green there while 20,20 keeps the old red, and b is
    // not redrawn and stays blue.
    a->invalidRect(CRect(0, 0, 10, 10));
    frame->render();
    EXPECT_EQ(pixelAt(s, 5, 5), CColor(0, 255, 0));
    EXPECT_EQ(pixelAt(s, 20, 20), CColor(255, 0, 0)) << "outside the dirty rectangle";
    EXPECT_EQ(pixelAt(s, 60, 20), CColor(0, 0, 255));
}

TEST_F(RedrawTest, HidingAndMovingAViewRepaintsOldAndNewPlaces)
{
    ASSERT_TRUE(frame->open());
    frame->render();
    // Moving a invalidates both its old place, which becomes transparent, and its new one. Hiding
    // a then clears 10,50.
    a->setViewSize(CRect(0, 40, 40, 60));
    cairo_surface_t* s = frame->render();
    EXPECT_EQ(pixelAt(s, 10, 10).alpha, 0);
    EXPECT_EQ(pixelAt(s, 10, 50), CColor(255, 0, 0));
    a->setVisible(false);
    frame->render();
    EXPECT_EQ(pixelAt(s, 10, 50).alpha, 0);
}

// Logs additions and removals with the view's tag-like name.
struct OrderObserver : IViewAddedRemovedObserver {
    std::vector<std::string> log;
    std::map<CView*, std::string> names;
    void onViewAdded(CFrame*, CView* v) override { log.push_back("+" + names[v]); }
    void onViewRemoved(CFrame*, CView* v) override
    {
        // The removal callback checks that the view is still attached and holds exactly one
        // reference when it is reported.
        EXPECT_TRUE(v->isAttached()) << "removal is reported while the view is whole";
        EXPECT_EQ(v->getNbReference(), 1);
        log.push_back("-" + names[v]);
    }
};

// Opening reports views parent first, in insertion order. Removing a subtree reports its children
// first, and after unregistering, nothing more is logged.
TEST_F(RedrawTest, ObserversHearParentsBeforeChildrenOnAddAndChildrenFirstOnRemove)
{
    OrderObserver observer;
    observer.names = {{a, "a"}, {box, "box"}, {b, "b"}};
    frame->registerViewAddedRemovedObserver(&observer);
    ASSERT_TRUE(frame->open());
    EXPECT_EQ(observer.log, (std::vector<std::string>{"+a", "+box", "+b"}));

    auto* late = new CView(CRect(0, 0, 1, 1));
    observer.names[late] = "late";
    box->addView(late);
    box->removeView(late);
    frame->removeView(box);
    EXPECT_EQ(observer.log, (std::vector<std::string>{"+a", "+box", "+b", "+late", "-late", "-b", "-box"}));

    frame->unregisterViewAddedRemovedObserver(&observer);
    frame->removeView(a);
    EXPECT_EQ(observer.log.size(), 7u);
}

TEST_F(RedrawTest, CloseReportsEveryViewBeforeDestroyingIt)
{
    OrderObserver observer;
    observer.names = {{a, "a"}, {box, "box"}, {b, "b"}};
    frame->registerViewAddedRemovedObserver(&observer);
    ASSERT_TRUE(frame->open());
    // close reports each top-level view after its children: a, then b before box.
    frame->close();
    frame = new CFrame(CRect(0, 0, 1, 1)); // for TearDown
    EXPECT_EQ(observer.log, (std::vector<std::string>{"+a", "+box", "+b", "-a", "-b", "-box"}));
}

} // namespace
