// Edits as rough hands make them: buttons pressed and released in any order,
// the focus taken away, the editor closed mid-edit, the wheel turned, keys
// through the X focus, two views of one controller.
#include "editoronscreen.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

using namespace zelk::test;

namespace {

// X pointer button numbers, alongside kLeftButton and kWheelUp.
constexpr int kMiddleButton = 2, kRightButton = 3;
constexpr uint32_t kReturnKeysym = 0xFF0D, kLetterAKeysym = 0x61;

// focusAway gives the X focus to the parent; close destroys the editor in the middle of the
// sequence.
enum class Act { press, release, focusAway, close };

// button is used only for press and release and is 0 for the other acts.
struct Step {
    Act act;
    int button;
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

// Each sequence is one order of presses, releases, focus loss and closing, and its name appears in
// failure messages.
const Sequence kSequences[] = {
    {"left, right, right up, left up",
     {{Act::press, kLeftButton},
      {Act::press, kRightButton},
      {Act::release, kRightButton},
      {Act::release, kLeftButton}}},
    {"left, middle, middle up, left up",
     {{Act::press, kLeftButton},
      {Act::press, kMiddleButton},
      {Act::release, kMiddleButton},
      {Act::release, kLeftButton}}},
    {"left, right, left up, right up",
     {{Act::press, kLeftButton},
      {Act::press, kRightButton},
      {Act::release, kLeftButton},
      {Act::release, kRightButton}}},
    {"left twice, one release",
     {{Act::press, kLeftButton}, {Act::press, kLeftButton}, {Act::release, kLeftButton}}},
    {"right, left, left up, right up",
     {{Act::press, kRightButton},
      {Act::press, kLeftButton},
      {Act::release, kLeftButton},
      {Act::release, kRightButton}}},
    {"left, the focus goes", {{Act::press, kLeftButton}, {Act::focusAway, 0}}},
    {"left, closed", {{Act::press, kLeftButton}, {Act::close, 0}}},
    {"left twice, right, closed",
     {{Act::press, kLeftButton}, {Act::press, kLeftButton}, {Act::press, kRightButton}, {Act::close, 0}}},
};

class EditsOnScreen : public EditorOnScreen {
protected:
    // Begins and ends as the host saw them: never more ends than begins.
    void expectEveryBeginEnded(const char* name)
    {
        // open counts the begins not yet ended and begun counts all the begins.
        int open = 0, begun = 0;
        for (const auto& call : plugin->handler().calls) {
            if (call.kind == Kind::BeginEdit)
                ++open, ++begun;
            if (call.kind == Kind::EndEdit)
                --open;
            // ASSERT stops at the first end without its begin, so later calls cannot hide it.
            ASSERT_GE(open, 0) << name << ": an end without its begin";
        }
        // A sequence that began no edit would pass the balance check without testing anything.
        EXPECT_GT(begun, 0) << name;
        EXPECT_EQ(open, 0) << name << ": a begun edit was never ended";
    }
};

} // namespace

TEST_P(EditsOnScreen, ButtonsInAnyOrderEndEveryEditTheyBegin)
{
    const EditorCase& c = GetParam();
    const uint32_t parent = topLevel();
    // Each sequence gets a new editor in the same parent.
    for (const Sequence& sequence : kSequences) {
        // Held in a unique_ptr so that Act::close can destroy it in the middle of the sequence.
        auto editor = std::make_unique<HostedEditor>(plugin->controller(), loop);
        ASSERT_EQ(editor->attach(parent), kResultOk);
        const uint32_t child = childOf(parent);
        settledPixels(child, c.width, c.height);
        // The editor never takes the focus itself, so the test gives it, as a host would.
        client->setFocus(child); // as an XEmbed host hands it over
        client->moveTo(child, c.knob.x, c.knob.y);
        loop.runFor(20ms);
        // Clearing after the pointer is placed leaves only the calls made by the steps.
        plugin->handler().clear();

        // The buttons still down when the sequence ends; a set, so a double press is released
        // once.
        std::set<int> held;
        int dy = 0;
        for (const Step& step : sequence.steps) {
            switch (step.act) {
            case Act::press:
                client->press(step.button);
                held.insert(step.button);
                break;
            case Act::release:
                client->release(step.button);
                held.erase(step.button);
                break;
            case Act::focusAway: client->setFocus(parent); break;
            case Act::close: editor.reset(); break;
            }
            loop.runFor(20ms);
            // The offset grows by 3 px a step, so four steps move the pointer to 3, 6, 9 and 12 px
            // above the knob; once the editor is gone it is not moved.
            if (editor) // a little drag between the steps
                client->moveTo(child, c.knob.x, c.knob.y - (dy += 3));
            loop.runFor(20ms);
        }
        // The first check covers the sequence as it ended, with buttons possibly still held.
        expectEveryBeginEnded(sequence.name);
        for (int button : held)
            client->release(button);
        // Releasing the held buttons and then closing must not add an end without its begin, which
        // the second check confirms.
        editor.reset();
        loop.runFor(20ms);
        expectEveryBeginEnded(sequence.name);
    }
}

TEST_P(EditsOnScreen, AWheelEditEndsWhenThePointerLeavesOrTheEditorCloses)
{
    const EditorCase& c = GetParam();
    const uint32_t parent = topLevel();
    auto editor = std::make_unique<HostedEditor>(plugin->controller(), loop);
    ASSERT_EQ(editor->attach(parent), kResultOk);
    const uint32_t child = childOf(parent);
    settledPixels(child, c.width, c.height);

    plugin->handler().clear();
    // clickAt spends about 90 ms per notch, short enough that the three notches stay one gesture.
    for (int notch = 0; notch < 3; ++notch)
        clickAt(child, c.knob, kWheelUp);
    ASSERT_EQ(kinds(),
              (std::vector<Kind>{Kind::BeginEdit, Kind::PerformEdit, Kind::PerformEdit, Kind::PerformEdit}))
        << "three notches, one gesture";
    // Moving to (2, 2), away from the knob, must end the wheel gesture at once rather than after
    // the pause.
    client->moveTo(child, 2, 2);
    loop.runFor(50ms);
    EXPECT_EQ(kinds().size(), 5u);
    EXPECT_EQ(kinds().back(), Kind::EndEdit) << "the pointer left the knob";

    plugin->handler().clear();
    clickAt(child, c.knob, kWheelUp);
    // Destroying the editor must end the open edit there and then: the calls are checked without
    // running the loop.
    editor.reset();
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::BeginEdit, Kind::PerformEdit, Kind::EndEdit}))
        << "closed while the wheel turned";
}

