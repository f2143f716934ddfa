// A host that attaches badly, loses its window or its X server, closes the
// editor from inside its own calls, hands over odd rectangles, or another
// client that spoofs events: the editor refuses or closes cleanly and leaves
// no handler behind.
#include "onscreenhost.h"

#include "host/ownedunknown.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

using namespace Steinberg;
using namespace std::chrono_literals;
using zelk::host::Plugin;
using zelk::test::HostedEditor;

namespace {

constexpr const char* kBundle = "ZelkBass";
// The size of the ZelkBass editor, the same as its entry in kEditors.
constexpr int kWidth = 600, kHeight = 200;

// A frame as a host without a run loop offers it.
struct FrameWithoutRunLoop : IPlugFrame {
    tresult PLUGIN_API resizeView(IPlugView*, ViewRect*) override { return kResultFalse; }
    ZELK_HOST_OWNED_UNKNOWN(Steinberg::IPlugFrame)
};

// Unlike EditorOnScreen, the plug-in is neither set up nor activated, and the parent has exactly
// the editor's size.
class HostileHost : public zelk::test::OnScreenTest {
protected:
    void SetUp() override
    {
        OnScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        plugin = std::make_unique<Plugin>(zelk::test::loadBundle(kBundle));
        parent = client->createTopLevel(0, 0, kWidth, kHeight);
    }
    void TearDown() override
    {
        plugin.reset();
        OnScreenTest::TearDown();
    }

    // sync makes the server finish any destroy before the parent's children are listed.
    void expectNothingLeft()
    {
        EXPECT_EQ(loop.eventHandlers(), 0u);
        EXPECT_EQ(loop.timers(), 0u);
        client->sync();
        EXPECT_TRUE(client->children(parent).empty());
    }

    // A left click at a point of the editor's window.
    void clickAt(int x, int y)
    {
        client->moveTo(childOf(parent), x, y);
        loop.runFor(20ms);
        client->press(1);
        loop.runFor(20ms);
        client->release(1);
        loop.runFor(100ms);
    }

    std::unique_ptr<Plugin> plugin;
    uint32_t parent = 0;
};

} // namespace

TEST_F(HostileHost, RefusesMissingOrForeignWindowsAndHostsWithoutARunLoop)
{
    HostedEditor editor(plugin->controller(), loop);
    IPlugView* view = editor.view();
    // The X window id is passed as the pointer value, as the X11 embed platform type expects.
    auto* window = reinterpret_cast<void*>(static_cast<uintptr_t>(parent));
    // removed() without a prior attached() still returns kResultOk.
    EXPECT_EQ(view->removed(), kResultOk) << "removed without attached";

    EXPECT_EQ(view->attached(nullptr, kPlatformTypeX11EmbedWindowID), kResultFalse);
    // Ids of windows that do not exist are refused.
    for (uintptr_t bogus : {uintptr_t(0x1FFFFFFF), uintptr_t(0xFFFFFFFF), uintptr_t(0x1234567890)})
        EXPECT_EQ(view->attached(reinterpret_cast<void*>(bogus), kPlatformTypeX11EmbedWindowID), kResultFalse)
            << bogus;
    // A real window under a platform type other than X11 embedding is refused.
    EXPECT_EQ(view->attached(window, kPlatformTypeHWND), kResultFalse);
    expectNothingLeft();

    FrameWithoutRunLoop plain;
    // A frame with no run loop leaves nowhere to register, so attached() refuses; with no frame at
    // all it also refuses.
    view->setFrame(&plain);
    EXPECT_EQ(view->attached(window, kPlatformTypeX11EmbedWindowID), kResultFalse);
    view->setFrame(nullptr);
    EXPECT_EQ(view->attached(window, kPlatformTypeX11EmbedWindowID), kResultFalse);
    expectNothingLeft();
    EXPECT_EQ(view->removed(), kResultOk);

    // the display named by DISPLAY is gone: no window, nothing registered
    setenv("DISPLAY", ":65000", 1);
    // With the loop as frame, the missing display is the only remaining reason to refuse.
    view->setFrame(&loop);
    EXPECT_EQ(view->attached(window, kPlatformTypeX11EmbedWindowID), kResultFalse);
    expectNothingLeft();
    // DISPLAY is restored before the final attach and before the tests that follow.
    setenv("DISPLAY", server->name().c_str(), 1);

    // and after all that it still opens
    EXPECT_EQ(editor.attach(parent), kResultOk);
    EXPECT_EQ(editor.close(), kResultOk);
    expectNothingLeft();
}

