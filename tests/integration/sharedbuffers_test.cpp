// Hosts hand plug-ins channels that share memory: several outputs pointed at
// one scratch buffer, outputs that are the inputs (in place), even crossed.
// The output a plug-in leaves must not depend on it.
#include "blocksignals.h"
#include "drums_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using zelk::host::Plugin;
using zelk::host::ProcessBlock;
using zelk::test::busSamples;

namespace {

constexpr int32 kBlock = 512;
constexpr int kBlocks = 4;
constexpr double kRate = 48000;

using Layout = std::function<void(ProcessBlock&)>;

// A groove over every group bus, hits at odd offsets, several blocks long.
void addGroove(ProcessBlock& block, int round)
{
    const int16 pitches[] = {36, 42, 38, 41, 49, 51, 31, 46, 35, 57};
    for (int i = 0; i < 5; ++i)
        block.events.addNoteOn(37 + 97 * i, pitches[(round * 5 + i) % 10], 0.3f + 0.15f * i);
}

// Main of a ZelkDrums groove, rendered with the block's channels laid out by `layout`.
std::vector<float> drumsMain(const Layout& layout)
{
    Plugin plugin(zelk::test::loadBundle(zelk::test::kDrumsBundle));
    plugin.setup(kRate, kBlock);
    plugin.activate();
    auto block = plugin.makeBlock(kBlock);
    layout(*block);
    std::vector<float> main;
    for (int round = 0; round < kBlocks; ++round) {
        addGroove(*block, round);
        block->setNumSamples(kBlock);
        EXPECT_EQ(plugin.process(*block), kResultOk);
        block->events.clear();
        const auto samples = busSamples(*block, 0, kBlock);
        main.insert(main.end(), samples.begin(), samples.end());
    }
    return main;
}

} // namespace

TEST(SharedBuffers, DrumsMainIsTheSameWhateverTheHostShares)
{
    const auto separate = drumsMain([](ProcessBlock&) {});
    float peak = 0;
    for (float s : separate)
        peak = std::fmax(peak, std::fabs(s));
    ASSERT_GT(peak, 1e-3f);

    struct Case {
        const char* name;
        Layout layout;
    };
    const Case cases[] = {
        {"the fourteen group channels on one scratch buffer",
         [](ProcessBlock& b) {
             for (int32 bus = 1; bus < zelk::test::kDrumsBuses; ++bus)
                 for (int32 c = 0; c < 2; ++c)
                     b.shareOutput32(bus, c, 1, 0);
         }},
        {"each group's right channel on its left",
         [](ProcessBlock& b) {
             for (int32 bus = 1; bus < zelk::test::kDrumsBuses; ++bus)
                 b.shareOutput32(bus, 1, bus, 0);
         }},
        {"the kick pair on the main pair",
         [](ProcessBlock& b) {
             b.shareOutput32(1, 0, 0, 0);
             b.shareOutput32(1, 1, 0, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drumsMain(c.layout), separate);
    }
}

namespace {

struct Effect {
    const char* bundle;
    std::vector<std::pair<ParamID, double>> settings; // on top of the defaults
};

// Output of an effect over a few blocks of a stereo sine pair whose channels
// differ, its channels laid out by `layout`; the input is written each block
// (the host's buffers may hold the last block's output).
std::vector<float> effectOutput(const Effect& effect, bool bypassed, const Layout& layout)
{
    Plugin plugin(zelk::test::loadBundle(effect.bundle));
    plugin.setup(kRate, kBlock);
    plugin.activate();
    auto block = plugin.makeBlock(kBlock);
    layout(*block);
    for (const auto& [id, value] : effect.settings)
        block->inputChanges.add(id, value);
    block->inputChanges.add(100, bypassed ? 1.0 : 0.0);
    std::vector<float> out;
    for (int round = 0; round < kBlocks; ++round) {
        zelk::test::fillSine(*block, kBlock, 0.9f, 110.0f + 40.0f * round, kRate, 1.9);
        EXPECT_EQ(plugin.process(*block), kResultOk);
        block->inputChanges.clear();
        for (int32 c = 0; c < 2; ++c)
            out.insert(out.end(), block->output32(0, c), block->output32(0, c) + kBlock);
    }
    return out;
}

} // namespace

TEST(SharedBuffers, EffectsGiveTheSameOutputInPlace)
{
    const Effect effects[] = {
        {"Zelk4BandClip", {{101, 0.8}, {102, 0.2}}},
        {"ZelkBass", {{103, 0.7}, {106, 0.6}}},
        {"ZelkCompress", {{101, 0.9}, {102, 0.3}}},
    };
    struct Case {
        const char* name;
        Layout layout;
    };
    const Case layouts[] = {
        {"in place",
         [](ProcessBlock& b) {
             b.shareInput32(0, 0, 0, 0);
             b.shareInput32(0, 1, 0, 1);
         }},
        {"in place, crossed",
         [](ProcessBlock& b) {
             b.shareInput32(0, 0, 0, 1);
             b.shareInput32(0, 1, 0, 0);
         }},
    };
    for (const Effect& effect : effects)
        for (bool bypassed : {false, true}) {
            SCOPED_TRACE(testing::Message() << effect.bundle << (bypassed ? " bypassed" : ""));
            const auto separate = effectOutput(effect, bypassed, [](ProcessBlock&) {});
            for (const Case& c : layouts) {
                SCOPED_TRACE(c.name);
                EXPECT_EQ(effectOutput(effect, bypassed, c.layout), separate);
            }
        }
}

TEST(SharedBuffers, DrumsRefuseABlockSizeTheyCannotHoldAndStaySilent)
{
    Plugin plugin(zelk::test::loadBundle(zelk::test::kDrumsBundle));
    ASSERT_EQ(plugin.setup(kRate, std::numeric_limits<int32>::max()), kResultOk);
    for (int32 i = 0; i < plugin.component()->getBusCount(kAudio, kOutput); ++i)
        plugin.component()->activateBus(kAudio, kOutput, i, true);
    EXPECT_EQ(plugin.component()->setActive(true), kResultFalse);

    auto block = plugin.makeBlock(kBlock);
    const auto silentAfterHits = [&] {
        for (int32 bus = 0; bus < zelk::test::kDrumsBuses; ++bus)
            for (int32 c = 0; c < 2; ++c)
                std::fill_n(block->output32(bus, c), kBlock, 0.5f); // what the host left there
        block->events.addNoteOn(0, 36, 1.0f);
        block->events.addNoteOn(0, 38, 1.0f);
        block->setNumSamples(kBlock);
        EXPECT_EQ(plugin.process(*block), kResultOk);
        block->events.clear();
        for (int32 bus = 0; bus < zelk::test::kDrumsBuses; ++bus)
            for (float s : busSamples(*block, bus, kBlock))
                if (s != 0.0f)
                    return false;
        return true;
    };
    EXPECT_TRUE(silentAfterHits());
    EXPECT_TRUE(silentAfterHits());

    // nothing was left half set up: a usable size activates and plays
    ASSERT_EQ(plugin.setup(kRate, kBlock), kResultOk);
    plugin.activate();
    EXPECT_FALSE(silentAfterHits());
}
