/*
 * Google Test checks for CoreRecover on a CORE engine, run with no cabinet and with both cabinet
 * settings. Finite blocks must pass through unchanged with a report of 0. A block holding a NaN
 * must be reported as 1, and every block after it must be finite. Engine owns one single-channel
 * CORE for the life of a test.
 */
#include "ZelkBass/source/corerecover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ZelkBass/source/modstatus.h"

namespace {

struct Engine {
    CORE c{};
    explicit Engine(float cabinet)
    {
        EXPECT_EQ(CoreCreate(&c, 256, 1, 44100), kBassOk);
        // Only the last argument, the cabinet value, varies between instantiations; the rest are
        // fixed so both engines in a test run alike.
        CoreParameter(&c, 0, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, cabinet);
    }
    ~Engine() { CoreDestroy(&c); }

    std::vector<float> Block(std::vector<float> in)
    {
        std::vector<float> out(in.size());
        float* outs[] = {out.data()};
        const float* ins[] = {in.data()};
        // One input and one output channel, passed as arrays of channel pointers.
        EXPECT_EQ(CoreProcess(&c, outs, ins, static_cast<long>(in.size()), 1), kBassOk);
        return out;
    }
};

std::vector<float> Sine(size_t n, size_t start)
{
    std::vector<float> x(n);
    for (size_t i = 0; i < n; ++i)
        x[i] = 0.5f * static_cast<float>(std::sin(0.02 * static_cast<double>(start + i)));
    return x;
}

class BassRecover : public ::testing::TestWithParam<float> {};

TEST_P(BassRecover, FiniteBlocksAreLeftAlone)
{
    Engine recovered(GetParam()), plain(GetParam());
    for (size_t k = 0; k < 8; ++k) {
        const auto a = recovered.Block(Sine(256, 256 * k));
        // 0 means nothing was found, and the output must equal an engine on which CoreRecover is
        // never called, so recovery on finite state changes nothing.
        EXPECT_EQ(CoreRecover(&recovered.c), 0);
        EXPECT_EQ(a, plain.Block(Sine(256, 256 * k)));
    }
}

TEST_P(BassRecover, ABrokenSampleIsGoneOneBlockLater)
{
    Engine e(GetParam());
    e.Block(Sine(256, 0));
    auto bad = Sine(256, 256);
    bad[100] = std::numeric_limits<float>::quiet_NaN();
    e.Block(bad);
    // 1 reports that the NaN fed at sample 100 was found.
    EXPECT_EQ(CoreRecover(&e.c), 1);
    for (size_t k = 2; k < 40; ++k) // longer than the octave ring
        for (float y : e.Block(Sine(256, 256 * k)))
            ASSERT_TRUE(std::isfinite(y)) << "block " << k;
}

// No cabinet, then both cabinet tables.
INSTANTIATE_TEST_SUITE_P(Cabinets, BassRecover, ::testing::Values(0.0f, 0.5f, 1.0f));

TEST(BassRecover, NullRecord)
{
    EXPECT_EQ(CoreRecover(nullptr), kBassNullRecord);
}

} // namespace