TEST_F(HostileHost, ASecondAttachIsRefusedAndTheFirstWindowStays)
{
    HostedEditor editor(plugin->controller(), loop);
    ASSERT_EQ(editor.attach(parent), kResultOk);
    const uint32_t other = client->createTopLevel(50, 50, kWidth, kHeight);
    // The second attach is refused whether it names another window or the same parent.
    EXPECT_EQ(editor.attach(other), kResultFalse);
    EXPECT_EQ(editor.attach(parent), kResultFalse);
    EXPECT_EQ(loop.eventHandlers(), 1u);
    EXPECT_EQ(client->children(parent).size(), 1u);
    EXPECT_TRUE(client->children(other).empty());
    loop.runFor(50ms);
    EXPECT_EQ(editor.close(), kResultOk);
    EXPECT_EQ(editor.close(), kResultFalse) << "the view is gone";
    expectNothingLeft();
}

TEST_F(HostileHost, TheHostsWindowVanishingBeforeRemovedIsHarmless)
{
    HostedEditor editor(plugin->controller(), loop);
    ASSERT_EQ(editor.attach(parent), kResultOk);
    loop.runFor(50ms);
    // Destroying the parent also destroys the editor's child on the server, while the editor is
    // still attached.
    client->destroyWindow(parent);
    loop.runFor(50ms);
    // the editor keeps drawing into its image while the host catches up
    EXPECT_EQ(plugin->setParamNormalized(101, 0.9), kResultOk);
    loop.runFor(50ms);
    EXPECT_EQ(editor.close(), kResultOk);
    // Closing after the window is gone still removes every registration.
    EXPECT_EQ(loop.eventHandlers() + loop.timers(), 0u);
}

TEST_F(HostileHost, ReleasedWhileOnScreenTheEditorLetsGoOfEverything)
{
    // The view comes straight from the controller, with no HostedEditor to close it.
    IPlugView* view = plugin->controller()->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    // The test's run loop acts as the frame, giving the view a run loop to register with.
    view->setFrame(&loop);
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(parent)),
                             kPlatformTypeX11EmbedWindowID),
              kResultOk);
    loop.runFor(30ms);
    view->release(); // no removed(): the host dropped an open editor
    // Releasing the view alone must remove its handler, its timer and its child window.
    expectNothingLeft();
    // A parameter change after the release must not reach the destroyed view.
    EXPECT_EQ(plugin->setParamNormalized(401, 0.5), kResultOk);
}

TEST_F(HostileHost, TheXServerGoingAwayUnregistersTheEditorFromTheRunLoop)
{
    // a server of this test's own, so the others keep theirs
    zelk::test::Xvfb doomed;
    if (!doomed.running())
        GTEST_SKIP() << doomed.why();
    // The editor opens its connection to the display named by DISPLAY, so it is pointed at the
    // server about to die.
    setenv("DISPLAY", doomed.name().c_str(), 1);
    zelk::test::XClient host(doomed.name());
    ASSERT_TRUE(host.ok());
    const uint32_t window = host.createTopLevel(0, 0, kWidth, kHeight);

    HostedEditor editor(plugin->controller(), loop);
    ASSERT_EQ(editor.attach(window), kResultOk);
    loop.runFor(50ms);
    // Killing the server breaks the editor's connection while it is still attached.
    doomed.kill();
    EXPECT_TRUE(loop.runUntil([&] { return loop.eventHandlers() == 0; }, 2000ms))
        << "a broken connection stays registered";
    // Parameter changes after the connection breaks must still be accepted.
    EXPECT_EQ(plugin->setParamNormalized(101, 0.2), kResultOk);
    loop.runFor(30ms);
    EXPECT_EQ(editor.close(), kResultOk);
    // close() still removes the timer, which outlives the event handler.
    EXPECT_EQ(loop.timers(), 0u);
    // The shared server is restored for the tests that follow.
    setenv("DISPLAY", server->name().c_str(), 1);
}

namespace {

// A host that closes and releases the editor from inside the first edit, as a
// click on the editor's own control arrives.
struct ClosingHandler : Vst::IComponentHandler {
    HostedEditor* editor = nullptr;
    int edits = 0;

    tresult PLUGIN_API beginEdit(Vst::ParamID) override { return edit(); }
    tresult PLUGIN_API performEdit(Vst::ParamID, Vst::ParamValue) override
    {
        if (editor) {
            EXPECT_EQ(editor->close(), kResultOk);
            editor = nullptr;
        }
        return edit();
    }
    tresult PLUGIN_API endEdit(Vst::ParamID) override { return edit(); }
    tresult PLUGIN_API restartComponent(int32) override { return kResultOk; }
    ZELK_HOST_OWNED_UNKNOWN(Steinberg::Vst::IComponentHandler)

private:
    // Every begin, perform and end counts as one edit.
    tresult edit()
    {
        ++edits;
        return kResultOk;
    }
};

} // namespace