TEST_P(EditsOnScreen, TwoViewsOfOneControllerBothFollowTheAudioUntilEachCloses)
{
    const EditorCase& c = GetParam();
    const uint32_t parentA = topLevel(), parentB = client->createTopLevel(660, 0, c.width, c.height);
    auto a = std::make_unique<HostedEditor>(plugin->controller(), loop);
    // b lives on the stack while a is in a unique_ptr so it can be closed first.
    HostedEditor b(plugin->controller(), loop);
    ASSERT_EQ(a->attach(parentA), kResultOk);
    ASSERT_EQ(b.attach(parentB), kResultOk);
    const uint32_t childA = childOf(parentA), childB = childOf(parentB);
    const auto beforeA = settledPixels(childA, c.width, c.height);
    const auto beforeB = settledPixels(childB, c.width, c.height);

    // True once more than 20 pixels of the live area differ from `before`, tried for up to 2 s.
    auto moves = [&](uint32_t child, const std::vector<uint32_t>& before) {
        return loop.runUntil(
            [&] {
                const auto now = client->pixels(child, c.width, c.height);
                return !now.empty() && changedIn(before, now, c.live) > 20;
            },
            2000ms);
    };
    runAudio();
    runAudio();
    EXPECT_TRUE(moves(childA, beforeA)) << "the first view follows while the second is open";
    EXPECT_TRUE(moves(childB, beforeB));

    a.reset();
    // A new baseline for B, taken after the full-level audio has settled.
    const auto settledB = settledPixels(childB, c.width, c.height);
    // A quieter block: level 0.2 scales the sine to 0.9 × 0.2 = 0.18, or the note velocity to 0.2.
    runAudio(0.2f);
    runAudio(0.2f);
    EXPECT_TRUE(moves(childB, settledB)) << "the second view follows after the first closed";
}

