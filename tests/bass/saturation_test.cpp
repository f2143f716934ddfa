/*
 * Checks the saturation curves against fixed values, against their shape (continuity at the
 * threshold, odd symmetry, a finite ceiling) and, bit for bit, against a step-by-step rebuild of
 * the tape curve. Sat_Tape and the callable returned by ReciprocalShoulder must both match that
 * rebuild exactly over random thresholds and inputs. The other curves are pinned by a few chosen
 * points.
 */
#include "ZelkBass/source/saturation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr double kP = 1.570796327;

// Inputs at or inside the threshold come back unchanged (0.3 and -0.55 at t 0.55), and t of 1
// passes any input unchanged.
TEST(SatTape, ReferenceValues)
{
    const struct {
        float x, t, y;
    } cases[] = {
        {1.0f, 0.55f, 0.78897369f}, {2.0f, 0.55f, 0.92514104f}, {-1.0f, 0.55f, -0.78897369f},
        {1.0f, 0.1f, 0.42721429f},  {10.0f, 0.1f, 0.58452886f}, {0.3f, 0.55f, 0.3f},
        {-0.55f, 0.55f, -0.55f},    {5.0f, 1.0f, 5.0f},         {-7.0f, 1.0f, -7.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Sat_Tape(c.x, c.t), c.y) << c.x << " " << c.t;
}

TEST(SatTape, ContinuousOddAndBounded)
{
    for (const float t : {0.1f, 0.55f, 0.9f}) {
        const float h = 1.0f - t;
        const float q = h / 100.0f;
        // nextafter gives the first float above t, where the shoulder must start at t itself, so
        // the curve has no jump at the threshold.
        EXPECT_NEAR(Sat_Tape(std::nextafter(t, 2.0f), t), t, 1e-6f) << t;
        EXPECT_NEAR(Sat_Tape(-std::nextafter(t, 2.0f), t), -t, 1e-6f) << t;
        EXPECT_NEAR(Sat_Tape(1e7f, t), t + q + 0.5f, 1e-5f) << t; // the shoulder's ceiling
        for (const float x : {0.2f, 0.8f, 3.0f, 40.0f})
            EXPECT_EQ(Sat_Tape(-x, t), -Sat_Tape(x, t)) << x;
    }
    // For t 0.1, h is 0.9 and q 0.009, so the ceiling is 0.1 + 0.009 + 0.5 = 0.609.
    EXPECT_NEAR(Sat_Tape(1e9f, 0.1f), 0.609f, 1e-3f);
}

// The tape curve written out straight from its steps, constants per call.
float TapeByTheSteps(float x, float t)
{
    if (t == 1.0f)
        return x;
    const float h = 1.0f - t;
    const float q = h / 100.0f;
    // The divisions run in double and round once to float; Sat_Tape must land on the same
    // roundings for the bit-for-bit test to pass.
    const float k = static_cast<float>(static_cast<double>(q) /
                                       (static_cast<double>(h) - (0.5 / (static_cast<double>(q) + 0.5)) * h));
    // At x = t the bracket is h - h = 0, so the output starts at t; as x grows it tends to h·k +
    // t, which works out to t + q + 0.5.
    if (x > t)
        return static_cast<float>(
            (h - (0.5 / (static_cast<double>(x) + 0.5 - t)) * h) * static_cast<double>(k) + t);
    // The negative side mirrors the positive one, with 0.5 - x - t in place of x + 0.5 - t.
    if (x < -t)
        return -static_cast<float>(
            (h - (0.5 / (0.5 - static_cast<double>(x) - t)) * h) * static_cast<double>(k) + t);
    return x;
}

TEST(SatTape, ShoulderMadeOncePerBlockMatchesTheCurveBitForBit)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> threshold(0.05f, 1.0f), sample(-40.0f, 40.0f);
    for (int i = 0; i < 20000; ++i) {
        // Every 50th case uses t 0.1, and the cap keeps t below 1 so the shoulder branch, not the
        // identity, is always exercised.
        const float t = i % 50 == 0 ? 0.1f : std::min(threshold(rng), 0.99999994f);
        // Every 7th input sits exactly on the threshold, and every third is scaled into ±0.8,
        // where many inputs fall inside the threshold.
        const float x = i % 7 == 0 ? t : sample(rng) * (i % 3 == 0 ? 0.02f : 1.0f);
        const float y = TapeByTheSteps(x, t);
        ASSERT_EQ(Sat_Tape(x, t), y) << x << " " << t;
        ASSERT_EQ(ReciprocalShoulder(t)(x), y) << x << " " << t;
    }
}

TEST(SatFamily, FurtherCurves)
{
    // Reziprok: the tape shoulder everywhere, 0.99 standing in for t >= 1.
    EXPECT_EQ(Sat_Reziprok(1.0f, 0.55f), Sat_Tape(1.0f, 0.55f));
    // With t of 1, Sat_Reziprok gives the same result as the tape shoulder at 0.99.
    EXPECT_EQ(Sat_Reziprok(2.0f, 1.0f), Sat_Tape(2.0f, 0.99f));
    EXPECT_EQ(Sat_Reziprok(0.5f, 3.0f), 0.5f);

    // Far above the threshold, the sine shoulder holds at t + t/kP, which is 0.5 + 0.5/kP here.
    EXPECT_FLOAT_EQ(Sat_Sinus(2.0f, 0.5f), static_cast<float>(0.5 + 0.5 / kP));
    EXPECT_FLOAT_EQ(Sat_Sinus(-1.0f, 0.5f), static_cast<float>(0.5 / -kP - 0.5));
    EXPECT_FLOAT_EQ(Sat_Sinus(0.75f, 0.5f), static_cast<float>(0.5 + std::sin(0.25 * kP / 0.5) * (0.5 / kP)));
    EXPECT_FLOAT_EQ(Sat_Sinus(-0.75f, 0.5f), -Sat_Sinus(0.75f, 0.5f));
    EXPECT_EQ(Sat_Sinus(0.4f, 0.5f), 0.4f);

    // Tube: sine shoulder on top, tape shoulder below.
    EXPECT_EQ(Sat_Tube(0.75f, 0.5f), Sat_Sinus(0.75f, 0.5f));
    EXPECT_EQ(Sat_Tube(-0.75f, 0.5f), Sat_Tape(-0.75f, 0.5f));
    // At -3 the negative side matches the sine curve rather than the tape shoulder.
    EXPECT_EQ(Sat_Tube(-3.0f, 0.5f), Sat_Sinus(-3.0f, 0.5f));
    EXPECT_EQ(Sat_Tube(0.995f, 1.0f), Sat_Sinus(0.995f, 0.99f));

    EXPECT_FLOAT_EQ(Sat_Exp(1.0f), 1.0f - std::exp(-1.0f));
    EXPECT_FLOAT_EQ(Sat_Exp(-1.0f), std::exp(-1.0f) - 1.0f);
    EXPECT_FLOAT_EQ(Sat_ExpSin(-0.5f), 0.5f * std::sin(-1.0f));
    // At -1 the curve gives exactly -0.5.
    EXPECT_EQ(Sat_ExpSin(-1.0f), -0.5f);
    EXPECT_FLOAT_EQ(Sat_Extrem(0.5f), static_cast<float>((1.0f - std::exp(-0.5f)) + 0.04 * std::sin(2.0f)));
}

} // namespace