TEST_F(HostileHost, ClosingTheEditorFromInsideItsOwnEditIsSafe)
{
    ClosingHandler closer;
    // The closing handler replaces the default one for this test only.
    plugin->controller()->setComponentHandler(&closer);
    {
        HostedEditor editor(plugin->controller(), loop);
        ASSERT_EQ(editor.attach(parent), kResultOk);
        closer.editor = &editor;
        loop.runFor(50ms);
        // The bypass switch sits at the ZelkBass toggle point from kEditors.
        clickAt(551, 20); // the bypass switch
        EXPECT_EQ(closer.editor, nullptr) << "the click reached the host";
        // The close inside the perform does not stop the end that follows it.
        EXPECT_EQ(closer.edits, 3) << "begin, perform and the end after the close";
        expectNothingLeft();
    }
    // Id 100 is the ZelkBass switch; its change from 0 to 1 holds even though the editor closed
    // while making it.
    EXPECT_EQ(plugin->paramNormalized(100), 1.0);
    // The plug-in's own handler goes back in before `closer` goes out of scope.
    plugin->controller()->setComponentHandler(&plugin->handler());
}

namespace {

// A host that closes and releases the editor from inside one of its own
// run-loop calls, before or after carrying it out.
class ClosingRunLoop : public zelk::test::HostRunLoop {
public:
    enum class Call { events, timer };
    Call closeIn = Call::events;
    bool registerFirst = true;
    HostedEditor* editor = nullptr;

    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        return around(Call::events, [&] { return HostRunLoop::registerEventHandler(handler, fd); });
    }
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval ms) override
    {
        return around(Call::timer, [&] { return HostRunLoop::registerTimer(handler, ms); });
    }

private:
    // With registerFirst the real registration runs first and its result is returned; otherwise
    // the editor is closed first and the registration runs afterwards; std::exchange makes sure
    // the close happens only once.
    template <typename F> tresult around(Call call, F&& carryOut)
    {
        if (call != closeIn || !editor)
            return carryOut();
        const tresult result = registerFirst ? carryOut() : kResultOk;
        std::exchange(editor, nullptr)->close();
        return registerFirst ? result : carryOut();
    }
};

} // namespace

TEST_F(HostileHost, ClosedFromInsideARunLoopRegistrationAttachedRefusesAndLeavesNothing)
{
    // The close is tried in all four combinations of which registration and which order.
    for (auto call : {ClosingRunLoop::Call::events, ClosingRunLoop::Call::timer})
        for (bool registerFirst : {true, false}) {
            ClosingRunLoop closing;
            closing.closeIn = call;
            closing.registerFirst = registerFirst;
            HostedEditor editor(plugin->controller(), closing);
            closing.editor = &editor;
            // Closed from inside a registration, attached() must refuse.
            EXPECT_EQ(editor.attach(parent), kResultFalse) << int(call) << registerFirst;
            EXPECT_EQ(closing.editor, nullptr) << "the host closed it";
            // Whatever got registered before or after the close must be gone again.
            EXPECT_EQ(closing.eventHandlers() + closing.timers(), 0u) << int(call) << registerFirst;
            client->sync();
            EXPECT_TRUE(client->children(parent).empty());
        }
    // After the four refusals a new editor on the normal loop still opens.
    HostedEditor editor(plugin->controller(), loop);
    EXPECT_EQ(editor.attach(parent), kResultOk) << "and a new one still opens";
}

