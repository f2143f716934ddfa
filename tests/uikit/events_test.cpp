/*
 * Tests how the frame routes mouse and key events to its views. A ProbeView appends each call it
 * receives to a log vector shared with the fixture, and each test drives the frame's entry points
 * and then compares the whole log with the expected sequence. The fixture builds a 200x100 frame
 * with a view named left directly inside it and a view named inner inside a container that covers
 * the frame's right half. Both views use the same local rectangle, so one rectangle maps to two
 * different frame positions.
 */
#include "testsupport.h"

#include "uikit/cframe.h"

#include <gtest/gtest.h>

using namespace VSTGUI;
using namespace zelktest;

namespace {

// Logs every mouse and key event with the point it received.
class ProbeView : public CView {
public:
    // downResult is what onMouseDown returns, so a test can make a view refuse presses. log is
    // held by reference and must outlive the view.
    ProbeView(const CRect& r, std::vector<std::string>& log, const char* name,
              CMouseEventResult downResult = kMouseEventHandled)
        : CView(r), log(log), name(name), downResult(downResult)
    {
    }
    CMouseEventResult onMouseDown(CPoint& p, const CButtonState&) override
    {
        return add("down", p, downResult);
    }
    CMouseEventResult onMouseMoved(CPoint& p, const CButtonState&) override
    {
        return add("moved", p, kMouseEventHandled);
    }
    CMouseEventResult onMouseUp(CPoint& p, const CButtonState&) override
    {
        return add("up", p, kMouseEventHandled);
    }
    CMouseEventResult onMouseCancel() override
    {
        log.push_back(std::string(name) + " cancel");
        return kMouseEventHandled;
    }
    int32 onKeyDown(VstKeyCode& key) override
    {
        log.push_back(std::string(name) + " key " + std::to_string(key.virt));
        // Returns 1 only for VKEY_RETURN and -1 for any other key, so a test can tell from the
        // frame's return value whether the key reached this view's handler.
        return key.virt == VKEY_RETURN ? 1 : -1;
    }
    void takeFocus() override { log.push_back(std::string(name) + " focus"); }
    void looseFocus() override { log.push_back(std::string(name) + " blur"); }

private:
    // The point is written truncated to int, so a fractional coordinate appears as its integer
    // part.
    CMouseEventResult add(const char* what, const CPoint& p, CMouseEventResult r)
    {
        log.push_back(std::string(name) + " " + what + " " + std::to_string(int(p.x)) + "," +
                      std::to_string(int(p.y)));
        return r;
    }
    std::vector<std::string>& log;
    const char* name;
    CMouseEventResult downResult;
};

struct EventsTest : ::testing::Test {
    std::vector<std::string> log;
    CFrame* frame = new CFrame(CRect(0, 0, 200, 100));
    // box spans x 100 to 200, so a frame point is shifted left by 100 before it reaches inner. The
    // press at 120,20 therefore arrives as 20,20.
    CViewContainer* box = new CViewContainer(CRect(100, 0, 200, 100));
    ProbeView* left = new ProbeView(CRect(10, 10, 50, 50), log, "left");
    ProbeView* inner = new ProbeView(CRect(10, 10, 50, 50), log, "inner"); // at 110,10 in the frame

