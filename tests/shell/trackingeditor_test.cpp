// The tracking editor base: which controls it remembers by tag and when it
// lets go of them.
#include "shell/trackingeditor.h"
#include "shell/viewgate.h"
#include "tests/shell/viewtesting.h"
#include "tests/scratchfolder.h"

#include "uikit/cframe.h"
#include "uikit/controls/cknob.h"
#include "uikit/cviewcontainer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace VSTGUI;
using Steinberg::Vst::EditController;
using Steinberg::Vst::EditorView;

namespace {

// These tags match the written template: 300 is the knob, 304 is a plain control and 301 is left
// untracked.
constexpr int32 kDiagramTag = 300;
constexpr int32 kMeterTag = 304;

// A diagram stands for the class the controller calls, any control for a meter.
class Editor : public Zelk::TrackingEditor<CKnob, CControl> {
public:
    // The order of the tag list pairs with the template types: tag 300 goes with CKnob and is read
    // back by tracked<0>, and tag 304 goes with CControl and is read back by tracked<1>.
    Editor(EditController* controller, UTF8StringPtr file)
        : TrackingEditor(controller, "Editor", file, {kDiagramTag, kMeterTag})
    {
    }
    CKnob* diagram() const { return tracked<0>(); }
    CControl* meter() const { return tracked<1>(); }
};

struct Events {
    std::vector<std::string> log;
};

// The controller hands out its gate through ViewGateOwner and logs editorDestroyed, so a test can
// see when that callback comes relative to view destruction.
class Controller : public EditController, public Zelk::ViewGateOwner {
public:
    explicit Controller(Events& events) : events(events) {}
    void editorDestroyed(EditorView*) override { events.log.emplace_back("editorDestroyed"); }
    Zelk::ViewGate& viewGate() override { return gate; }
    Events& events;
    Zelk::ViewGate gate;
};

// Notes its own destruction, to see what happened before it.
class Probe : public CControl {
public:
    // A 10 by 10 control with no listener that writes its destruction and tag into the shared log.
    Probe(int32 tag, Events& events) : CControl(CRect(0, 0, 10, 10), nullptr, tag), events(events) {}
    ~Probe() override { events.log.emplace_back("probe destroyed " + std::to_string(getTag())); }
    Events& events;
};

class TrackingEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The description is written into the test's scratch folder before the editor is built,
        // because the editor is given only the file's path.
        file = scratch.file("tracking.uidesc");
        std::ofstream(file) << R"(<vstgui-ui-description version="1">
          <template name="Editor" size="200, 100" class="CViewContainer">
            <view class="CKnob" origin="0, 0" size="40, 40" control-tag="300"/>
            <view class="CControl" origin="50, 0" size="10, 40" control-tag="304"/>
            <view class="CControl" origin="70, 0" size="10, 40" control-tag="301"/>
          </template>
        </vstgui-ui-description>)";
        controller = new Controller(events);
        editor = new Editor(controller, file.c_str());
    }
    void TearDown() override
    {
        // A test that releases the editor itself sets the pointer to null, so the editor is
        // released at most once here. The controller goes last because the editor refers to it.
        if (editor)
            editor->release();
        controller->release();
    }

    CFrame* frame() const { return editor->getFrame(); }

    zelk::test::ScratchFolder scratch;
    std::filesystem::path file;
    Events events;
    Controller* controller = nullptr;
    Editor* editor = nullptr;
};

TEST_F(TrackingEditorTest, NothingTrackedBeforeOpeningOrAfterClosing)
{
    EXPECT_EQ(editor->diagram(), nullptr);
    EXPECT_EQ(editor->meter(), nullptr);

    // Opening builds the template's views. The knob with tag 300 and the control with tag 304
    // become tracked, and the control with tag 301 does not.
    ASSERT_EQ(editor->openOffscreen(), Steinberg::kResultOk);
    ASSERT_NE(editor->diagram(), nullptr);
    ASSERT_NE(editor->meter(), nullptr);
    EXPECT_EQ(editor->diagram()->getTag(), kDiagramTag);
    EXPECT_EQ(editor->meter()->getTag(), kMeterTag);

    // Closing clears both slots, so nothing keeps pointing at views that are gone.
    ASSERT_EQ(editor->closeOffscreen(), Steinberg::kResultOk);
    EXPECT_EQ(editor->diagram(), nullptr);
    EXPECT_EQ(editor->meter(), nullptr);
}

