/*
 * Drives VST3Editor against a fake edit controller and a component handler that records what
 * reaches the host. Each test writes the same description into its own scratch folder and builds a
 * fresh editor for the MyEditor template. The editor then sizes itself from the template, opens
 * offscreen, binds controls to parameters by tag, and turns control edits, drags and wheel turns
 * into begin, perform and end calls on the handler. The fixture initialises the controller and
 * sets its handler in SetUp, then terminates and releases it in TearDown, after the test's editor
 * is gone.
 */
#include "testsupport.h"

#include "tests/scratchfolder.h"

#include "uikit/cframe.h"
#include "uikit/controls/cknob.h"
#include "uikit/controls/cparamdisplay.h"
#include "uikit/cvstguitimer.h"
#include "uikit/vst3editor.h"

#include "host/ownedunknown.h"

#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <fstream>

using namespace VSTGUI;
using namespace Steinberg;
using namespace zelktest;

namespace {

namespace fs = std::filesystem;

// Records the edits the editor sends to the host.
class RecordingHandler : public Vst::IComponentHandler {
public:
    // Each entry reads like "begin 101" or "perform 101 0.60", in the order the calls arrived.
    std::vector<std::string> events;
    tresult PLUGIN_API beginEdit(Vst::ParamID id) override { return add("begin", id); }
    tresult PLUGIN_API performEdit(Vst::ParamID id, Vst::ParamValue v) override
    {
        return add("perform", id, v);
    }
    tresult PLUGIN_API endEdit(Vst::ParamID id) override { return add("end", id); }
    tresult PLUGIN_API restartComponent(int32) override { return kResultOk; }
    ZELK_HOST_OWNED_UNKNOWN(Steinberg::Vst::IComponentHandler)

private:
    // The default of -1 picks the form without a number. A performEdit value of 0.6 for id 101 is
    // written as "perform 101 0.60".
    tresult add(const char* what, Vst::ParamID id, double v = -1)
    {
        char line[64];
        if (v >= 0)
            std::snprintf(line, sizeof(line), "%s %u %.2f", what, id, v);
        else
            std::snprintf(line, sizeof(line), "%s %u", what, id);
        events.push_back(line);
        return kResultOk;
    }
};

// A small controller: a switch (100), a knob (101) with its own text, and a
// delegate that counts open and close.
class FakeController : public Vst::EditControllerEx1, public VST3EditorDelegate {
public:
    // Counts the delegate's open and close calls and the editorDestroyed call, so tests can check
    // when each happened.
    int opened = 0, closed = 0, destroyed = 0;
    std::vector<double> textRequests;

    tresult PLUGIN_API initialize(FUnknown* context) override
    {
        tresult r = EditControllerEx1::initialize(context);
        // Bypass is tag 100 with one step and default 0. Gain is tag 101, continuous, with unit dB
        // and default 0.5.
        parameters.addParameter(STR16("Bypass"), nullptr, 1, 0, Vst::ParameterInfo::kCanAutomate, 100);
        parameters.addParameter(STR16("Gain"), STR16("dB"), 0, 0.5, Vst::ParameterInfo::kCanAutomate, 101);
        return r;
    }
    tresult PLUGIN_API getParamStringByValue(Vst::ParamID id, Vst::ParamValue v, Vst::String128 s) override
    {
        if (id != 101)
            return EditControllerEx1::getParamStringByValue(id, v, s);
        // Each value asked of the Gain parameter is kept, then shown as v * 36 - 12 dB: 0.75 gives
        // 15.0 dB and 0.25 gives -3.0 dB.
        textRequests.push_back(v);
        char text[32];
        std::snprintf(text, sizeof(text), "%.1f dB", v * 36 - 12);
        UString(s, 128).fromAscii(text);
        return kResultOk;
    }
    // The VU meter's tag as a read-only parameter, as plug-ins register their meters.
    void registerMeter()
    {
        // Tag 302 exists as a read-only parameter only after this call. Without it, the meter's
        // tag has no parameter at all.
        parameters.addParameter(STR16("Meter"), nullptr, 0, 0, Vst::ParameterInfo::kIsReadOnly, 302);
    }
    void didOpen(VST3Editor*) override { ++opened; }
    void willClose(VST3Editor*) override { ++closed; }
    void editorDestroyed(Vst::EditorView*) override { ++destroyed; }
};

// The knob and the display share Gain, the plain control uses Bypass, and the VU meter names tag
// 302 directly. The #101010 background is what the render test reads back as 0xFF101010.
const char* kDescription = R"(<vstgui-ui-description version="1">
	<control-tags>
		<control-tag name="Bypass" tag="100"/>
		<control-tag name="Gain" tag="101"/>
	</control-tags>
	<template name="MyEditor" size="200, 100" class="CViewContainer" background-color="#101010">
		<view class="CKnob" origin="10, 10" size="40, 40" control-tag="Gain"/>
		<view class="CParamDisplay" origin="10, 60" size="80, 20" control-tag="Gain"/>
		<view class="CControl" origin="100, 10" size="20, 20" control-tag="Bypass"/>
		<view class="CVuMeter" origin="150, 10" size="10, 80" control-tag="302"/>
	</template>
</vstgui-ui-description>)";

