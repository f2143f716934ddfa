/*
 * Checks CoreRecover on a stereo engine whose four limits are all 0.8 with a half knee. After
 * finite blocks it returns 0, and the following output equals that of an engine that never calls
 * it. After a block holding a NaN or an infinity it returns 8, and the next block is finite on
 * both channels. A null record gives kCoreNoRecord. Block feeds one signal to both channels and
 * returns the left then the right output.
 */
#include "Zelk4BandClip/source/corerecover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct Engine {
    CORE c{};
    Engine()
    {
        // maxBlock 256 matches the 256-sample blocks the tests feed.
        EXPECT_EQ(CoreCreate(&c, 256, 2, 44100), kCoreOk);
        CoreParameter(&c, 0, 0, 1.0f, 0.8f, 0.8f, 0.8f, 0.8f, 0.5f, 0);
    }
    ~Engine() { CoreDestroy(&c); }

    // The same signal on both channels, the right one interleaved second.
    std::vector<float> Block(const std::vector<float>& in)
    {
        std::vector<float> left(in.size()), right(in.size());
        float* outs[] = {left.data(), right.data()};
        const float* ins[] = {in.data(), in.data()};
        EXPECT_EQ(CoreProcess(&c, outs, ins, static_cast<long>(in.size()), 2), kCoreOk);
        left.insert(left.end(), right.begin(), right.end());
        return left;
    }
};

std::vector<float> Sine(size_t n, size_t start)
{
    std::vector<float> x(n);
    for (size_t i = 0; i < n; ++i)
        x[i] = 0.7f * static_cast<float>(std::sin(0.05 * static_cast<double>(start + i)));
    return x;
}

TEST(ClipRecover, FiniteBlocksAreLeftAlone)
{
    Engine recovered, plain;
    for (size_t k = 0; k < 8; ++k) {
        const auto a = recovered.Block(Sine(256, 256 * k));
        EXPECT_EQ(CoreRecover(&recovered.c), 0);
        // Output equal to the plain engine's shows the call changed no state.
        EXPECT_EQ(a, plain.Block(Sine(256, 256 * k)));
    }
}

TEST(ClipRecover, ABrokenSampleIsGoneOneBlockLater)
{
    for (float broken : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Engine e;
        // Sample 17 breaks a block that is otherwise the usual sine.
        auto bad = Sine(256, 0);
        bad[17] = broken;
        e.Block(bad);
        EXPECT_EQ(CoreRecover(&e.c), 8) << broken;
        for (float y : e.Block(Sine(256, 256)))
            ASSERT_TRUE(std::isfinite(y)) << broken;
    }
}

TEST(ClipRecover, NullRecord)
{
    EXPECT_EQ(CoreRecover(nullptr), kCoreNoRecord);
}

} // namespace
