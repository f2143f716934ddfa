/*
 * Checks the conversions from normalized control values to engine parameters. Inputs are clamped
 * to 0..1, with NaN treated as 0 and infinity as 1. Gain runs 0.5..4 (√2 at the midpoint),
 * threshold 0.0625..1 and slope 1..0.1. Attack and decay come out as milliseconds times the whole
 * kilohertz of the rate.
 */
#include "ZelkCompress/source/coremapping.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(CompressCoreMapping, ProcessorStartValues)
{
    // The threshold of 0.5 lies three quarters up its 0.0625..1 range. The slope 0.3883495 is 1/(1
    // + 9 × 0.175).
    EXPECT_EQ(CoreGainOf(0.335), 1.0034717f);
    EXPECT_EQ(CoreThresholdOf(0.75), 0.5f);
    EXPECT_EQ(CoreSlopeOf(0.175), 0.3883495f);
    // 44100 Hz counts as 44 samples per millisecond, so 0.35 gives 20 ms and 0.705 gives 200 ms.
    EXPECT_EQ(CoreAttackSamplesOf(0.35, 44100), 44 * 20);
    EXPECT_EQ(CoreDecaySamplesOf(0.705, 44100), 44 * 200);
    EXPECT_EQ(CoreSwitchOf(0.0), 0);
}

TEST(CompressCoreMapping, RangeEnds)
{
    struct Case {
        double v;
        float gain, threshold, slope;
    } const cases[] = {
        {0.0, 0.5f, 0.0625f, 1.0f},
        {0.5, 1.4142135f, 0.25f, 0.18181819f},
        {1.0, 4.0f, 1.0f, 0.1f},
        // Out of range and NaN clamp to the ends.
        {-3.0, 0.5f, 0.0625f, 1.0f},
        {7.0, 4.0f, 1.0f, 0.1f},
        {kNaN, 0.5f, 0.0625f, 1.0f},
        {kInf, 4.0f, 1.0f, 0.1f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CoreGainOf(c.v), c.gain) << c.v;
        EXPECT_EQ(CoreThresholdOf(c.v), c.threshold) << c.v;
        EXPECT_EQ(CoreSlopeOf(c.v), c.slope) << c.v;
    }
}

TEST(CompressCoreMapping, Switches)
{
    struct Case {
        double v;
        long expected;
    } const cases[] = {{0.0, 0}, {0.5, 0}, {0.999999, 0}, {1.0, 1}, {2.0, 1}, {-1.0, 0}, {kNaN, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CoreSwitchOf(c.v), c.expected) << c.v;
}

// Attack spans 1 to 55 ms and decay 10 to 280 ms; NaN gives the lower ends. Decay 0.5 at 44100 is
// 145 ms × 44 = 6380.
TEST(CompressCoreMapping, AttackAndReleaseSamples)
{
    struct Case {
        double attack, decay;
        int64_t rate;
        long attackSamples, decaySamples;
    } const cases[] = {
        {0.0, 1.0, 48000, 48, 48 * 280},
        {1.0, 1.0, 96000, 96 * 55, 26880},
        {0.35, 0.5, 44100, 44 * 20, 6380},
        {kNaN, kNaN, 48000, 48, 480},
        {-1.0, 9.0, 48000, 48, 48 * 280},
        // Below 1000 Hz a millisecond is 0 samples; the engine raises that to 1.
        {0.5, 0.5, 999, 0, 0},
        {1.0, 1.0, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max() / 1000 * 55,
         std::numeric_limits<int64_t>::max() / 1000 * 280},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CoreAttackSamplesOf(c.attack, c.rate), c.attackSamples) << c.attack << " at " << c.rate;
        EXPECT_EQ(CoreDecaySamplesOf(c.decay, c.rate), c.decaySamples) << c.decay << " at " << c.rate;
    }
}

// Host rates are truncated toward zero, negatives and NaN give 0, and infinity or huge values
// saturate at the int64 maximum.
TEST(CompressCoreMapping, HostRate)
{
    struct Case {
        double rate;
        int64_t expected;
    } const cases[] = {
        {44100.0, 44100},
        {48000.9, 48000},
        {0.0, 0},
        {-96000.0, 0},
        {kNaN, 0},
        {kInf, std::numeric_limits<int64_t>::max()},
        {1e300, std::numeric_limits<int64_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoreHostRate(c.rate), c.expected) << c.rate;
}

} // namespace
