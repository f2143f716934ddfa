// Each plug-in's editor in a window of a host of our own on a display of its
// own: drawn as offscreen, edited with the pointer, animated by audio, opened
// and closed many times.
#include "editoronscreen.h"

#include <gtest/gtest.h>

using namespace zelk::test;
using zelk::test::HostedEditor;

TEST_P(EditorOnScreen, ShowsTheOffscreenPictureInAChildWindowOfTheTemplateSize)
{
    const EditorCase& c = GetParam();
    // The reference picture comes from the same controller before any window exists, so the window
    // must show exactly what the offscreen renderer draws for the untouched parameters.
    const auto snapshot = zelk::test::offscreenPixels(plugin->controller());
    const uint32_t parent = topLevel();
    HostedEditor editor(plugin->controller(), loop);
    ASSERT_EQ(editor.attach(parent), kResultOk);
    // Attaching registers one event handler and one timer with the host's run loop; the
    // open-and-close test later requires both counts to fall back to zero.
    EXPECT_EQ(loop.eventHandlers(), 1u);
    EXPECT_EQ(loop.timers(), 1u);

    // The editor makes its own child inside the host's top-level, and that child has the template
    // size from kEditors, not the 40-pixel-larger size that topLevel() gives the parent.
    const uint32_t child = childOf(parent);
    ASSERT_NE(child, 0u);
    zelk::test::XClient::Geometry g;
    ASSERT_TRUE(client->geometry(child, g));
    EXPECT_EQ(g.width, c.width);
    EXPECT_EQ(g.height, c.height);
    EXPECT_TRUE(g.mapped);

    // Polling for up to 3 s allows for a slow first paint; if the pixels never match, the count of
    // differing pixels below reports by how much.
    const auto shown = pixelsOnceEqual(child, snapshot);
    EXPECT_EQ(zelk::test::differingPixels(shown, snapshot), 0) << "pixels unlike the offscreen snapshot";

    EXPECT_EQ(editor.close(), kResultOk);
    // The pause lets the server carry out the destroy before the parent's children are listed.
    loop.runFor(20ms);
    EXPECT_TRUE(client->children(parent).empty()) << "the window went with the editor";
    client->destroyWindow(parent);
}