struct EditorTest : ::testing::Test {
    zelk::test::ScratchFolder scratch;
    const fs::path& dir = scratch.path();
    std::string file;
    // The controller is reference counted and released in TearDown. The handler is a plain member
    // that the controller reaches by pointer.
    FakeController* controller = new FakeController;
    RecordingHandler handler;

    void SetUp() override
    {
        file = scratch.file("plug.uidesc");
        std::ofstream(file) << kDescription;
        // initialize adds the two parameters. Setting the handler is what lets control edits reach
        // it.
        controller->initialize(nullptr);
        controller->setComponentHandler(&handler);
    }
    void TearDown() override
    {
        controller->terminate();
        controller->release();
    }
    // Each call gives a new editor for the MyEditor template of the file written in SetUp.
    IPtr<VST3Editor> makeEditor() { return owned(new VST3Editor(controller, "MyEditor", file.c_str())); }

    template <typename T> T* find(VST3Editor* editor, int index)
    {
        // The template container is the frame's first view. Its children follow the description's
        // order: 0 is the knob, 1 the display, 2 the Bypass control and 3 the meter.
        CViewContainer* root = editor->getFrame()->getView(0)->asViewContainer();
        return dynamic_cast<T*>(root->getView(index));
    }
};

TEST_F(EditorTest, KnowsItsSizeBeforeOpeningAndOffersOnlyX11Windows)
{
    auto editor = makeEditor();
    ViewRect r;
    // The size comes from the template and is known without opening. Only the X11 embed type is
    // accepted, and a null type is refused like any other.
    ASSERT_EQ(editor->getSize(&r), kResultTrue);
    EXPECT_EQ(r.getWidth(), 200);
    EXPECT_EQ(r.getHeight(), 100);
    EXPECT_EQ(editor->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    for (FIDString type :
         {kPlatformTypeHWND, kPlatformTypeNSView, "other", static_cast<const char*>(nullptr)})
        EXPECT_EQ(editor->isPlatformTypeSupported(type), kResultFalse) << (type ? type : "null");
    EXPECT_EQ(editor->getFrame(), nullptr);

    // The editor answers a query for IOffscreenEditor, which the later tests use to open it
    // without a window.
    FUnknownPtr<IOffscreenEditor> offscreen(static_cast<IPlugView*>(editor.get()));
    EXPECT_TRUE(offscreen);
}

// A host frame without a run loop, as a host that never heard of Linux offers.
struct PlainPlugFrame : IPlugFrame {
    // Refuses every resize and offers no run loop, so attaching through it has to fail.
    tresult PLUGIN_API resizeView(IPlugView*, ViewRect*) override { return kResultFalse; }
    ZELK_HOST_OWNED_UNKNOWN(Steinberg::IPlugFrame)
};

TEST_F(EditorTest, AttachingWithoutRunLoopWindowOrTypeLeavesNothingOpen)
{
    auto editor = makeEditor();
    auto* window = reinterpret_cast<void*>(uintptr_t(0x200001));
    // The handle is just some non-null window. Here the attach fails because no plug frame has
    // been set yet.
    EXPECT_EQ(editor->attached(window, kPlatformTypeX11EmbedWindowID), kResultFalse) << "no frame";
    PlainPlugFrame plugFrame;
    editor->setFrame(&plugFrame);
    EXPECT_EQ(editor->attached(window, kPlatformTypeX11EmbedWindowID), kResultFalse) << "no run loop";
    EXPECT_EQ(editor->attached(nullptr, kPlatformTypeX11EmbedWindowID), kResultFalse);
    EXPECT_EQ(editor->attached(window, kPlatformTypeHWND), kResultFalse);
    EXPECT_EQ(editor->getFrame(), nullptr);
    EXPECT_EQ(controller->opened, 0);
    // Nothing was opened, so removed has nothing to close and still succeeds.
    EXPECT_EQ(editor->removed(), kResultOk) << "nothing left to close";
    editor->setFrame(nullptr);

    ASSERT_EQ(editor->openOffscreen(), kResultOk);
    // Once open offscreen, the editor refuses a second attach, and the delegate has been told
    // about the open exactly once.
    EXPECT_EQ(editor->attached(window, kPlatformTypeX11EmbedWindowID), kResultFalse) << "already open";
    EXPECT_EQ(controller->opened, 1);
}

TEST_F(EditorTest, KeepsTheTemplateSize)
{
    auto editor = makeEditor();
    // The editor is fixed in size. checkSizeConstraint keeps the origin and forces the template
    // size, so (10, 20, 500, 600) becomes (10, 20, 210, 120).
    EXPECT_EQ(editor->canResize(), kResultFalse);
    ViewRect wanted(10, 20, 500, 600);
    EXPECT_EQ(editor->checkSizeConstraint(&wanted), kResultTrue);
    EXPECT_EQ(wanted.left, 10);
    EXPECT_EQ(wanted.top, 20);
    EXPECT_EQ(wanted.right, 210);
    EXPECT_EQ(wanted.bottom, 120);
    EXPECT_EQ(editor->checkSizeConstraint(nullptr), kInvalidArgument);

    ViewRect other(0, 0, 300, 300), same(5, 5, 205, 105);
    // onSize accepts only 200 by 100: (5, 5, 205, 105) passes and 300 by 300 is refused. The
    // editor's size stays the same either way.
    EXPECT_EQ(editor->onSize(&other), kResultFalse);
    EXPECT_EQ(editor->onSize(&same), kResultTrue);
    EXPECT_EQ(editor->onSize(nullptr), kInvalidArgument);
    ViewRect r;
    editor->getSize(&r);
    EXPECT_EQ(r.getWidth(), 200);
    EXPECT_EQ(r.getHeight(), 100);
}

TEST_F(EditorTest, MissingDescriptionOrTemplateGivesNoSizeAndDoesNotOpen)
{
    // The first case has a missing file and the second a missing template. Both give size 0,
    // refuse to open and refuse to render.
    for (auto [name, path] :
         {std::pair{"MyEditor", (dir / "none.uidesc").string()}, std::pair{"Other", file}}) {
        auto editor = owned(new VST3Editor(controller, name, path.c_str()));
        ViewRect r;
        editor->getSize(&r);
        EXPECT_EQ(r.getWidth(), 0);
        EXPECT_EQ(editor->openOffscreen(), kResultFalse);
        EXPECT_EQ(editor->renderPNG((dir / "x.png").c_str()), kInvalidArgument);
    }
}

TEST_F(EditorTest, BuildsOnOpenTearsDownOnRemoveAndTellsTheController)
{
    {
        auto editor = makeEditor();
        ASSERT_EQ(editor->openOffscreen(), kResultOk);
        // A second open while already open fails. After removed, the frame is gone and the editor
        // can open again.
        EXPECT_EQ(editor->openOffscreen(), kResultFalse);
        ASSERT_NE(editor->getFrame(), nullptr);
        EXPECT_EQ(controller->opened, 1);
        EXPECT_EQ(editor->removed(), kResultOk);
        EXPECT_EQ(editor->getFrame(), nullptr);
        EXPECT_EQ(controller->closed, 1);
        ASSERT_EQ(editor->openOffscreen(), kResultOk) << "opens again after removal";
        EXPECT_EQ(controller->destroyed, 0);
    }
    // At the end of the scope the editor is destroyed while open. This closes the frame, the
    // second close, and calls editorDestroyed once.
    EXPECT_EQ(controller->closed, 2) << "destruction closes an open frame";
    EXPECT_EQ(controller->destroyed, 1);
}

TEST_F(EditorTest, BoundControlsStartFromTheParameterAndFollowItsChanges)
{
    // The value is set before the editor exists, so the bound controls must take it when they are
    // built.
    controller->setParamNormalized(101, 0.75);
    auto editor = makeEditor();
    ASSERT_EQ(editor->openOffscreen(), kResultOk);
    auto* knob = find<CControl>(editor, 0);
    auto* display = find<CParamDisplay>(editor, 1);
    auto* meter = find<CControl>(editor, 3);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.75f);
    EXPECT_FLOAT_EQ(display->getValue(), 0.75f);
    // 0.75 * 36 - 12 = 15, so the display uses the controller's text and not its own formatting.
    EXPECT_EQ(display->getValueText(), "15.0 dB") << "text from the controller";

    // Rendering clears the dirty region, so the dirt that follows can only come from the parameter
    // change.
    editor->renderPixels(std::vector<uint32>(200 * 100).data(), 200, 100);
    EXPECT_TRUE(editor->getFrame()->getDirtyRegion().empty());
    controller->setParamNormalized(101, 0.25);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.25f);
    EXPECT_EQ(display->getValueText(), "-3.0 dB");
    EXPECT_FALSE(editor->getFrame()->getDirtyRegion().empty()) << "the change is redrawn";

    meter->setValue(0.5f);
    // Tag 302 has no parameter by default, so the meter keeps the value set by hand.
    controller->setParamNormalized(302, 1.0); // not a parameter: meter untouched
    EXPECT_FLOAT_EQ(meter->getValue(), 0.5f);
}

