#pragma once

// The on-screen editors of the four plug-ins: where their knobs, switches
// and moving parts are, and a fixture that runs one of them in a window.

#include "onscreenhost.h"

#include "tests/integration/blocksignals.h"

#include "host/componenthandler.h"
#include "host/editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace zelk::test {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace std::chrono_literals;
using zelk::host::ComponentHandler;
using zelk::host::Plugin;

inline constexpr int32 kBlock = 1024;
inline constexpr int kLeftButton = 1, kWheelUp = 4;
inline constexpr int16 kReturnKey = 4; // the virtual key code hosts pass for Return

struct Point {
    int x, y;
};

// A rectangle of the editor, edges included.
struct Area {
    int left, right, top, bottom;
};

struct EditorCase {
    const char* bundle;
    int width, height;
    Point knob; // a knob's centre
    ParamID knobId;
    Point toggle; // a switch's centre, where there is one
    ParamID toggleId;
    Area live; // meters or diagram that follow the audio
    bool instrument;
    Point diagram; // inside the diagram, where there is one
};

inline const EditorCase kEditors[] = {
    {"Zelk4BandClip", 520, 250, {232, 187}, 101, {469, 20}, 100, {43, 141, 90, 188}, false, {92, 139}},
    {"ZelkCompress", 600, 260, {241, 95}, 101, {421, 166}, 106, {48, 533, 78, 227}, false, {97, 143}},
    {"ZelkBass", 600, 200, {212, 120}, 103, {551, 20}, 100, {530, 569, 74, 183}, false, {-1, -1}},
    {"ZelkDrums", 590, 262, {221, 95}, 102, {-1, -1}, 0, {534, 561, 78, 227}, true, {-1, -1}},
};

inline void PrintTo(const EditorCase& c, std::ostream* os)
{
    *os << c.bundle;
}

using Kind = ComponentHandler::Kind;

class EditorOnScreen : public zelk::test::OnScreenTest, public ::testing::WithParamInterface<EditorCase> {
protected:
    void SetUp() override
    {
        OnScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        plugin = makePlugin();
        block = plugin->makeBlock(kBlock);
    }

    void TearDown() override
    {
        block.reset();
        plugin.reset();
        OnScreenTest::TearDown();
    }

    std::unique_ptr<Plugin> makePlugin() const
    {
        auto p = std::make_unique<Plugin>(zelk::test::loadBundle(GetParam().bundle));
        p->setup(44100, kBlock);
        p->activate();
        return p;
    }

    uint32_t topLevel()
    {
        return client->createTopLevel(0, 0, GetParam().width + 40, GetParam().height + 40);
    }

    // One block of audio that moves the meters, passed on as a host passes
    // it: a sine of 0.9 or a note of velocity 1, both scaled by level.
    void runAudio(float level = 1.0f) { runAudio(*plugin, *block, level); }
    void runAudio(Plugin& p, zelk::host::ProcessBlock& b, float level = 1.0f)
    {
        if (GetParam().instrument) {
            b.events.clear();
            b.events.addNoteOn(0, 36, level);
            b.setNumSamples(256);
        } else {
            zelk::test::fillSine(b, kBlock, 0.9f * level, 200.0f, 44100.0, 0.0);
        }
        ASSERT_EQ(p.process(b), kResultOk);
        for (ParamID id : b.outputChanges.ids())
            p.setParamNormalized(id, *b.outputChanges.lastValue(id));
    }

    // The window's pixels once they equal `expected`, or as they are after 3 s.
    std::vector<uint32_t> pixelsOnceEqual(uint32_t window, const std::vector<uint32_t>& expected)
    {
        std::vector<uint32_t> shown;
        loop.runUntil(
            [&] {
                shown = client->pixels(window, GetParam().width, GetParam().height);
                return shown == expected;
            },
            3000ms);
        return shown;
    }

    void clickAt(uint32_t window, Point p, int button = kLeftButton)
    {
        client->moveTo(window, p.x, p.y);
        loop.runFor(20ms);
        client->press(button);
        loop.runFor(20ms);
        client->release(button);
        loop.runFor(50ms);
    }

    std::vector<Kind> kinds() const
    {
        std::vector<Kind> out;
        for (const auto& call : plugin->handler().calls)
            out.push_back(call.kind);
        return out;
    }

    int changedIn(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, Area area) const
    {
        int n = 0;
        for (int y = area.top; y <= area.bottom; ++y)
            for (int x = area.left; x <= area.right; ++x) {
                const size_t i = static_cast<size_t>(y) * GetParam().width + x;
                n += a[i] != b[i];
            }
        return n;
    }

    std::unique_ptr<Plugin> plugin;
    std::unique_ptr<zelk::host::ProcessBlock> block;
};

inline std::string bundleName(const ::testing::TestParamInfo<EditorCase>& info)
{
    return info.param.bundle;
}

} // namespace zelk::test
