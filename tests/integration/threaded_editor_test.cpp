// Many hosts pass the processor's messages to the controller on the audio
// thread. Here one thread processes (and so notifies the controller) while
// another works the open editor as a user-interface thread does: ticks,
// draws, switches the display, asks for parameter texts and passes on the
// processor's meter and diagram values, which reach the same views as notify. Run under
// ThreadSanitizer, any field the two share without synchronisation shows up.
// The host may also close the editor while notify runs: no view may die
// under it (a use after free under AddressSanitizer, a race under
// ThreadSanitizer).
#include "blocksignals.h"
#include "bundles.h"
#include "imagemessage.h"

#include "host/editor.h"
#include "host/plugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Steinberg;

namespace {

struct ThreadedCase {
    const char* bundle;
    std::vector<Vst::ParamID> shownParameters; // texts the diagram follows
    std::vector<Vst::ParamID> viewFeeds;       // ids a host passes on as output changes
};

void PrintTo(const ThreadedCase& c, std::ostream* os)
{
    *os << c.bundle;
}

constexpr Vst::ParamID kDisplayId = 400; // both effects: history or curve/meters
constexpr int kBlocks = 100;
constexpr int kFrames = 40;
constexpr int kEditorCycles = 40;
constexpr int kNotifiesWhileOpen = 3;

// The engine image the processor sends after one block of a sine.
std::vector<uint8_t> engineImage(zelk::host::Plugin& plugin)
{
    std::vector<uint8_t> image;
    zelk::test::recordLastImage(plugin, image);
    auto block = plugin.makeBlock(256);
    zelk::test::fillSine(*block, 256, 0.9f, 150.0f, 44100.0);
    (void)plugin.process(*block);
    plugin.messages().observer = nullptr;
    return image;
}

class ThreadedEditor : public ::testing::TestWithParam<ThreadedCase> {};

TEST_P(ThreadedEditor, NotifyOnTheAudioThreadWhileTheEditorDraws)
{
    zelk::host::Plugin plugin(zelk::test::loadBundle(GetParam().bundle));
    plugin.setup(44100, 256);
    plugin.activate();
    auto block = plugin.makeBlock(256);
    zelk::host::Editor editor(plugin.controller());

    // Both threads keep going until each has done its share.
    std::atomic<bool> drawn{false};
    std::thread audio([&] {
        for (int i = 0; i < kBlocks || !drawn; ++i) {
            zelk::test::fillSine(*block, 256, 0.2f + 0.002f * static_cast<float>(i % 300), 150.0f, 44100.0);
            EXPECT_EQ(plugin.process(*block), kResultOk);
        }
    });

    for (int frames = 0; frames < kFrames; ++frames) {
        plugin.setParamNormalized(kDisplayId, (frames / 4) % 2);
        for (Vst::ParamID id : GetParam().shownParameters) {
            std::string text;
            plugin.paramString(id, 0.1 * (frames % 10), text);
        }
        for (Vst::ParamID id : GetParam().viewFeeds)
            plugin.setParamNormalized(id, 0.1 * (frames % 10));
        editor.advanceClock(50);
        (void)editor.render();
    }
    drawn = true;
    audio.join();
    editor.close();
}

TEST_P(ThreadedEditor, EditorOpensAndClosesWhileNotifyFeedsTheViews)
{
    zelk::host::Plugin plugin(zelk::test::loadBundle(GetParam().bundle));
    plugin.setup(44100, 256);
    plugin.activate();
    const std::vector<uint8_t> image = engineImage(plugin);
    ASSERT_FALSE(image.empty());
    Vst::IMessage* message =
        zelk::test::makeImageMessage(plugin, image.data(), static_cast<uint32>(image.size()));
    ASSERT_NE(message, nullptr);
    FUnknownPtr<Vst::IConnectionPoint> connection(plugin.controller());
    ASSERT_TRUE(connection);

    // The audio thread delivers images back to back until the editor is done.
    std::atomic<bool> done{false};
    std::atomic<int> delivered{0};
    std::atomic<int> refused{0};
    std::thread audio([&] {
        while (!done) {
            if (connection->notify(message) != kResultOk)
                ++refused;
            ++delivered;
        }
    });

    // Each cycle opens the editor, lets a few images reach its views, and
    // closes it: the frame first, then the editor itself.
    for (int cycle = 0; cycle < kEditorCycles; ++cycle) {
        zelk::host::Editor editor(plugin.controller());
        const int start = delivered;
        while (delivered < start + kNotifiesWhileOpen)
            std::this_thread::yield();
        editor.close();
    }
    done = true;
    audio.join();
    message->release();
    EXPECT_EQ(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, ThreadedEditor,
    ::testing::Values(ThreadedCase{"Zelk4BandClip", {102, 103, 104, 105, 106}, {302, 303, 304, 305}},
                      ThreadedCase{"ZelkCompress", {101, 102, 103}, {301, 302, 303, 304, 305, 306}}),
    [](const auto& info) { return std::string(info.param.bundle); });

} // namespace
