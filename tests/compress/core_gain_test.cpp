/*
 * Checks the gain law of a fresh engine record through the fixture: the target each knee gives for
 * a level, the first attack and release steps, one factor shared by both channels, a release that
 * overshoots unity and stays, and a meter that holds the block-start factor.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "tests/compress/core_fixture.h"

namespace {

// Written into the target before processing, so a target still equal to it shows that no attack
// stored one.
constexpr float kUntouched = -1.0f;

struct TargetCase {
    long knee;
    float threshold, slope, level;
    bool attacks;
    float target;
};

// One mono frame at the level (peak detector, gain 1) from a fresh record.
TEST(CompressCoreGain, TargetGains)
{
    // Worked values: hard knee, threshold 0.5, slope 0.5, level 1 gives 0.5 * 2^0.5 = 0.70710677.
    // Soft knee, threshold 0.5, slope 0.25, level 0.6 lies between 0.4 and 0.8 and gives (0.4/0.6)
    // * 1.5^0.5 = 0.81649655. A level equal to a bound takes the lower rule, because the
    // comparisons are strict.
    const TargetCase cases[] = {
        // Hard knee: above the threshold only, strictly.
        {0, 0.5f, 0.5f, 1.0f, true, 0.70710677f},
        {0, 0.5f, 0.5f, 0.5f, false, 0.0f},
        {0, 0.5f, 0.5f, 0.4f, false, 0.0f},
        // Soft knee: knee law between 0.8 and 1.6 times the threshold, hard law above.
        {1, 0.5f, 0.25f, 0.6f, true, 0.81649655f},
        {1, 0.5f, 0.25f, 0.4f, false, 0.0f},
        {1, 0.5f, 0.25f, 0.8f, true, 0.70710677f},
        {1, 0.5f, 0.25f, 1.0f, true, 0.59460356f},
        {1, 0.5f, 0.5f, 0.6f, true, 0.99999994f},
    };
    for (const TargetCase& c : cases) {
        Engine e;
        e.core.targetGain = kUntouched;
        e.Set(c.knee, 0, 1.0f, c.threshold, c.slope);
        e.Mono({c.level});
        if (c.attacks) {
            EXPECT_EQ(e.core.targetGain, c.target) << "knee " << c.knee << " level " << c.level;
            EXPECT_GT(e.core.attackStep, 0.0f);
        } else {
            EXPECT_EQ(e.core.targetGain, kUntouched) << "knee " << c.knee << " level " << c.level;
            EXPECT_EQ(e.core.currentGain, 1.0f);
        }
    }
}

TEST(CompressCoreGain, FirstAttackStepThenRelease)
{
    const long attacks[] = {1, 441, 2000};
    for (long attack : attacks) {
        Engine e;
        e.Set(0, 0, 1.0f, 0.5f, 0.5f, attack, 4410);
        e.Mono({1.0f});
        // For attack 441 the step is 0.29289323 / 441, about 6.64e-4. The release step is what is
        // left up to 1 over the 4410-frame decay, and it is added in the same frame.
        const float step = static_cast<float>((1.0 - 0.70710677f) / attack);
        const float lowered = 1.0f - step;
        const float decay = static_cast<float>((1.0 - lowered) / 4410.0);
        EXPECT_EQ(e.core.attackStep, step) << attack;
        EXPECT_NEAR(e.core.attackStep, 0.29289323f / attack, 1e-7f);
        EXPECT_EQ(e.core.decayStep, decay) << attack;
        EXPECT_EQ(e.core.currentGain, lowered + decay) << attack;
    }
}

TEST(CompressCoreGain, GainIsSharedAndSettlesBelowUnity)
{
    Engine e(2);
    e.Set(0, 0, 1.0f, 0.25f, 0.25f, 44, 4410);
    // Left at 1 lies above the 0.25 threshold and drives the detector; right is a tenth of it, so
    // each right sample times 10 must equal the left.
    std::vector<float> l(4096, 1.0f), r(4096, 0.1f);
    e.Stereo(l, r);
    // Both channels carry the same gain factor once the delay has passed.
    for (size_t i = 3000; i < l.size(); ++i)
        ASSERT_FLOAT_EQ(r[i] * 10.0f, l[i]);
    EXPECT_LT(e.core.currentGain, 0.9f);
    EXPECT_GT(e.core.currentGain, 0.25f);
}

TEST(CompressCoreGain, ReleaseOvershootStays)
{
    const long frames[] = {1, 2, 10, 600};
    for (long n : frames) {
        Engine e;
        e.Set(0, 0, 1.0f, 1.0f, 0.5f);
        e.core.currentGain = 0.999f;
        e.core.decayStep = 0.01f;
        e.Mono(std::vector<float>(n, 0.0f));
        // Silence under threshold 1 never attacks, so one release step takes 0.999 to 1.009, and
        // the factor, no longer below 1, stays there.
        EXPECT_EQ(e.core.currentGain, 0.999f + 0.01f) << n;
        EXPECT_NEAR(e.core.currentGain, 1.009f, 1e-6f);
    }
}

TEST(CompressCoreGain, GainMeterHoldsBlockStart)
{
    Engine e;
    e.Set(0, 0, 1.0f, 0.5f, 0.5f, 10, 100000);
    e.Mono(std::vector<float>(64, 1.0f));
    const float atEnd = e.core.currentGain;
    e.Mono(std::vector<float>(64, 1.0f));
    // With a 100000-frame release the factor keeps falling, while the meter reports where the
    // block started.
    EXPECT_EQ(e.core.gainMeter, atEnd);
    EXPECT_LT(e.core.currentGain, atEnd);
}

} // namespace