TEST_F(EditorTest, ControlEditsBecomeHostEditsOfTheParameter)
{
    auto editor = makeEditor();
    ASSERT_EQ(editor->openOffscreen(), kResultOk);
    auto* knob = find<CControl>(editor, 0);
    auto* other = find<CControl>(editor, 1);
    // Bound controls report to the editor itself, which turns their edits into host calls.
    EXPECT_EQ(knob->getListener(), editor.get());

    // drag the knob up by 40 pixels: 0.5 + 40 / 200
    EXPECT_EQ(editor->mouseDown(30, 30, kLButton), kResultTrue);
    // Moving to y 10 is 20 pixels above the start, so 0.5 + 20 / 200 = 0.60. Moving to y -10 is 40
    // pixels up, giving 0.70. The x coordinate has no effect.
    EXPECT_EQ(editor->mouseMoved(30, 10, kLButton), kResultTrue);
    EXPECT_EQ(editor->mouseMoved(300, -10, kLButton), kResultTrue);
    EXPECT_EQ(editor->mouseUp(300, -10, kLButton), kResultTrue);
    EXPECT_EQ(handler.events,
              (std::vector<std::string>{"begin 101", "perform 101 0.60", "perform 101 0.70", "end 101"}));
    EXPECT_NEAR(controller->getParamNormalized(101), 0.7, 1e-6);
    EXPECT_FLOAT_EQ(other->getValue(), 0.7f) << "the display bound to the same parameter follows";

    handler.events.clear();
    auto* meter = find<CControl>(editor, 3);
    // The meter's listener is set by hand, but its tag has no parameter, so its edits go nowhere.
    meter->setListener(editor.get());
    meter->beginEdit();
    meter->valueChanged();
    meter->endEdit();
    EXPECT_TRUE(handler.events.empty()) << "controls of unregistered tags are not bound";
    // No view lies under (195, 95), so the press is not handled. A NaN coordinate is an invalid
    // argument.
    EXPECT_EQ(editor->mouseDown(195, 95, kLButton), kResultFalse);
    EXPECT_EQ(editor->mouseDown(NAN, 1, kLButton), kInvalidArgument);
}

