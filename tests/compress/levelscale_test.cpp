/*
 * Checks the two-way mapping between amplitudes and positions on a decibel scale.
 * float_to_db_scale places an amplitude between the bottom and top decibel values as 0..1 and
 * clamps it. Zero, negative, NaN and tiny inputs give 0. db_scale_to_float turns a position back
 * into an amplitude without clamping.
 */
#include "ZelkCompress/source/levelscale.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

struct ScaleCase {
    float in, top, bottom, expected;
};

TEST(CompressLevelScale, AmplitudeToPosition)
{
    const float inf = std::numeric_limits<float>::infinity();
    // 1.0 is 0 dB, 36/48 = 0.75 up a -36..12 scale. 0.25 is -12 dB, exactly halfway. 0.5 is -6 dB,
    // 12/18 up a -18..0 scale.
    const ScaleCase cases[] = {
        {1.0f, 12.0f, -36.0f, 0.75f},
        {0.5f, 0.0f, -18.0f, 0.6666667f},
        {0.125f, 0.0f, -18.0f, 0.0f},
        {2.0f, 0.0f, -18.0f, 1.0f},
        {0.0f, 12.0f, -36.0f, 0.0f},
        {-1.0f, 12.0f, -36.0f, 0.0f},
        {0.25f, 12.0f, -36.0f, 0.5f},
        {4.0f, 12.0f, -36.0f, 1.0f},
        {4.5f, 12.0f, -36.0f, 1.0f},
        {inf, 12.0f, -36.0f, 1.0f},
        {std::numeric_limits<float>::denorm_min(), 12.0f, -36.0f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 12.0f, -36.0f, 0.0f},
    };
    for (const ScaleCase& c : cases)
        EXPECT_EQ(float_to_db_scale(c.in, c.top, c.bottom), c.expected)
            << "x " << c.in << " on " << c.bottom << ".." << c.top;
}

TEST(CompressLevelScale, GainMeterOfHalfGain)
{
    // Half gain sits two thirds up -18..0, so the meter shows the remaining third.
    EXPECT_EQ(1.0f - float_to_db_scale(0.5f, 0.0f, -18.0f), 0.3333333f);
}

TEST(CompressLevelScale, PositionToAmplitude)
{
    // Position 0.5 on -6..12 is +3 dB, giving √2. Position 2 on -24..0 is +24 dB, giving 16, and
    // -0.25 is -30 dB, giving 0.03125.
    const ScaleCase cases[] = {
        {0.5f, 12.0f, -6.0f, 1.4142135f},
        {0.75f, 0.0f, -24.0f, 0.5f},
        {0.0f, 0.0f, -24.0f, 0.0625f},
        {0.335f, 12.0f, -6.0f, 1.0034717f},
        {1.0f, 12.0f, -6.0f, 4.0f},
        {1.0f, 0.0f, -24.0f, 1.0f},
        // Positions are not clamped.
        {2.0f, 0.0f, -24.0f, 16.0f},
        {-0.25f, 0.0f, -24.0f, 0.03125f},
    };
    for (const ScaleCase& c : cases)
        EXPECT_EQ(db_scale_to_float(c.in, c.top, c.bottom), c.expected)
            << "v " << c.in << " on " << c.bottom << ".." << c.top;
}

} // namespace
