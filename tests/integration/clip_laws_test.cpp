// Zelk4BandClip's laws from parameter values to engine values, at the
// documented example values.
#include "Zelk4BandClip/source/plugparameter.h"

#include <gtest/gtest.h>

using namespace Steinberg::Vst::Zelk4BandClip;

TEST(ClipLaws, GainDoublesEvery6dBFromMinus12To24)
{
    // 0.5 is +6 dB in the -12..24 dB range, which gives a gain of 2.0. 0.3333333 falls just short
    // of 0 dB, so the result is the float one step under 1.
    const std::pair<double, float> cases[] = {
        {0.5, 2.0f}, {0.0, 0.25f}, {1.0, 16.0f}, {0.3333333, 0.999999881f}};
    for (const auto& [value, gain] : cases)
        EXPECT_EQ(gainFromNormalized(value), gain) << value;
}

TEST(ClipLaws, LimitRunsFrom20To100Percent)
{
    // The limit is 0.2 plus 0.8 times the value: 0.755 gives 0.804 and 0.5 gives 0.6.
    const std::pair<double, float> cases[] = {{0.755, 0.80400002f}, {0.0, 0.2f}, {1.0, 1.0f}, {0.5, 0.6f}};
    for (const auto& [value, limit] : cases)
        EXPECT_EQ(limitFromNormalized(value), limit) << value;
}

TEST(ClipLaws, BandIsTruncatedNotRounded)
{
    // The band is the value times four, cut down: 0.74 gives 2.96, which is band 2. Only 1.0
    // reaches band 4.
    const std::pair<double, long> cases[] = {{0.2499, 0}, {0.25, 1}, {0.74, 2},
                                             {0.999, 3},  {1.0, 4},  {0.0, 0}};
    for (const auto& [value, band] : cases)
        EXPECT_EQ(bandFromNormalized(value), band) << value;
}

TEST(ClipLaws, LearnedLimitIsEightTenthsOfTheLearnedPeak)
{
    // A peak of 2.0 would give 1.6, but the learned limit stops at 1.0.
    const std::pair<float, float> cases[] = {
        {0.5f, 0.4f}, {0.25f, 0.2f}, {1.0f, 0.8f}, {0.0f, 0.0f}, {2.0f, 1.0f}};
    for (const auto& [peak, limit] : cases)
        EXPECT_EQ(learnedLimit(peak), limit) << peak;
}
