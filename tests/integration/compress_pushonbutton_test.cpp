// The latching push button's edit protocol, drawing and sizing, and the
// creators the compressor registers.
#include "ZelkCompress/source/plugcustom.h"
#include "ZelkCompress/source/plugeditor.h"
#include "tests/shell/viewtesting.h"

#include "uikit/cbitmap.h"
#include "uikit/uiattributes.h"
#include "uikit/uiviewfactory.h"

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

// 40 wide and 20 high, from x 10 to 50 and y 10 to 30. The mouse cases treat x 50 as already
// outside.
const CRect kRect(10, 10, 50, 30);

class PushOnButton : public ::testing::Test {
protected:
    // Tag 108, no bitmap and style 3, with the fixture's listener receiving the edit calls.
    PushOnButton() : button(new ZelkPushOnButton(kRect, &listener, 108, nullptr, 3)) {}

    Owned<ZelkPushOnButton> button;
    // Collects begin, change and end calls as strings such as "change 1.00", which the cases
    // compare in order.
    RecordingListener listener;
};

} // namespace

TEST_F(PushOnButton, ConstructionTakesFocusAndKeepsStyle)
{
    EXPECT_TRUE(button->wantsFocus());
    EXPECT_EQ(button->getStyle(), 3);
    EXPECT_EQ(button->getViewType(), 2);
    EXPECT_FALSE(button->isPressed());
}