    void SetUp() override
    {
        frame->addView(left);
        box->addView(inner);
        frame->addView(box);
        // If opening fails, the assertion ends SetUp at once; gtest still runs TearDown.
        ASSERT_TRUE(frame->open());
    }
    void TearDown() override { frame->close(); }
};

// After a handled press, the pressed view must receive moves and the release even when the pointer
// lies outside it. The point 5,95, shifted by box's -100, gives -95,95.
TEST_F(EventsTest, PressedViewGetsMovesAndReleaseEvenOutside)
{
    CPoint p(120, 20);
    EXPECT_EQ(frame->onMouseDown(p, kLButton), kMouseEventHandled);
    CPoint outside(5, 95);
    frame->onMouseMoved(outside, kLButton);
    frame->onMouseUp(outside, kLButton);
    // points arrive in the view's parent coordinates
    EXPECT_EQ(log, (std::vector<std::string>{"inner down 20,20", "inner moved -95,95", "inner up -95,95"}));

    log.clear();
    // The point 5,95 hits no view, so an empty log shows that no capture remains after the
    // release.
    CPoint later(5, 95);
    frame->onMouseMoved(later, 0);
    EXPECT_TRUE(log.empty()) << "the capture ends with the release";
}

TEST_F(EventsTest, UnhandledPressCapturesNothingAndMissesGoNowhere)
{
    // refusing returns kMouseEventNotHandled from its press, so the frame must pass that result on
    // and must not keep refusing as the pressed view. The later release at 20,20 lies over left,
    // yet it must not reach left either.
    auto* refusing = new ProbeView(CRect(60, 10, 90, 50), log, "refusing", kMouseEventNotHandled);
    frame->addView(refusing);
    CPoint p(70, 20);
    EXPECT_EQ(frame->onMouseDown(p, kRButton), kMouseEventNotHandled);
    CPoint q(20, 20);
    frame->onMouseUp(q, 0);
    // The point 95,95 lies between the views and inside no child, so the press is not handled.
    CPoint gap(95, 95);
    EXPECT_EQ(frame->onMouseDown(gap, kLButton), kMouseEventNotHandled);
    EXPECT_EQ(log, (std::vector<std::string>{"refusing down 70,20"}));
}

TEST_F(EventsTest, TopmostViewWinsAndHiddenOrDisabledViewsAreSkipped)
{
    // over is added last and covers 0..60, so it sits above left. A press at 20,20 hits both
    // views, and the later-added view must receive it.
    auto* over = new ProbeView(CRect(0, 0, 60, 60), log, "over");
    frame->addView(over);
    CPoint p(20, 20);
    frame->onMouseDown(p, kLButton);
    frame->onMouseUp(p, kLButton);
    // With over hidden, the same point falls through to left. With left's mouse input disabled as
    // well, the press finds no view.
    over->setVisible(false);
    frame->onMouseDown(p, kLButton);
    frame->onMouseUp(p, kLButton);
    left->setMouseEnabled(false);
    EXPECT_EQ(frame->onMouseDown(p, kLButton), kMouseEventNotHandled);
    EXPECT_EQ(log, (std::vector<std::string>{"over down 20,20", "over up 20,20", "left down 20,20",
                                             "left up 20,20"}));
}

// Removing inner while it is pressed must send it onMouseCancel. The release then reaches no view,
// even though 120,20 is where inner was.
TEST_F(EventsTest, RemovingThePressedViewCancelsThePress)
{
    CPoint p(120, 20);
    frame->onMouseDown(p, kLButton);
    box->removeView(inner);
    CPoint q(120, 20);
    frame->onMouseUp(q, kLButton);
    EXPECT_EQ(log, (std::vector<std::string>{"inner down 20,20", "inner cancel"}));
}

TEST_F(EventsTest, KeysGoToTheFocusViewWhichAPressOnAFocusableViewTakes)
{
    VstKeyCode ret{0, VKEY_RETURN, 0};
    // Before any press the frame has no focus view, so the key is not handled and returns -1.
    EXPECT_EQ(frame->onKeyDown(ret), -1) << "no focus view yet";
    inner->setWantsFocus(true);
    CPoint p(120, 20);
    // A press on a view that wants focus makes it the focus view before the down event arrives,
    // which is why "inner focus" precedes "inner down" in the log.
    frame->onMouseDown(p, kLButton);
    frame->onMouseUp(p, kLButton);
    EXPECT_EQ(frame->getFocusView(), inner);
    EXPECT_EQ(frame->onKeyDown(ret), 1);
    VstKeyCode tab{0, VKEY_TAB, 0};
    // Tab reaches inner, but its handler returns -1, and the frame passes that result through.
    EXPECT_EQ(frame->onKeyDown(tab), -1);
    CPoint q(20, 20);
    frame->onMouseDown(q, kLButton); // left does not want focus
    frame->onMouseUp(q, kLButton);
    EXPECT_EQ(frame->getFocusView(), inner);
    left->setWantsFocus(true);
    // Once left wants focus, inner is blurred before left takes focus, and both happen before
    // left's down event.
    frame->onMouseDown(q, kLButton);
    EXPECT_EQ(frame->getFocusView(), left);
    EXPECT_EQ(log, (std::vector<std::string>{"inner focus", "inner down 20,20", "inner up 20,20",
                                             "inner key 4", "inner key 2", "left down 20,20", "left up 20,20",
                                             "inner blur", "left focus", "left down 20,20"}));
}

// Removing the focused view clears the focus, so later keys go nowhere and return -1.
TEST_F(EventsTest, RemovedFocusViewLeavesNoFocus)
{
    frame->setFocusView(inner);
    box->removeView(inner);
    EXPECT_EQ(frame->getFocusView(), nullptr);
    VstKeyCode ret{0, VKEY_RETURN, 0};
    EXPECT_EQ(frame->onKeyDown(ret), -1);
}

// beginEdit and endEdit nest: only the outermost pair reaches the listener, and an endEdit with no
// open edit is ignored. setValue clamps to 0..1, so 2 is reported as 1.00. Negative values, NaN
// and -infinity become 0, and +infinity becomes 1.
TEST(ControlEdits, NestedEditsReachTheListenerOnceAndValuesStayInRange)
{
    RecordingListener listener;
    CControl control(CRect(0, 0, 10, 10), &listener, 7);
    // getViewType tells a control (2) from a plain view (1).
    EXPECT_EQ(control.getViewType(), 2);
    EXPECT_EQ(CView(CRect()).getViewType(), 1);
    control.endEdit(); // unmatched end: nothing
    control.beginEdit();
    control.beginEdit();
    EXPECT_TRUE(control.isEditing());
    control.setValue(2.f);
    control.valueChanged();
    control.endEdit();
    EXPECT_TRUE(control.isEditing());
    control.endEdit();
    EXPECT_FALSE(control.isEditing());
    EXPECT_EQ(listener.events, (std::vector<std::string>{"begin 7", "change 7 1.00", "end 7"}));
    const float odd[] = {-1.f, std::numeric_limits<float>::quiet_NaN(),
                         -std::numeric_limits<float>::infinity()};
    for (float v : odd) {
        control.setValue(v);
        EXPECT_EQ(control.getValue(), 0.f) << v;
    }
    control.setValue(std::numeric_limits<float>::infinity());
    EXPECT_EQ(control.getValue(), 1.f);
}

// newCopy must carry the tag, value, listener and size but not the open edit. The copy starts with
// a single reference, which forget releases.
TEST(ControlEdits, CopyKeepsTagValueListenerButNoOpenEdit)
{
    RecordingListener listener;
    CControl control(CRect(1, 2, 3, 4), &listener, 9);
    control.setValue(0.25f);
    control.beginEdit();
    CView* copy = control.newCopy();
    auto* c = static_cast<CControl*>(copy);
    EXPECT_EQ(c->getTag(), 9);
    EXPECT_EQ(c->getValue(), 0.25f);
    EXPECT_EQ(c->getListener(), &listener);
    EXPECT_EQ(c->getViewSize(), CRect(1, 2, 3, 4));
    EXPECT_FALSE(c->isEditing());
    EXPECT_EQ(c->getNbReference(), 1);
    copy->forget();
}

} // namespace
