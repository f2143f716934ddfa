// Every MIDI velocity reaches ZelkDrums' engine whole: a host sends velocity
// m as m/127, the drum sounds at m, and the crash's hard layer starts at 64.
#include "drums_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using zelk::host::Plugin;

namespace {

constexpr int32 kBlock = 2048;
// A hit at frame 0 cuts the one before it: that plays frame 0, then fades over
// frames 1 to 128. After them only the new hit sounds.
constexpr int32 kFaded = 129;

class DrumsVelocity : public ::testing::Test {
protected:
    void SetUp() override
    {
        plugin = std::make_unique<Plugin>(zelk::test::loadBundle(zelk::test::kDrumsBundle));
        ASSERT_EQ(plugin->setup(48000, kBlock), kResultOk);
        plugin->activate();
        block = plugin->makeBlock(kBlock);
    }

    // The bus's left channel after the cut of the hit before, for a hit at frame 0.
    std::vector<float> hit(int16 pitch, int velocity, int bus)
    {
        block->events.addNoteOn(0, pitch, static_cast<float>(velocity) / 127.0f);
        block->setNumSamples(kBlock);
        EXPECT_EQ(plugin->process(*block), kResultOk);
        block->events.clear();
        block->inputChanges.clear();
        const float* left = block->output32(bus, 0);
        return {left + kFaded, left + kBlock};
    }

    std::unique_ptr<Plugin> plugin;
    std::unique_ptr<zelk::host::ProcessBlock> block;
};

float peak(const std::vector<float>& x)
{
    const auto louder = [](float a, float b) { return std::fabs(a) < std::fabs(b); };
    return x.empty() ? 0.0f : std::fabs(*std::max_element(x.begin(), x.end(), louder));
}

// The level goes with the square of the engine's velocity: a drum with one
// recording tells the velocity it was played at.
TEST_F(DrumsVelocity, EveryMidiVelocityReachesTheEngineWhole)
{
    const int16 tom = 45;
    const int bus = 3;
    const float loudest = peak(hit(tom, 127, bus));
    ASSERT_GT(loudest, 0.0f);
    for (int m = 1; m <= 127; ++m) {
        const double heard = 127.0 * std::sqrt(peak(hit(tom, m, bus)) / loudest);
        EXPECT_NEAR(heard, m, 0.01) << m;
    }
}

// The crash's soft and hard layers, each scaled back by its velocity squared.
TEST_F(DrumsVelocity, TheCrashPlaysItsHardLayerFromVelocity64)
{
    const int16 crash = 49;
    const int bus = 4;
    block->inputChanges.add(105, 1.0 / 3); // a variation with two layers
    const auto layer = [&](int velocity) {
        std::vector<float> x = hit(crash, velocity, bus);
        for (float& v : x)
            v /= static_cast<float>(velocity * velocity);
        return x;
    };
    const std::vector<float> soft = layer(1), hard = layer(127);
    const auto same = [](const std::vector<float>& a, const std::vector<float>& b) {
        float diff = 0;
        for (size_t i = 0; i < a.size(); ++i)
            diff = std::max(diff, std::fabs(a[i] - b[i]));
        return diff <= 1e-4f * peak(b);
    };
    ASSERT_FALSE(same(soft, hard));
    EXPECT_TRUE(same(layer(63), soft));
    EXPECT_TRUE(same(layer(64), hard));
    EXPECT_TRUE(same(layer(100), hard));
}

} // namespace