// The editors with a switch: all but ZelkDrums'.
class KeysOnScreen : public EditsOnScreen {
protected:
    // The click flips the switch and gives it the editor's focus; clearing afterwards leaves only
    // the calls that keys make.
    uint32_t openWithTheSwitchClicked(HostedEditor& editor, uint32_t parent)
    {
        EXPECT_EQ(editor.attach(parent), kResultOk);
        const uint32_t child = childOf(parent);
        settledPixels(child, GetParam().width, GetParam().height);
        clickAt(child, GetParam().toggle); // the switch takes the editor's focus
        plugin->handler().clear();
        return child;
    }
};

TEST_P(KeysOnScreen, KeyCodesTheKitDoesNotKnowAreNotHandled)
{
    const EditorCase& c = GetParam();
    HostedEditor editor(plugin->controller(), loop);
    openWithTheSwitchClicked(editor, topLevel());
    // Read after the click has already flipped the switch.
    const double value = plugin->paramNormalized(c.toggleId);
    // 260, 772 and -252 are Return in their low 8 bits
    for (int16 code : {int16(260), int16(772), int16(-252), int16(-1), int16(15), int16(255), int16(256),
                       int16(SHRT_MIN), int16(SHRT_MAX)}) {
        // Only the exact Return code is taken: no masking of its low bits, and negative or
        // out-of-range codes are refused, down and up alike.
        EXPECT_EQ(editor.view()->onKeyDown(0, code, 0), kResultFalse) << code;
        EXPECT_EQ(editor.view()->onKeyUp(0, code, 0), kResultFalse) << code;
    }
    EXPECT_TRUE(plugin->handler().calls.empty());
    EXPECT_EQ(plugin->paramNormalized(c.toggleId), value);
    EXPECT_EQ(editor.view()->onKeyDown(0, kReturnKey, 0), kResultTrue) << "Return itself still toggles";
    // The switch has flipped, so it no longer holds its old value.
    EXPECT_NE(plugin->paramNormalized(c.toggleId), value);
}

TEST_P(KeysOnScreen, KeysReachTheFocusedSwitchThroughTheXFocusTheHostGives)
{
    const EditorCase& c = GetParam();
    const uint32_t parent = topLevel();
    HostedEditor editor(plugin->controller(), loop);
    const uint32_t child = openWithTheSwitchClicked(editor, parent);
    const double value = plugin->paramNormalized(c.toggleId);
    // The click gave the switch the editor's own focus but not the X focus; the host must hand
    // that over.
    EXPECT_NE(client->focus(), child) << "the editor never takes the focus itself";

    client->setFocus(child);
    // These keys go through the X server, unlike the direct view calls of the other test.
    ASSERT_TRUE(client->key(kReturnKeysym, true));
    ASSERT_TRUE(client->key(kReturnKeysym, false));
    // The events come in through the run loop, so the test waits for the three calls.
    EXPECT_TRUE(loop.runUntil([&] { return kinds().size() == 3; }, 2000ms));
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::BeginEdit, Kind::PerformEdit, Kind::EndEdit}));
    // The switch holds 0 or 1, so toggling gives 1.0 − value.
    EXPECT_EQ(plugin->paramNormalized(c.toggleId), 1.0 - value);

    plugin->handler().clear();
    ASSERT_TRUE(client->key(kLetterAKeysym, true));
    ASSERT_TRUE(client->key(kLetterAKeysym, false));
    // Time for the key events to be delivered before checking that nothing happened.
    loop.runFor(50ms);
    EXPECT_TRUE(plugin->handler().calls.empty()) << "other keys change nothing";
    // The focus goes back to the parent before the editor is destroyed.
    client->setFocus(parent);
}

INSTANTIATE_TEST_SUITE_P(Plugins, EditsOnScreen, ::testing::ValuesIn(kEditors), bundleName);
// Only the first three entries, the effects, have a switch.
INSTANTIATE_TEST_SUITE_P(Effects, KeysOnScreen, ::testing::ValuesIn(kEditors, kEditors + 3), bundleName);