TEST_P(EditorOnScreen, DraggingAKnobEditsItsParameterThroughTheHost)
{
    const EditorCase& c = GetParam();
    const uint32_t parent = topLevel();
    HostedEditor editor(plugin->controller(), loop);
    ASSERT_EQ(editor.attach(parent), kResultOk);
    const uint32_t child = childOf(parent);
    const auto before = settledPixels(child, c.width, c.height);
    // The knob's value before the drag is the baseline that every performEdit must rise above.
    const double start = plugin->paramNormalized(c.knobId);

    // Clearing here leaves only the calls made by this drag.
    plugin->handler().clear();
    client->moveTo(child, c.knob.x, c.knob.y);
    loop.runFor(20ms);
    client->press(kLeftButton);
    // Each move is measured from the press point, so the pointer ends 30 px above the knob's
    // centre.
    for (int dy : {10, 20, 30}) {
        loop.runFor(20ms);
        client->moveTo(child, c.knob.x, c.knob.y - dy);
    }
    loop.runFor(20ms);
    client->release(kLeftButton);
    loop.runFor(50ms);

    const auto& calls = plugin->handler().calls;
    // A drag needs at least a begin, one perform and an end.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().kind, Kind::BeginEdit);
    EXPECT_EQ(calls.back().kind, Kind::EndEdit);
    double last = start;
    // The first and last calls are skipped here; every call between them must be a perform with a
    // value strictly above the one before.
    for (size_t i = 1; i + 1 < calls.size(); ++i) {
        EXPECT_EQ(calls[i].kind, Kind::PerformEdit);
        EXPECT_GT(calls[i].value, last) << "dragging up turns the knob up";
        last = calls[i].value;
    }
    for (const auto& call : calls)
        EXPECT_EQ(call.id, c.knobId);
    // The drag scale is 200 px for the full range: 30 px up adds 30 / 200 = 0.15, so a knob
    // starting at 0.5 ends at 0.65.
    EXPECT_NEAR(last, start + 30.0 / 200, 1e-6);
    EXPECT_EQ(plugin->paramNormalized(c.knobId), last);
    // The box runs from 22 px left of and above the centre to 21 px right of and below it, 44 by
    // 44 pixels, and at least one of them must change.
    EXPECT_GT(changedIn(before, settledPixels(child, c.width, c.height),
                        {c.knob.x - 22, c.knob.x + 21, c.knob.y - 22, c.knob.y + 21}),
              0)
        << "the knob is drawn at its new value";

    // wheel notches in a row are one edit that ends after a pause; with
    // Shift a notch is a tenth
    plugin->handler().clear();
    // The press and release of the wheel-up button count as one notch; `calls` is a reference, so
    // it sees the calls made after the clear.
    clickAt(child, c.knob, kWheelUp);
    client->shift(true);
    clickAt(child, c.knob, kWheelUp);
    client->shift(false);
    // No EndEdit yet: the gesture stays open until the pointer has been still for a while.
    ASSERT_EQ(kinds(), (std::vector<Kind>{Kind::BeginEdit, Kind::PerformEdit, Kind::PerformEdit}));
    // A plain notch adds 0.05 and a notch with Shift adds a tenth of that, 0.005.
    EXPECT_NEAR(calls[1].value - last, 0.05, 1e-6);
    EXPECT_NEAR(calls[2].value - calls[1].value, 0.005, 1e-6);
    // The EndEdit comes on its own after the pause, with no further input, and must arrive within
    // 2 s.
    EXPECT_TRUE(loop.runUntil([&] { return kinds().size() == 4; }, 2000ms));
    EXPECT_EQ(kinds().back(), Kind::EndEdit);
}

// The editors with a switch: all but ZelkDrums'.
class SwitchOnScreen : public EditorOnScreen {};

TEST_P(SwitchOnScreen, ClickingASwitchTogglesIt)
{
    const EditorCase& c = GetParam();
    const uint32_t parent = topLevel();
    HostedEditor editor(plugin->controller(), loop);
    ASSERT_EQ(editor.attach(parent), kResultOk);
    const uint32_t child = childOf(parent);
    settledPixels(child, c.width, c.height);

    // The switch is expected to start at 0, so the first click sets it to 1.0 and the second sets
    // it back to 0.0.
    for (double expected : {1.0, 0.0}) {
        plugin->handler().clear();
        clickAt(child, c.toggle);
        // Each click is a whole gesture, begin, perform and end, on the switch's own id.
        ASSERT_EQ(kinds(), (std::vector<Kind>{Kind::BeginEdit, Kind::PerformEdit, Kind::EndEdit}));
        EXPECT_EQ(plugin->handler().calls[1].id, c.toggleId);
        EXPECT_EQ(plugin->handler().calls[1].value, expected);
        EXPECT_EQ(plugin->paramNormalized(c.toggleId), expected);
    }

    // the click gave it the focus: Return, as the host forwards keys, toggles it too
    plugin->handler().clear();
    // The key is sent with no character and the Return virtual code; the focused switch goes from
    // 0 to 1, as checked at the end.
    EXPECT_EQ(editor.view()->onKeyDown(0, kReturnKey, 0), kResultTrue);
    // Only key-down acts on the switch; the key-up is passed back to the host unhandled.
    EXPECT_EQ(editor.view()->onKeyUp(0, kReturnKey, 0), kResultFalse);
    EXPECT_EQ(editor.view()->onKeyDown('a', 0, 0), kResultFalse) << "other keys go back to the host";
    ASSERT_EQ(kinds(), (std::vector<Kind>{Kind::BeginEdit, Kind::PerformEdit, Kind::EndEdit}));
    EXPECT_EQ(plugin->paramNormalized(c.toggleId), 1.0);
}