TEST_F(EditorTest, ControlsOfReadOnlyParametersAreNeverBound)
{
    // With 302 registered as read-only, the meter is still left unbound in both directions.
    controller->registerMeter();
    auto editor = makeEditor();
    ASSERT_EQ(editor->openOffscreen(), kResultOk);
    auto* meter = find<CControl>(editor, 3);
    meter->setListener(editor.get());
    meter->beginEdit();
    meter->setValue(0.8f);
    meter->valueChanged();
    meter->endEdit();
    EXPECT_TRUE(handler.events.empty()) << "nothing edits a meter";
    controller->setParamNormalized(302, 0.3);
    EXPECT_FLOAT_EQ(meter->getValue(), 0.8f) << "its controller feeds it, not a binding";
}

TEST_F(EditorTest, RemovedControlsAreUnboundAndTagChangesRebind)
{
    auto editor = makeEditor();
    ASSERT_EQ(editor->openOffscreen(), kResultOk);
    auto* toggle = find<CControl>(editor, 2);
    // After the retag to 101, the toggle follows Gain like the knob does, so it picks up 0.9.
    toggle->setTag(101);
    controller->setParamNormalized(101, 0.9);
    EXPECT_FLOAT_EQ(toggle->getValue(), 0.9f);

    auto* knob = find<CControl>(editor, 0);
    // remember adds a reference before the removal that skips forget. That leaves two references
    // for the test to drop at the end.
    knob->remember();
    knob->getParentView()->asViewContainer()->removeView(knob, false);
    controller->setParamNormalized(101, 0.1);
    // A removed knob neither follows the parameter nor sends edits.
    EXPECT_FLOAT_EQ(knob->getValue(), 0.9f);
    knob->beginEdit();
    knob->endEdit();
    EXPECT_TRUE(handler.events.empty());
    knob->forget();
    knob->forget();
}