TEST_F(PushOnButton, TheMouseCanOnlySwitchItOn)
{
    struct Case {
        float before;
        CPoint release;
        float after;
        Events events;
    };
    // Only a release inside the rectangle from exactly 0.0 sets 1.0 and reports a change. From
    // 1.0, or from an in-between 0.5, or when released outside, the edit only begins and ends.
    const Case cases[] = {
        {0.0f, CPoint(20, 20), 1.0f, {"begin", "change 1.00", "end"}},
        {1.0f, CPoint(20, 20), 1.0f, {"begin", "end"}},
        {0.0f, CPoint(60, 20), 0.0f, {"begin", "end"}},
        {0.0f, CPoint(50, 20), 0.0f, {"begin", "end"}}, // the right edge is outside
        {0.5f, CPoint(20, 20), 0.5f, {"begin", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " released at " << c.release.x);
        // The listener and the button belong to the fixture and are reused, so the events are
        // cleared before each case; the value is set again the same way.
        listener.events.clear();
        button->setValue(c.before);
        CPoint down(20, 20);
        EXPECT_EQ(button->onMouseDown(down, CButtonState(kLButton)), kMouseEventHandled);
        EXPECT_TRUE(button->isPressed());
        CPoint up = c.release;
        // The release ends the press and the edit in every case, whether or not the value changed.
        EXPECT_EQ(button->onMouseUp(up, CButtonState(kLButton)), kMouseEventHandled);
        EXPECT_FALSE(button->isPressed());
        EXPECT_FALSE(button->isEditing());
        EXPECT_EQ(button->getValue(), c.after);
        EXPECT_EQ(listener.events, c.events);
    }
}

TEST_F(PushOnButton, OnlyTheLeftButtonPresses)
{
    CPoint where(20, 20);
    EXPECT_EQ(button->onMouseDown(where, CButtonState(kRButton)), kMouseEventNotHandled);
    EXPECT_FALSE(button->isPressed());
    // A right-button release without a press is still reported as handled, but it changes nothing
    // and reports nothing.
    EXPECT_EQ(button->onMouseUp(where, CButtonState(kRButton)), kMouseEventHandled);
    EXPECT_EQ(button->getValue(), 0.0f);
    EXPECT_TRUE(listener.events.empty());

    // with modifiers the left button still presses
    EXPECT_EQ(button->onMouseDown(where, CButtonState(kLButton | kShift)), kMouseEventHandled);
    // After a shift-modified left press, a move with a different button state is still handled.
    // Cancel ends the press with begin and end only, so a cancelled press never switches the
    // button on.
    EXPECT_EQ(button->onMouseMoved(where, CButtonState(kLButton)), kMouseEventHandled);
    EXPECT_EQ(button->onMouseCancel(), kMouseEventHandled);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(listener.events, (Events{"begin", "end"}));
}

TEST_F(PushOnButton, ReturnSwitchesOnlyFromOff)
{
    struct Case {
        float before;
        uint8 modifier;
        int32 result;
        float after;
        Events events;
    };
    // Return without a modifier switches 0.0 to 1.0 and returns 1. Already on, with modifier 1, or
    // from 0.5, it returns -1 and reports nothing.
    const Case cases[] = {
        {0.0f, 0, 1, 1.0f, {"begin", "change 1.00", "end"}},
        {1.0f, 0, -1, 1.0f, {}},
        {0.0f, 1, -1, 0.0f, {}},
        {0.5f, 0, -1, 0.5f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " modifier " << int(c.modifier));
        listener.events.clear();
        button->setValue(c.before);
        VstKeyCode key;
        key.virt = VKEY_RETURN;
        key.modifier = c.modifier;
        EXPECT_EQ(button->onKeyDown(key), c.result);
        EXPECT_EQ(button->getValue(), c.after);
        EXPECT_EQ(listener.events, c.events);
    }
    VstKeyCode space;
    space.virt = VKEY_SPACE;
    button->setValue(0.0f);
    // Space is not a trigger key, even when the button is off.
    EXPECT_EQ(button->onKeyDown(space), -1);
}

TEST_F(PushOnButton, DrawsTheFrameOfItsStateAndFitsTheBitmap)
{
    // Without a background there is nothing to size to.
    EXPECT_FALSE(button->sizeToFit());
    // The bitmap is 40 by 80, four frames of 20 rows. The frame index is value times 2 plus
    // pressed: off 0, off pressed 1, on 2, on pressed 3, which gives first rows 0, 20, 40 and 60.
    CBitmap* strip = viewtesting::rowCodedBitmap(40, 80);
    button->setBackground(strip);
    strip->forget();
    // The width becomes the bitmap's 40 and the height one frame's 20, so the rectangle is the
    // same as before.
    ASSERT_TRUE(button->sizeToFit());
    EXPECT_EQ(button->getViewSize(), CRect(10, 10, 50, 30));

    struct Case {
        float value;
        bool pressed;
        int firstRow;
    };
    for (const Case c :
         {Case{0.f, false, 0}, Case{0.f, true, 20}, Case{1.f, false, 40}, Case{1.f, true, 60}}) {
        SCOPED_TRACE(testing::Message() << c.value << (c.pressed ? " pressed" : ""));
        button->setValue(c.value);
        CPoint where(20, 20);
        if (c.pressed)
            button->onMouseDown(where, CButtonState(kLButton));
        Canvas canvas(60, 40);
        button->draw(canvas.get());
        // The view's top-left pixel (10, 10) shows the frame's first row. Its bottom-right pixel
        // (49, 29) shows the row 19 rows lower, so exactly one 20-row frame fills the view.
        EXPECT_EQ(canvas.at(10, 10), CColor(0, c.firstRow, 0, 255));
        EXPECT_EQ(canvas.at(49, 29), CColor(0, c.firstRow + 19, 0, 255));
        EXPECT_FALSE(button->isDirty());
        // Cancelling releases the press, so the next case starts unpressed.
        if (c.pressed)
            button->onMouseCancel();
    }
}

TEST_F(PushOnButton, CopiesKeepStyleAndPressedState)
{
    CPoint where(20, 20);
    // The copy is made while the original is pressed.
    button->onMouseDown(where, CButtonState(kLButton));
    Owned<CView> copy(button->newCopy());
    auto* twin = dynamic_cast<ZelkPushOnButton*>(copy.get());
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->getStyle(), 3);
    EXPECT_TRUE(twin->isPressed());
    // Ends the original's press; the copy is released through Owned.
    button->onMouseCancel();
}

TEST(CompressCreators, TheBundleRegistersItsFourCreators)
{
    struct Case {
        const char* view;
        const char* display;
    };
    // All four share CControl as their base. Only the diagram's display name differs from its view
    // name.
    for (const Case c :
         {Case{"DiagramCompressView", "Diagram Compress View"}, Case{"ZelkSelectButton", "ZelkSelectButton"},
          Case{"ZelkPushButton", "ZelkPushButton"}, Case{"ZelkPushOnButton", "ZelkPushOnButton"}}) {
        const IViewCreator* creator = UIViewFactory::getViewCreator(c.view);
        ASSERT_NE(creator, nullptr) << c.view;
        EXPECT_STREQ(creator->getViewName(), c.view);
        EXPECT_STREQ(creator->getBaseViewName(), "CControl");
        EXPECT_STREQ(creator->getDisplayName(), c.display);

        // With no attributes, each view gets an empty rectangle, tag -1 and no background.
        Owned<CView> view(creator->create(UIAttributes(), nullptr));
        auto* control = dynamic_cast<CControl*>(view.get());
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->getViewSize(), CRect());
        EXPECT_EQ(control->getTag(), -1);
        EXPECT_EQ(control->getBackground(), nullptr);
    }
    // No creator is registered under this name.
    EXPECT_EQ(UIViewFactory::getViewCreator("DiagramClipView"), nullptr);
}