TEST_F(HostileHost, RectanglesOfAnySizeAreAnsweredWithoutOverflow)
{
    HostedEditor editor(plugin->controller(), loop);
    IPlugView* view = editor.view();
    struct SizeCase {
        ViewRect rect;
        tresult fits;
    };
    // The editor is a fixed 600 by 200: a rectangle fits only at exactly that size, which its far
    // corners can reach without int32 overflow; INT_MIN to INT_MAX is far too wide, a reversed
    // rectangle has negative size, and one pixel too wide is refused.
    const SizeCase sizes[] = {
        {{0, 0, kWidth, kHeight}, kResultTrue},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, kResultFalse},
        {{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, kResultFalse},
        {{INT_MIN, INT_MIN, INT_MIN + kWidth, INT_MIN + kHeight}, kResultTrue},
        {{INT_MAX - kWidth, INT_MAX - kHeight, INT_MAX, INT_MAX}, kResultTrue},
        {{0, 0, kWidth + 1, kHeight}, kResultFalse},
    };
    for (const SizeCase& s : sizes) {
        ViewRect r = s.rect;
        EXPECT_EQ(view->onSize(&r), s.fits) << r.left << " " << r.top << " " << r.right << " " << r.bottom;
    }

    struct ConstraintCase {
        int32 left, top;
        tresult fits;
    };
    // The editor sets right and bottom to left + 600 and top + 200: a left of INT_MAX − 600 gives
    // a right of exactly INT_MAX, while INT_MAX − 599, or a top of INT_MAX − 10, would overflow
    // and is refused.
    const ConstraintCase places[] = {
        {0, 0, kResultTrue},
        {INT_MIN, INT_MIN, kResultTrue},
        {INT_MAX - kWidth, INT_MAX - kHeight, kResultTrue},
        {INT_MAX - kWidth + 1, 0, kResultFalse},
        {0, INT_MAX - 10, kResultFalse},
        {INT_MAX, INT_MAX, kResultFalse},
    };
    for (const ConstraintCase& p : places) {
        // The starting right and bottom of 17 and 23 show whether a refusal left the rectangle
        // untouched.
        ViewRect r(p.left, p.top, 17, 23);
        EXPECT_EQ(view->checkSizeConstraint(&r), p.fits) << p.left << " " << p.top;
        if (p.fits == kResultTrue) {
            // The subtraction is done in int64 so the check itself cannot overflow at INT_MIN.
            EXPECT_EQ(int64(r.right) - r.left, kWidth);
            EXPECT_EQ(int64(r.bottom) - r.top, kHeight);
        } else {
            EXPECT_EQ(r.right, 17) << "a refused rectangle stays as it was";
            EXPECT_EQ(r.bottom, 23);
        }
    }
}

TEST_F(HostileHost, ASpoofedDestroyNotifyDoesNotStopThePainting)
{
    HostedEditor editor(plugin->controller(), loop);
    ASSERT_EQ(editor.attach(parent), kResultOk);
    const uint32_t child = childOf(parent);
    const auto before = settledPixels(child, kWidth, kHeight);
    ASSERT_FALSE(before.empty());
    // Another client sends a DestroyNotify for the child while it still exists.
    client->sendFakeDestroyNotify(child);
    loop.runFor(50ms);
    // A parameter change after the fake notice must still be painted.
    EXPECT_EQ(plugin->setParamNormalized(103, 0.95), kResultOk);
    EXPECT_TRUE(loop.runUntil(
        [&] {
            const auto now = client->pixels(child, kWidth, kHeight);
            return !now.empty() && now != before;
        },
        2000ms))
        << "the editor stopped painting";
}

namespace {

// A host that closes the editor from inside the first beginEdit, as a click
// that opens something else does, and notes what it gets.
struct ClosingOnBegin : Vst::IComponentHandler {
    HostedEditor* editor = nullptr;
    std::vector<std::string> calls;

    tresult PLUGIN_API beginEdit(Vst::ParamID) override
    {
        calls.push_back("begin");
        if (editor)
            std::exchange(editor, nullptr)->close();
        return kResultOk;
    }
    tresult PLUGIN_API performEdit(Vst::ParamID, Vst::ParamValue) override
    {
        calls.push_back("perform");
        return kResultOk;
    }
    tresult PLUGIN_API endEdit(Vst::ParamID) override
    {
        calls.push_back("end");
        return kResultOk;
    }
    tresult PLUGIN_API restartComponent(int32) override { return kResultOk; }
    ZELK_HOST_OWNED_UNKNOWN(Steinberg::Vst::IComponentHandler)
};

} // namespace

TEST_F(HostileHost, ClosedInsideBeginEditTheEditStillEnds)
{
    struct Target {
        const char* what;
        int x, y;
    };
    // The knob and switch points of ZelkBass from kEditors.
    for (const Target& target : {Target{"knob", 212, 120}, Target{"switch", 551, 20}}) {
        ClosingOnBegin closer;
        plugin->controller()->setComponentHandler(&closer);
        {
            HostedEditor editor(plugin->controller(), loop);
            ASSERT_EQ(editor.attach(parent), kResultOk);
            closer.editor = &editor;
            loop.runFor(50ms);
            clickAt(target.x, target.y);
            EXPECT_EQ(closer.editor, nullptr) << target.what << ": the press reached the host";
            // Closed inside the begin, the editor sends no perform but still ends the edit.
            EXPECT_EQ(closer.calls, (std::vector<std::string>{"begin", "end"})) << target.what;
            expectNothingLeft();
        }
        // The plug-in's own handler is put back before `closer` goes out of scope.
        plugin->controller()->setComponentHandler(&plugin->handler());
    }
}