TEST_F(EditorTest, OffscreenRenderingDrawsTheTemplateAndClosingMidDragEndsTheEdit)
{
    auto editor = makeEditor();
    // Rendering before opening, or into a buffer whose width does not match 200, is refused.
    EXPECT_EQ(editor->renderPixels(nullptr, 200, 100), kInvalidArgument);
    ASSERT_EQ(editor->openOffscreen(), kResultOk);
    std::vector<uint32> pixels(200 * 100);
    EXPECT_EQ(editor->renderPixels(pixels.data(), 100, 100), kInvalidArgument);
    ASSERT_EQ(editor->renderPixels(pixels.data(), 200, 100), kResultOk);
    // Index 5 * 200 + 195 is row 5, column 195, a spot outside every view, so it shows the
    // template background.
    EXPECT_EQ(pixels[199 * 0 + 5 * 200 + 195], 0xFF101010u) << "template background";
    EXPECT_EQ(editor->renderPNG((dir / "editor.png").c_str()), kResultOk);
    EXPECT_TRUE(fs::exists(dir / "editor.png"));

    editor->mouseDown(30, 30, kLButton);
    editor->mouseMoved(30, 20, kLButton);
    // Closing in the middle of a drag must still send the host the matching end.
    editor->closeOffscreen();
    ASSERT_FALSE(handler.events.empty());
    EXPECT_EQ(handler.events.back(), "end 101");
}

TEST_F(EditorTest, WheelNotchesInARowAreOneEditThatEndsAfterAPause)
{
    auto editor = makeEditor();
    ASSERT_EQ(editor->openOffscreen(), kResultOk);
    CFrame* frame = editor->getFrame();
    EXPECT_TRUE(frame->onWheel(CPoint(30, 30), 1, 0));
    // Each pause stays one tick short of kWheelPause, so the three notches share one open edit.
    EXPECT_EQ(editor->advanceClock(CKnob::kWheelPause - 1), kResultOk);
    EXPECT_TRUE(frame->onWheel(CPoint(30, 30), -1, kShift)); // the fine step
    EXPECT_EQ(editor->advanceClock(CKnob::kWheelPause - 1), kResultOk);
    EXPECT_TRUE(frame->onWheel(CPoint(30, 30), -1, kControl));
    EXPECT_EQ(editor->advanceClock(CKnob::kWheelPause - 1), kResultOk);
    // The first notch takes 0.5 to 0.55. The shift notch is too small to show at two decimals. The
    // control notch leaves 0.54.
    EXPECT_EQ(handler.events, (std::vector<std::string>{"begin 101", "perform 101 0.55", "perform 101 0.55",
                                                        "perform 101 0.54"}))
        << "open while the wheel turns";
    // The last tick completes the pause, which ends the edit.
    EXPECT_EQ(editor->advanceClock(1), kResultOk);
    EXPECT_EQ(handler.events.back(), "end 101") << "the pause ends it";
    EXPECT_NEAR(controller->getParamNormalized(101), 0.54, 1e-6);

    handler.events.clear();
    controller->setParamNormalized(101, 1.0);
    // At 1.0, a notch upward is handled but changes nothing, so no edit begins.
    EXPECT_TRUE(frame->onWheel(CPoint(30, 30), 1, 0)) << "at the end: handled, no edit";
    EXPECT_FALSE(frame->onWheel(CPoint(30, 30), NAN, 0));
    EXPECT_FALSE(frame->onWheel(CPoint(195, 95), 1, 0)) << "nothing under the pointer";
    EXPECT_EQ(editor->advanceClock(CKnob::kWheelPause), kResultOk);
    EXPECT_TRUE(handler.events.empty());
}

