/*
 * Checks the clipper's curve functions against fixed numbers and closed-form expectations.
 * Clip_Soft takes a limit and a knee width. The other curves take only a limit. Table rows run
 * through each function and are compared within a tolerance, while a sweep checks bounds, sign and
 * NaN handling over a range of inputs. From the rows, the knee ends at the limit and starts soft
 * below it: with limit 0.5 and soft 0.2, inputs up to 0.3 pass unchanged, and magnitudes past 0.5
 * come out at the limit.
 */
#include "Zelk4BandClip/source/plugcore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One Clip_Soft reference point: input, limit and knee width in float, the expected result in
// double.
struct CurveCase {
    float x, limit, soft;
    double expected;
};

TEST(ClipSoft, ReferenceValues)
{
    // The knee row traced: limit 0.5 minus soft 0.2 puts the knee at 0.3..0.5, so x 0.4 sits
    // halfway. With soft 1.0 the knee is wider than the limit and covers the whole range, which
    // the sine rows show.
    const CurveCase cases[] = {
        {0.4f, 0.5f, 0.2f, 0.3958851}, // inside the knee, t = 0.5
        {0.25f, 0.5f, 0.2f, 0.25},     // below the knee
        {0.3f, 0.5f, 0.2f, 0.3},       // at the knee start
        {-0.7f, 0.5f, 0.2f, -0.5},     // beyond the knee
        {0.3f, 0.5f, 1.0f, 0.2823212}, // knee over the whole range: 0.5 sin 0.6
        {0.6f, 0.5f, 0.0f, 0.5},       // no knee: hard clip
        {-0.3f, 0.5f, 1.0f, -0.2823212},
    };
    // Streaming the three inputs after the check names the failing row.
    for (const CurveCase& c : cases)
        EXPECT_NEAR(Clip_Soft(c.x, c.limit, c.soft), c.expected, 1e-7)
            << c.x << " " << c.limit << " " << c.soft;
}

TEST(ClipSoft, ZeroKneeIsHardClip)
{
    for (float limit : {0.2f, 0.5f, 0.804f, 1.0f})
        for (float x : {0.0f, 0.1f, -0.19f, 0.2f, -0.5f, 0.9f, -1.5f, 3.0f}) {
            // The expected hard clip keeps the sign and caps the magnitude: limit 0.2 and x -0.5
            // give -0.2. EXPECT_EQ demands exact equality, so a zero knee must add no rounding at
            // all.
            const float expected = std::copysign(std::min(std::fabs(x), limit), x);
            EXPECT_EQ(Clip_Soft(x, limit, 0.0f), expected) << x << " " << limit;
        }
}

TEST(ClipSoft, FullKneeFollowsScaledSine)
{
    // Soft runs over 1.0 and the limit itself, both at least the limit, so the knee starts at zero
    // and the whole curve is the scaled sine.
    for (float limit : {0.2f, 0.6f, 1.0f})
        for (float soft : {1.0f, limit})
            for (float x : {0.01f, 0.15f, -0.19f, 0.3f, 0.9f, -1.4f}) {
                const double a = std::fabs(x);
                // The sine reaches 1 at |x| = pi/2 times the limit, and from there the output
                // stays flat at the limit. Example: limit 0.2 and x 0.9 give 0.9 >= 0.314, so 0.2.
                const double expected = a >= 1.570796327 * limit ? limit : limit * std::sin(a / limit);
                EXPECT_NEAR(Clip_Soft(x, limit, soft), std::copysign(expected, x), 2e-7)
                    << x << " " << limit << " " << soft;
            }
}

TEST(ClipSoft, StaysWithinLimitAndKeepsSign)
{
    for (float limit : {0.2f, 0.5f, 1.0f})
        for (float soft : {0.0f, 0.1f, 0.5f, 1.0f})
            for (float x = -4.0f; x <= 4.0f; x += 0.01f) {
                // Every output must stay within the limit, never exceed the input's magnitude and
                // never flip sign. ASSERT stops at the first breach.
                const float y = Clip_Soft(x, limit, soft);
                ASSERT_LE(std::fabs(y), limit);
                ASSERT_LE(std::fabs(y), std::fabs(x));
                ASSERT_FALSE(x > 0 && y < 0);
                ASSERT_FALSE(x < 0 && y > 0);
            }
    // A NaN input has to come out as NaN rather than being clamped to the limit.
    EXPECT_TRUE(std::isnan(Clip_Soft(std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.5f)));
}

// A two-argument curve paired with the name printed on failure.
struct LimitCurveCase {
    float (*curve)(float, float);
    const char* name;
    float x, limit;
    double expected;
};

TEST(ClipCurves, ReferenceValues)
{
    // Sinus rows saturate at limit + limit/(pi/2), reached when the excess over the limit equals
    // the limit: x 1.0 gives 0.5 + 0.318. For x 0.75 the excess 0.25 is scaled by (pi/2)/0.5
    // inside the sine. The reziprok row 0.75 gives 0.5 + 1.01 times 0.1667. With limit 1.0, every
    // curve is expected to return 7 unchanged.
    const LimitCurveCase cases[] = {
        {Clip_Hard, "hard", 2.0f, 0.5f, 0.5},
        {Clip_Hard, "hard", -2.0f, 0.5f, -0.5},
        {Clip_Hard, "hard", 0.3f, 0.5f, 0.3},
        {Clip_Hard, "hard", 7.0f, 1.0f, 7.0},
        {Clip_Sinus, "sinus", 1.0f, 0.5f, 0.5 + 0.5 / 1.570796327},
        {Clip_Sinus, "sinus", -3.0f, 0.5f, -(0.5 + 0.5 / 1.570796327)},
        {Clip_Sinus, "sinus", 0.75f, 0.5f, 0.5 + (0.5 / 1.570796327) * std::sin(0.25 * 1.570796327 / 0.5)},
        {Clip_Sinus, "sinus", -0.75f, 0.5f, -0.5 - (0.5 / 1.570796327) * std::sin(0.25 * 1.570796327 / 0.5)},
        {Clip_Sinus, "sinus", 0.4f, 0.5f, 0.4},
        {Clip_Sinus, "sinus", 7.0f, 1.0f, 7.0},
        {Clip_Reziprok, "reziprok", 0.75f, 0.5f, 0.5 + 1.01 * (0.5 - 0.5 * (0.5 / 0.75))},
        {Clip_Reziprok, "reziprok", -0.75f, 0.5f, -(0.5 + 1.01 * (0.5 - 0.5 * (0.5 / 0.75)))},
        {Clip_Reziprok, "reziprok", 0.5f, 0.5f, 0.5},
        {Clip_Reziprok, "reziprok", 7.0f, 1.0f, 7.0},
    };
    // The looser 2e-6 tolerance allows for the float computation of these longer expressions.
    for (const LimitCurveCase& c : cases)
        EXPECT_NEAR(c.curve(c.x, c.limit), c.expected, 2e-6) << c.name << " " << c.x << " " << c.limit;
}

} // namespace
