// The toggle controls' edit protocol, drawing and sizing.
#include "shell/zelkpushbutton.h"
#include "shell/zelkselectbutton.h"
#include "tests/shell/viewtesting.h"

#include "uikit/cbitmap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace VSTGUI;
using viewtesting::Canvas;
using viewtesting::Owned;
using viewtesting::RecordingListener;
using Events = std::vector<std::string>;

namespace {

// The rect spans x 10 to 50 and y 10 to 30. The click cases below rely on the left and top edges
// counting as inside and x 50 or y 30 counting as outside.
const CRect kRect(10, 10, 50, 30);

// The suite is typed, so every TYPED_TEST runs once for each button class. Each button gets tag 7,
// no bitmap and style 3.
template <typename Button> class ToggleButton : public ::testing::Test {
protected:
    ToggleButton() : button(new Button(kRect, &listener, 7, nullptr, 3)) {}

    // Presses at down and releases at up with the same button state. Both halves must report the
    // event as handled.
    void click(CPoint down, CPoint up, int32 buttons = kLButton)
    {
        EXPECT_EQ(button->onMouseDown(down, CButtonState(buttons)), kMouseEventHandled);
        EXPECT_EQ(button->onMouseUp(up, CButtonState(buttons)), kMouseEventHandled);
    }

    // The listener is declared before the button, so the button is destroyed first and never
    // points at a dead listener.
    RecordingListener listener;
    Owned<Button> button;
};

using Buttons = ::testing::Types<ZelkSelectButton, ZelkPushButton>;
TYPED_TEST_SUITE(ToggleButton, Buttons);

TYPED_TEST(ToggleButton, ConstructionTakesFocusAndKeepsStyle)
{
    EXPECT_TRUE(this->button->wantsFocus());
    EXPECT_EQ(this->button->getStyle(), 3);
    EXPECT_EQ(this->button->getTag(), 7);
    EXPECT_EQ(this->button->getViewType(), 2);
}

TYPED_TEST(ToggleButton, ReleaseInsideTogglesReleaseOutsideOnlyEnds)
{
    struct Case {
        float before;
        CPoint release;
        float after;
        Events events;
    };
    // The value toggles only between the ends: 0 becomes 1 and 1 becomes 0. The 0.3 case keeps its
    // value, yet a change is still reported.
    const Case cases[] = {
        {0.f, {20, 20}, 1.f, {"begin", "change 1.00", "end"}},
        {1.f, {20, 20}, 0.f, {"begin", "change 0.00", "end"}},
        {0.f, {10, 10}, 1.f, {"begin", "change 1.00", "end"}}, // top-left corner is inside
        {0.3f,
         {20, 20},
         0.3f,
         {"begin", "change 0.30", "end"}},      // between the ends: unchanged, still reported
        {1.f, {50, 20}, 1.f, {"begin", "end"}}, // right edge is outside
        {1.f, {20, 30}, 1.f, {"begin", "end"}}, // bottom edge is outside
        {0.f, {200, -5}, 0.f, {"begin", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "from " << c.before << " release at " << c.release.x << ", " << c.release.y);
        // Events are cleared before each case, so each comparison sees only its own click.
        this->listener.events.clear();
        this->button->setValue(c.before);
        // The press always lands inside at (20, 20). Only the release point decides whether the
        // value toggles.
        this->click(CPoint(20, 20), c.release);
        EXPECT_FLOAT_EQ(this->button->getValue(), c.after);
        EXPECT_EQ(this->listener.events, c.events);
        EXPECT_FALSE(this->button->isEditing());
    }
}

TYPED_TEST(ToggleButton, LeftButtonWithModifiersStillClicks)
{
    // Shift and control held together with the left button must not stop the toggle from 0 to 1.
    this->click(CPoint(20, 20), CPoint(20, 20), kLButton | kShift | kControl);
    EXPECT_FLOAT_EQ(this->button->getValue(), 1.f);
    EXPECT_EQ(this->listener.events, (Events{"begin", "change 1.00", "end"}));
}

TYPED_TEST(ToggleButton, OtherButtonsAreNotHandled)
{
    // Right, middle, right with shift, and no button at all are all refused, and none of them
    // opens an edit.
    for (int32 buttons : {int32(kRButton), int32(kMButton), int32(kRButton | kShift), 0}) {
        CPoint where(20, 20);
        EXPECT_EQ(this->button->onMouseDown(where, CButtonState(buttons)), kMouseEventNotHandled);
        EXPECT_FALSE(this->button->isEditing());
    }
    // a stray release without an open edit changes nothing
    CPoint where(20, 20);
    // The release is still reported as handled even though no press came before it.
    EXPECT_EQ(this->button->onMouseUp(where, CButtonState(kRButton)), kMouseEventHandled);
    EXPECT_FLOAT_EQ(this->button->getValue(), 0.f);
    EXPECT_TRUE(this->listener.events.empty());
}

TYPED_TEST(ToggleButton, MovesAreHandledAndChangeNothing)
{
    // The drag moves far outside the rect. The move is handled, but no change event follows, and
    // the edit stays open with only its begin recorded.
    CPoint down(20, 20), away(300, 300);
    this->button->onMouseDown(down, CButtonState(kLButton));
    EXPECT_EQ(this->button->onMouseMoved(away, CButtonState(kLButton)), kMouseEventHandled);
    EXPECT_EQ(this->listener.events, (Events{"begin"}));
}

TYPED_TEST(ToggleButton, CancelEndsTheOpenEditWithoutChange)
{
    CPoint down(20, 20);
    this->button->onMouseDown(down, CButtonState(kLButton));
    // Cancel closes the open edit with an end but no change, so the value stays at 0.
    EXPECT_EQ(this->button->onMouseCancel(), kMouseEventHandled);
    EXPECT_FALSE(this->button->isEditing());
    EXPECT_FLOAT_EQ(this->button->getValue(), 0.f);
    EXPECT_EQ(this->listener.events, (Events{"begin", "end"}));
    // nothing open: nothing to end
    EXPECT_EQ(this->button->onMouseCancel(), kMouseEventHandled);
    // A second cancel adds no event, so the count stays at the two from the first edit.
    EXPECT_EQ(this->listener.events.size(), 2u);
}

TYPED_TEST(ToggleButton, ReturnAloneTogglesAnythingElseIsNotHandled)
{
    struct Case {
        uint8 virt;
        uint8 modifier;
        int32 result;
        float after;
        Events events;
    };
    // Only Return without modifiers is handled; it returns 1 and flips the preset 1 to 0. Every
    // other key returns -1, leaves the value alone and sends no events.
    const Case cases[] = {
        {VKEY_RETURN, 0, 1, 0.f, {"begin", "change 0.00", "end"}},
        {VKEY_RETURN, MODIFIER_SHIFT, -1, 1.f, {}},
        {VKEY_RETURN, MODIFIER_CONTROL, -1, 1.f, {}},
        {VKEY_SPACE, 0, -1, 1.f, {}},
        {0, 0, -1, 1.f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << int(c.virt) << " modifier " << int(c.modifier));
        this->listener.events.clear();
        this->button->setValue(1.f);
        // The character is '\r' in every case, so only the virtual key and the modifier decide the
        // result.
        VstKeyCode key{'\r', c.virt, c.modifier};
        EXPECT_EQ(this->button->onKeyDown(key), c.result);
        EXPECT_FLOAT_EQ(this->button->getValue(), c.after);
        EXPECT_EQ(this->listener.events, c.events);
    }
}

TYPED_TEST(ToggleButton, WithoutBitmapDrawOnlyClearsDirtyAndSizeToFitRefuses)
{
    // The canvas starts transparent, so an alpha of 0 at (20, 20) shows that draw painted nothing,
    // even though it cleared the dirty flag.
    Canvas canvas(60, 40);
    this->button->setDirty(true);
    this->button->draw(canvas.get());
    EXPECT_FALSE(this->button->isDirty());
    EXPECT_EQ(canvas.at(20, 20).alpha, 0);
    // With no bitmap there is nothing to measure, so sizeToFit returns false and the original rect
    // is kept.
    EXPECT_FALSE(this->button->sizeToFit());
    EXPECT_EQ(this->button->getViewSize(), kRect);
}

TYPED_TEST(ToggleButton, CopyKeepsClassValueAndStyle)
{
    this->button->setValue(1.f);
    // The copy is wrapped in Owned so it is forgotten at the end of the test. It must keep the
    // concrete class, style, value and size.
    Owned<CView> copy(this->button->newCopy());
    auto* typed = dynamic_cast<TypeParam*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->getStyle(), 3);
    EXPECT_FLOAT_EQ(typed->getValue(), 1.f);
    EXPECT_EQ(typed->getViewSize(), kRect);
}

// Which bitmap row each drawn row of the control shows.
template <typename Button> int shownRow(Button& button, int y)
{
    Canvas canvas(60, 100);
    button.draw(canvas.get());
    // In a row-coded bitmap the green channel equals the source row, so the green at column 5
    // names the bitmap row drawn at height y.
    return canvas.at(5, y).green;
}

TEST(ZelkSelectButton, SizeToFitTakesHalfTheStripAndShowsTheValuesFrame)
{
    // The strip is 40 by 80. The select button fits to half its height, 40 by 40, so it shows one
    // of two frames.
    Owned<CBitmap> strip(viewtesting::rowCodedBitmap(40, 80));
    Owned<ZelkSelectButton> button(new ZelkSelectButton(CRect(0, 0, 5, 5), nullptr, 1, strip.get(), 0));
    ASSERT_TRUE(button->sizeToFit());
    EXPECT_EQ(button->getViewSize(), CRect(0, 0, 40, 40));
    EXPECT_EQ(button->getMouseableArea(), CRect(0, 0, 40, 40));

    struct Case {
        float value;
        int firstRow;
    };
    // A value of 0.5 still shows the first frame at row 0. Values from 0.51 upward show the second
    // frame, which starts at row 40.
    for (const Case c : {Case{0.f, 0}, Case{0.5f, 0}, Case{0.51f, 40}, Case{1.f, 40}}) {
        button->setValue(c.value);
        EXPECT_EQ(shownRow(*button, 0), c.firstRow) << c.value;
        // The last drawn row, 39, must come from the same frame: row 39 or row 79. This shows a
        // whole frame is copied and not a mix of the two.
        EXPECT_EQ(shownRow(*button, 39), c.firstRow + 39) << c.value;
    }
}

TEST(ZelkPushButton, SizeToFitTakesAQuarterAndPressShowsThePressedFrames)
{
    // The push button fits to a quarter of the 80-row strip, which is 20 rows. Value and press
    // pick the frame: (0, up) starts at row 0, (0, down) at 20, (1, up) at 40 and (1, down) at 60.
    Owned<CBitmap> strip(viewtesting::rowCodedBitmap(40, 80));
    Owned<ZelkPushButton> button(new ZelkPushButton(CRect(0, 0, 5, 5), nullptr, 1, strip.get(), 0));
    ASSERT_TRUE(button->sizeToFit());
    EXPECT_EQ(button->getViewSize(), CRect(0, 0, 40, 20));

    struct Case {
        float value;
        bool pressed;
        int firstRow;
    };
    const Case cases[] = {{0.f, false, 0}, {0.f, true, 20}, {1.f, false, 40}, {1.f, true, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "value " << c.value << " pressed " << c.pressed);
        button->setValue(c.value);
        CPoint where(5, 5);
        // The press comes from a mouse down. The matching cancel after the checks releases it, so
        // the next case starts unpressed.
        if (c.pressed)
            button->onMouseDown(where, CButtonState(kLButton));
        EXPECT_EQ(button->isPressed(), c.pressed);
        EXPECT_EQ(shownRow(*button, 0), c.firstRow);
        EXPECT_EQ(shownRow(*button, 19), c.firstRow + 19);
        if (c.pressed)
            button->onMouseCancel();
        EXPECT_FALSE(button->isPressed());
    }
}

TEST(ZelkPushButton, ReleaseOutsideDropsThePressedLook)
{
    // A release outside the rect must clear the pressed look and leave the value at 1.
    ZelkPushButton button(kRect, nullptr, 1, nullptr, 0);
    CPoint down(20, 20), outside(100, 100);
    button.setValue(1.f);
    button.onMouseDown(down, CButtonState(kLButton));
    EXPECT_TRUE(button.isPressed());
    button.onMouseUp(outside, CButtonState(kLButton));
    EXPECT_FALSE(button.isPressed());
    EXPECT_FLOAT_EQ(button.getValue(), 1.f);
}

TEST(ZelkPushButton, ReturnLeavesThePressedLookAlone)
{
    ZelkPushButton button(kRect, nullptr, 1, nullptr, 0);
    // Return still toggles the value from 0 to 1 and returns 1, but it never sets the pressed
    // look.
    VstKeyCode key{0, VKEY_RETURN, 0};
    EXPECT_EQ(button.onKeyDown(key), 1);
    EXPECT_FALSE(button.isPressed());
    EXPECT_FLOAT_EQ(button.getValue(), 1.f);
}

} // namespace