TEST_F(EditorTest, AWheelEditEndsWhenThePointerLeavesAPressStartsOrTheEditorCloses)
{
    // Each scenario starts at 0.5, and one notch down gives 0.45 before the edit is ended.
    const std::vector<std::string> turnedAndEnded{"begin 101", "perform 101 0.45", "end 101"};
    auto editor = makeEditor();
    ASSERT_EQ(editor->openOffscreen(), kResultOk);
    CFrame* frame = editor->getFrame();

    EXPECT_TRUE(frame->onWheel(CPoint(30, 30), -1, 0));
    CPoint away(195, 95);
    frame->onMouseMoved(away, 0);
    EXPECT_EQ(handler.events, turnedAndEnded) << "the pointer left the knob";

    handler.events.clear();
    controller->setParamNormalized(101, 0.5);
    EXPECT_TRUE(frame->onWheel(CPoint(30, 30), -1, 0));
    frame->endGestures(); // the window lost the focus
    EXPECT_EQ(handler.events, turnedAndEnded);

    handler.events.clear();
    controller->setParamNormalized(101, 0.5);
    EXPECT_TRUE(frame->onWheel(CPoint(30, 30), -1, 0));
    // The press closes the wheel's edit before it opens its own edit, which has no change.
    EXPECT_EQ(editor->mouseDown(30, 30, kLButton), kResultTrue);
    EXPECT_EQ(editor->mouseUp(30, 30, kLButton), kResultTrue);
    EXPECT_EQ(handler.events,
              (std::vector<std::string>{"begin 101", "perform 101 0.45", "end 101", "begin 101", "end 101"}))
        << "a press ends the wheel's edit before its own begins";

    handler.events.clear();
    controller->setParamNormalized(101, 0.5);
    EXPECT_TRUE(frame->onWheel(CPoint(30, 30), -1, 0));
    EXPECT_EQ(editor->closeOffscreen(), kResultOk);
    EXPECT_EQ(handler.events, turnedAndEnded) << "closed while the wheel turned";
}

TEST_F(EditorTest, KeysAndClockReachTheFrame)
{
    auto editor = makeEditor();
    // Before opening there is no frame, so keys are not handled.
    EXPECT_EQ(editor->keyDown(0, VKEY_RETURN, 0), kResultFalse);
    EXPECT_EQ(editor->onKeyUp(0, VKEY_RETURN, 0), kResultFalse);
    ASSERT_EQ(editor->openOffscreen(), kResultOk);
    EXPECT_EQ(editor->keyDown(0, VKEY_RETURN, 0), kResultFalse) << "no focus view";
    const VSTGUI::uint64 t0 = TimerClock::now();
    EXPECT_EQ(editor->advanceClock(50), kResultOk);
    // advanceClock moves TimerClock forward by exactly the given number of milliseconds.
    EXPECT_EQ(TimerClock::now(), t0 + 50);
    // A timer message with no sender is not treated as one the editor knows.
    EXPECT_EQ(editor->notify(nullptr, CVSTGUITimer::kMsgTimer), kMessageUnknown);
}

} // namespace