TEST(CompressCreators, TheFactoryAppliesTheControlAttributes)
{
    for (const char* name : {"DiagramCompressView", "ZelkPushOnButton"}) {
        UIAttributes attributes;
        attributes.setAttribute("class", name);
        attributes.setAttribute("origin", "4, 6");
        // Origin (4, 6) plus size (136, 130) gives the rectangle (4, 6, 140, 136).
        attributes.setAttribute("size", "136, 130");
        attributes.setAttribute("control-tag", "300");
        Owned<CView> view(UIViewFactory::createView(attributes, nullptr));
        ASSERT_NE(view, nullptr) << name;
        EXPECT_EQ(view->getViewSize(), CRect(4, 6, 140, 136));
    }
}

namespace {

class CompressEditorClass : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh controller and editor. TearDown releases the editor before the
        // controller it was built with.
        controller = new Steinberg::Vst::EditController;
        // The description path does not exist; only the editor's view bookkeeping is used here.
        editor = new Steinberg::Vst::ZelkCompress::VST3EditorEx(controller, "MyEditor",
                                                                "/nonexistent/plug.uidesc");
    }
    void TearDown() override
    {
        editor->release();
        controller->release();
    }
    Steinberg::Vst::EditController* controller = nullptr;
    Steinberg::Vst::ZelkCompress::VST3EditorEx* editor = nullptr;
};

} // namespace

TEST_F(CompressEditorClass, TracksTheDiagramAndTheThreeMeters)
{
    EXPECT_EQ(editor->diagramView(), nullptr);
    EXPECT_EQ(editor->inMeterView(), nullptr);

    // The diagram is created on the heap and ended with forget() at the end. The controls below
    // live on the stack.
    auto* diagram = new DiagramCompressView(CRect(0, 0, 5, 5), nullptr, 300, nullptr);
    CControl wrongClass(CRect(0, 0, 5, 5), nullptr, 300);
    CControl in(CRect(0, 0, 5, 5), nullptr, 304), out(CRect(0, 0, 5, 5), nullptr, 305),
        gain(CRect(0, 0, 5, 5), nullptr, 306), other(CRect(0, 0, 5, 5), nullptr, 307);
    CView plain(CRect(0, 0, 5, 5));

    // A plain CControl carrying the diagram's tag 300, a plain CView, and tag 307 are all passed
    // over, so nothing is recorded.
    for (CView* view : {static_cast<CView*>(&wrongClass), &plain, static_cast<CView*>(&other)})
        editor->onViewAdded(nullptr, view);
    EXPECT_EQ(editor->diagramView(), nullptr);

    // The diagram is recognised by its class with tag 300. The meters are the controls tagged 304,
    // 305 and 306, for in, out and gain.
    for (CView* view : {static_cast<CView*>(diagram), static_cast<CView*>(&in), static_cast<CView*>(&out),
                        static_cast<CView*>(&gain)})
        editor->onViewAdded(nullptr, view);
    EXPECT_EQ(editor->diagramView(), diagram);
    EXPECT_EQ(editor->inMeterView(), &in);
    EXPECT_EQ(editor->outMeterView(), &out);
    EXPECT_EQ(editor->gainMeterView(), &gain);

    // Removing an untracked view changes nothing. Removing a meter clears only that meter.
    editor->onViewRemoved(nullptr, &other);
    editor->onViewRemoved(nullptr, &out);
    EXPECT_EQ(editor->outMeterView(), nullptr);
    EXPECT_EQ(editor->inMeterView(), &in);
    editor->onViewRemoved(nullptr, diagram);
    EXPECT_EQ(editor->diagramView(), nullptr);
    editor->onViewRemoved(nullptr, &in);
    editor->onViewRemoved(nullptr, &gain);
    diagram->forget();
}