TEST_F(TrackingEditorTest, OnlyControlsOfTheTrackedClassAndTagAreRemembered)
{
    // The plain view is on the heap and is forgotten right after it is offered. The other controls
    // live on the stack, and the editor holds only pointers to them.
    CView* plain = new CView(CRect(0, 0, 5, 5));
    CControl otherTag(CRect(0, 0, 5, 5), nullptr, 301);
    CControl wrongClass(CRect(0, 0, 5, 5), nullptr, kDiagramTag);
    CKnob knob(CRect(0, 0, 5, 5), nullptr, kDiagramTag);

    // The parent argument is null in these direct calls. Remembering depends only on the view, its
    // class and its tag.
    editor->onViewAdded(nullptr, plain); // a plain view never counts
    plain->forget();
    editor->onViewAdded(nullptr, &otherTag);
    editor->onViewAdded(nullptr, &wrongClass);
    EXPECT_EQ(editor->diagram(), nullptr);
    EXPECT_EQ(editor->meter(), nullptr);

    editor->onViewAdded(nullptr, &knob);
    EXPECT_EQ(editor->diagram(), &knob);
    // a later control of the wrong class does not push it out
    editor->onViewAdded(nullptr, &wrongClass);
    EXPECT_EQ(editor->diagram(), &knob);
    // Removing a control that was never remembered must leave the remembered knob in place.
    editor->onViewRemoved(nullptr, &wrongClass);
    EXPECT_EQ(editor->diagram(), &knob);
    editor->onViewRemoved(nullptr, &knob);
    EXPECT_EQ(editor->diagram(), nullptr);
}

TEST_F(TrackingEditorTest, TwoControlsWithOneTagTheLastAddedWins)
{
    CControl first(CRect(0, 0, 5, 5), nullptr, kMeterTag);
    CControl second(CRect(0, 0, 5, 5), nullptr, kMeterTag);
    editor->onViewAdded(nullptr, &first);
    // With two controls on one tag, the second one added replaces the first in the slot.
    editor->onViewAdded(nullptr, &second);
    EXPECT_EQ(editor->meter(), &second);

    editor->onViewRemoved(nullptr, &first); // not the remembered one
    EXPECT_EQ(editor->meter(), &second);
    // Removing the remembered control leaves the slot empty. The editor does not fall back to the
    // first control with the same tag.
    editor->onViewRemoved(nullptr, &second); // cleared, although first is still there
    EXPECT_EQ(editor->meter(), nullptr);
}

TEST_F(TrackingEditorTest, RemovalComparesPointersNotTags)
{
    CControl meter(CRect(0, 0, 5, 5), nullptr, kMeterTag);
    editor->onViewAdded(nullptr, &meter);
    meter.setTag(12); // the tag no longer matters once remembered
    editor->onViewRemoved(nullptr, &meter);
    EXPECT_EQ(editor->meter(), nullptr);
}

TEST_F(TrackingEditorTest, RemovalWaitsUntilNoNotifyIsInside)
{
    CControl meter(CRect(0, 0, 5, 5), nullptr, kMeterTag);
    editor->onViewAdded(nullptr, &meter);
    std::atomic<bool> removed{false};
    std::thread ui;
    {
        // a notify on another thread, holding the meter
        const Zelk::ViewGate::Pass pass(controller->gate);
        ui = std::thread([&] {
            editor->onViewRemoved(nullptr, &meter);
            removed = true;
        });
        // Waiting until meter() is null shows that the slot is cleared before the removal waits on
        // the gate.
        while (editor->meter())
            std::this_thread::yield();
        // The short sleep gives an unblocked thread time to finish. If removed is still false
        // afterwards, the removal really is waiting on the pass.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(removed);
    }
    // The pass ended at the closing brace, so the thread can now complete, and join returns once
    // removed is set.
    ui.join();
    EXPECT_TRUE(removed);
}

TEST_F(TrackingEditorTest, TheKitStillBindsTrackedControls)
{
    // the base's bookkeeping runs too: the frame's views come and go cleanly
    ASSERT_EQ(editor->openOffscreen(), Steinberg::kResultOk);
    // A control added to the live frame after opening is picked up through the kit's own
    // view-added path.
    auto* probe = new Probe(kMeterTag, events);
    ASSERT_TRUE(frame()->addView(probe));
    EXPECT_EQ(editor->meter(), probe);
    // Removing the probe from the frame clears the slot and destroys the probe, as the log entry
    // shows.
    ASSERT_TRUE(frame()->removeView(probe));
    EXPECT_EQ(editor->meter(), nullptr);
    EXPECT_EQ(events.log, (std::vector<std::string>{"probe destroyed 304"}));
}

TEST_F(TrackingEditorTest, ReleasedWhileOpenTheControllerLetsGoBeforeViewsDie)
{
    ASSERT_EQ(editor->openOffscreen(), Steinberg::kResultOk);
    ASSERT_TRUE(frame()->addView(new Probe(kMeterTag, events)));
    // Releasing an open editor must call editorDestroyed before the views die. The pointer is
    // nulled so TearDown does not release it again.
    editor->release();
    editor = nullptr;
    ASSERT_GE(events.log.size(), 2u);
    EXPECT_EQ(events.log[0], "editorDestroyed");
    EXPECT_EQ(events.log[1], "probe destroyed 304");
}

} // namespace