// The editors with a diagram: ZelkCompress' and Zelk4BandClip's.
class DiagramOnScreen : public EditorOnScreen {};

TEST_P(DiagramOnScreen, AClickChangesTheDiagramsSpeedAsOffscreen)
{
    const EditorCase& c = GetParam();
    // offscreen, on twins of the plug-in: the click (or none), the audio, timer ticks
    auto offscreenAfterAudio = [&](bool click) {
        // Fresh twins give the clicked and unclicked renders the same starting state, untouched by
        // the plug-in on screen.
        auto twin = makePlugin();
        auto twinBlock = twin->makeBlock(kBlock);
        zelk::host::Editor offscreen(twin->controller());
        offscreen.render();
        // When set, the click reaches the diagram before any audio, as it does on screen below.
        if (click)
            offscreen.click(c.diagram.x, c.diagram.y);
        runAudio(*twin, *twinBlock);
        runAudio(*twin, *twinBlock);
        // The diagram only redraws on its timer, so 100 ms of offscreen clock stands in for the
        // host's ticks.
        offscreen.advanceClock(100);
        auto pixels = offscreen.render();
        // Only the low 24 bits of each pixel are kept, so the top byte takes no part in the
        // comparisons.
        for (uint32_t& p : pixels)
            p &= 0xFFFFFFu;
        return pixels;
    };
    const auto clicked = offscreenAfterAudio(true);
    // If the click left no mark on the picture, the on-screen check below would prove nothing.
    ASSERT_NE(clicked, offscreenAfterAudio(false)) << "the click shows in the picture";

    const uint32_t parent = topLevel();
    HostedEditor editor(plugin->controller(), loop);
    ASSERT_EQ(editor.attach(parent), kResultOk);
    const uint32_t child = childOf(parent);
    settledPixels(child, c.width, c.height);
    plugin->handler().clear();
    clickAt(child, c.diagram);
    // The click changes only the diagram, so the host receives no edit calls.
    EXPECT_TRUE(plugin->handler().calls.empty()) << "the diagram edits no parameter";
    runAudio();
    runAudio();
    // The on-screen window, after the same click and the same two blocks, must settle to the
    // offscreen clicked picture.
    EXPECT_EQ(zelk::test::differingPixels(pixelsOnceEqual(child, clicked), clicked), 0);
}

TEST_P(EditorOnScreen, MetersAndDiagramsMoveOnScreenWithinAFewTicksOfTheAudio)
{
    const EditorCase& c = GetParam();
    const uint32_t parent = topLevel();
    HostedEditor editor(plugin->controller(), loop);
    ASSERT_EQ(editor.attach(parent), kResultOk);
    const uint32_t child = childOf(parent);
    const auto before = settledPixels(child, c.width, c.height);
    ASSERT_FALSE(before.empty());

    runAudio();
    runAudio();
    // The timer-call count before the wait, so that only the ticks spent waiting are counted.
    const uint64_t ticks = loop.timerCalls();
    std::vector<uint32_t> after;
    const bool moved = loop.runUntil(
        [&] {
            after = client->pixels(child, c.width, c.height);
            // More than 20 changed pixels inside the live area counts as movement, so a stray
            // pixel or two does not.
            return !after.empty() && changedIn(before, after, c.live) > 20;
        },
        2000ms);
    EXPECT_TRUE(moved) << "nothing moved on screen";
    // the diagrams redraw on their 50 ms timer; the run loop ticks every 16 ms
    EXPECT_LE(loop.timerCalls() - ticks, 12u) << "more than a few ticks";
}

