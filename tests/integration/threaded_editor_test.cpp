// Many hosts pass the processor's messages to the controller on the audio
// thread. Here one thread processes (and so notifies the controller) while
// another works the open editor as a user-interface thread does: ticks,
// draws, switches the display and asks for parameter texts. Run under
// ThreadSanitizer, any field the two share without synchronisation shows up.
#include "blocksignals.h"
#include "bundles.h"

#include "host/editor.h"
#include "host/plugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Steinberg;

namespace {

struct ThreadedCase {
    const char* bundle;
    std::vector<Vst::ParamID> shownParameters; // texts the diagram follows
};

void PrintTo(const ThreadedCase& c, std::ostream* os)
{
    *os << c.bundle;
}

constexpr Vst::ParamID kDisplayId = 400; // both effects: history or curve/meters
constexpr int kBlocks = 100;
constexpr int kFrames = 40;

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
        editor.advanceClock(50);
        (void)editor.render();
    }
    drawn = true;
    audio.join();
    editor.close();
}

INSTANTIATE_TEST_SUITE_P(Effects, ThreadedEditor,
                         ::testing::Values(ThreadedCase{"Zelk4BandClip", {102, 103, 104, 105, 106}},
                                           ThreadedCase{"ZelkCompress", {101, 102, 103}}),
                         [](const auto& info) { return std::string(info.param.bundle); });

} // namespace