TEST_P(EditorOnScreen, OpensAndClosesFiftyTimesLeavingNothingBehind)
{
    const EditorCase& c = GetParam();
    const uint32_t parent = topLevel();
    for (int i = 0; i < 50; ++i) {
        // The editor is made inside the loop, so each cycle destroys it as well as closing it.
        HostedEditor editor(plugin->controller(), loop);
        ASSERT_EQ(editor.attach(parent), kResultOk) << "cycle " << i;
        // Five milliseconds give the server time to create the child before it is looked up.
        loop.runFor(5ms);
        const uint32_t child = childOf(parent);
        ASSERT_NE(child, 0u);
        zelk::test::XClient::Geometry g;
        ASSERT_TRUE(client->geometry(child, g));
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(editor.close(), kResultOk);
        // Any handler or timer left after close would pile up over the 50 cycles, so the check
        // fails on the first cycle that leaks.
        ASSERT_EQ(loop.eventHandlers() + loop.timers(), 0u) << "cycle " << i;
        client->sync();
        ASSERT_TRUE(client->children(parent).empty()) << "cycle " << i;
    }
}

TEST_P(EditorOnScreen, TwoInstancesShowTheirEditorsAtOnce)
{
    const EditorCase& c = GetParam();
    auto second = makePlugin();
    // Setting the second knob to 0.9 makes its picture differ, which the assert below requires so
    // the two windows can be told apart.
    second->setParamNormalized(c.knobId, 0.9);
    const auto firstSnapshot = zelk::test::offscreenPixels(plugin->controller());
    const auto secondSnapshot = zelk::test::offscreenPixels(second->controller());
    ASSERT_NE(firstSnapshot, secondSnapshot);

    // At x = 660 the second parent starts just past the first, which is at most 600 + 40 = 640
    // wide.
    const uint32_t parentA = topLevel(),
                   parentB = client->createTopLevel(660, 0, c.width, c.height); // beside A
    HostedEditor a(plugin->controller(), loop), b(second->controller(), loop);
    ASSERT_EQ(a.attach(parentA), kResultOk);
    ASSERT_EQ(b.attach(parentB), kResultOk);
    // Each editor registers its own handler and timer.
    EXPECT_EQ(loop.eventHandlers(), 2u);
    EXPECT_EQ(loop.timers(), 2u);
    const uint32_t childA = childOf(parentA), childB = childOf(parentB);
    std::vector<uint32_t> shownA, shownB;
    loop.runUntil(
        [&] {
            shownA = client->pixels(childA, c.width, c.height);
            shownB = client->pixels(childB, c.width, c.height);
            return shownA == firstSnapshot && shownB == secondSnapshot;
        },
        3000ms);
    EXPECT_EQ(zelk::test::differingPixels(shownA, firstSnapshot), 0);
    EXPECT_EQ(zelk::test::differingPixels(shownB, secondSnapshot), 0);

    // closing one leaves the other running
    EXPECT_EQ(a.close(), kResultOk);
    // Closing A removes only its own handler.
    EXPECT_EQ(loop.eventHandlers(), 1u);
    // The change must repaint B, which shows that B's registrations are still running.
    second->setParamNormalized(c.knobId, 0.1);
    EXPECT_TRUE(
        loop.runUntil([&] { return client->pixels(childB, c.width, c.height) != secondSnapshot; }, 3000ms));
    EXPECT_EQ(b.close(), kResultOk);
}

INSTANTIATE_TEST_SUITE_P(Plugins, EditorOnScreen, ::testing::ValuesIn(kEditors), bundleName);
// The first two entries, Zelk4BandClip and ZelkCompress, are the ones with a diagram point.
INSTANTIATE_TEST_SUITE_P(Diagrams, DiagramOnScreen, ::testing::ValuesIn(kEditors, kEditors + 2), bundleName);
// The first three entries are the effects, each with a switch.
INSTANTIATE_TEST_SUITE_P(Effects, SwitchOnScreen, ::testing::ValuesIn(kEditors, kEditors + 3), bundleName);
