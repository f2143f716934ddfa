/*
 * Exercises a second-order recursive filter kept in a POLYFILTER record. PolyfilterCreate sets the
 * sample rate, sets all six coefficients to 1 and clears the four history values.
 * PolyfilterParameter then designs the coefficients from type, frequency, level and q.
 * PolyfilterProcess runs blocks through the filter, carrying two past inputs and two past outputs
 * in the record. The tests compare coefficients with reference values, and check the Nyquist
 * clamp, unknown types, reset, block splitting, redesign between blocks and refusal of a null
 * record.
 */
#include "dsp/polyfilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Create must come before Parameter, because Create overwrites the coefficients. Level is fixed at
// 1, and the record is returned by value, so each test owns a filter with empty history.
POLYFILTER Designed(long type, long frequency, float q = 0.5f, long rate = 44100)
{
    POLYFILTER f{};
    PolyfilterCreate(&f, rate);
    PolyfilterParameter(&f, type, frequency, 1, q);
    return f;
}

// A fixed seed makes every run see the same uniform samples in [-1, 1), so bit-for-bit comparisons
// can be repeated.
std::vector<float> Noise(size_t n, unsigned seed = 7)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (float& s : v)
        s = dist(gen);
    return v;
}

// Seven significant digits, as the reference values are given.
void ExpectSeven(float actual, double expected)
{
    // Relative tolerance covers seven digits. The tiny absolute term lets an expected 0.0, such as
    // the band-pass b1, pass only when the actual value is essentially zero.
    EXPECT_NEAR(actual, expected, std::fabs(expected) * 6e-7 + 1e-12) << "expected " << expected;
}

struct DesignCase {
    long type, frequency;
    double b0, b1, b2, a0, a1, a2;
};

class PolyfilterDesign : public testing::TestWithParam<DesignCase> {};

// The stored coefficients are not normalised by a0; for example, the 200 Hz low-pass keeps a0 =
// 1.028491. The test also checks that the design arguments are recorded.
TEST_P(PolyfilterDesign, MatchesReferenceCoefficientsAt44100)
{
    const DesignCase& c = GetParam();
    const POLYFILTER f = Designed(c.type, c.frequency);
    ExpectSeven(f.b0, c.b0);
    ExpectSeven(f.b1, c.b1);
    ExpectSeven(f.b2, c.b2);
    ExpectSeven(f.a0, c.a0);
    ExpectSeven(f.a1, c.a1);
    ExpectSeven(f.a2, c.a2);
    EXPECT_EQ(f.type, c.type);
    EXPECT_EQ(f.q, 0.5f);
    EXPECT_EQ(f.level, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cookbook, PolyfilterDesign,
                         testing::Values(DesignCase{kPolyfilterLowpass, 200, 0.0002029836, 0.0004059672,
                                                    0.0002029836, 1.028491, -1.999188, 0.9715087},
                                         DesignCase{kPolyfilterBandpass, 2000, 0.1405556, 0.0, -0.1405556,
                                                    1.281111, -1.919351, 0.7188889},
                                         DesignCase{kPolyfilterHighpass, 2500, 0.9686161, -1.937232,
                                                    0.9686161, 1.348706, -1.874465, 0.6512944}),
                         [](const testing::TestParamInfo<DesignCase>& info) {
                             return "Type" + std::to_string(info.param.type) + "At" +
                                    std::to_string(info.param.frequency);
                         });

// Frequency is stored as a fraction of Nyquist: 200 / 22050 = 0.009070295.
TEST(Polyfilter, NormalisedFrequencyOfLowpass)
{
    const POLYFILTER f = Designed(kPolyfilterLowpass, 200);
    ExpectSeven(f.frequency, 0.009070295);
    EXPECT_EQ(f.sampleRate, 44100);
}

// Any frequency from 22050 Hz upward is stored as 1.0, and the design matches the 22050 Hz one
// exactly. The memcmp treats the six coefficients as one contiguous run starting at a2, so it
// depends on their order in POLYFILTER.
TEST(Polyfilter, FrequencyAtOrAboveNyquistDesignsAtPi)
{
    for (long hz : {22050L, 22051L, 40000L}) {
        const POLYFILTER f = Designed(kPolyfilterLowpass, hz);
        EXPECT_EQ(f.frequency, 1.0f) << hz;
        const POLYFILTER ref = Designed(kPolyfilterLowpass, 22050);
        EXPECT_EQ(std::memcmp(&f.a2, &ref.a2, 6 * sizeof(float)), 0) << hz;
    }
}

// These type values are not designed. The call still returns 0 and records type, q, level and the
// normalised frequency (1000 / 22050), but the coefficients stay as they were.
TEST(Polyfilter, UnknownTypeKeepsCoefficientsButRecordsArguments)
{
    POLYFILTER f = Designed(kPolyfilterLowpass, 200);
    const POLYFILTER before = f;
    for (long type : {0L, 3L, 5L, -1L}) {
        EXPECT_EQ(PolyfilterParameter(&f, type, 1000, 2, 0.7f), 0);
        EXPECT_EQ(f.type, type);
        EXPECT_EQ(f.q, 0.7f);
        EXPECT_EQ(f.level, 2.0f);
        ExpectSeven(f.frequency, 1000.0 / 22050.0);
        EXPECT_EQ(std::memcmp(&f.a2, &before.a2, 6 * sizeof(float)), 0) << type;
    }
}

// Create after use resets the coefficients and history but leaves type, q and level from the last
// design. A re-created filter therefore needs another Parameter call before it filters as
// designed.
TEST(Polyfilter, CreateSetsUnityCoefficientsClearsHistoryAndKeepsDesignFields)
{
    POLYFILTER f = Designed(kPolyfilterBandpass, 300);
    std::vector<float> in = Noise(16), out(16);
    PolyfilterProcess(&f, out.data(), in.data(), 16);

    EXPECT_EQ(PolyfilterCreate(&f, 48000), 0);
    EXPECT_EQ(f.sampleRate, 48000);
    for (float c : {f.a2, f.a1, f.a0, f.b2, f.b1, f.b0})
        EXPECT_EQ(c, 1.0f);
    for (float h : {f.x2, f.x1, f.y2, f.y1})
        EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(f.type, kPolyfilterBandpass);
    EXPECT_EQ(f.q, 0.5f);
    EXPECT_EQ(f.level, 1.0f);
}

// With every coefficient at 1, input 1, 2, 0, 0 gives 1, then 2+1−1 = 2, then 0+2+1−2−1 = 0, then
// 0+0+2−0−2 = 0. The output settles to zero, and so do x1 and y1.
TEST(Polyfilter, UndesignedFilterSumsInputsAndSubtractsOutputs)
{
    POLYFILTER f{};
    PolyfilterCreate(&f, 44100);
    const float in[6] = {1, 2, 0, 0, 0, 0};
    float out[6];
    PolyfilterProcess(&f, out, in, 6);
    // y[n] = x[n] + x[n-1] + x[n-2] - y[n-1] - y[n-2]
    const float expected[6] = {1, 2, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
    EXPECT_EQ(f.x1, 0.0f);
    EXPECT_EQ(f.y1, 0.0f);
}

// Only the second half of the output is measured, which skips the start-up transient. At the
// centre frequency the steady peak is q, here 0.5.
TEST(Polyfilter, BandpassGainAtCentreEqualsQ)
{
    POLYFILTER f = Designed(kPolyfilterBandpass, 2000);
    const int n = 44100;
    std::vector<float> in(n), out(n);
    for (int i = 0; i < n; ++i)
        in[i] = static_cast<float>(std::sin(2.0 * M_PI * 2000.0 * i / 44100.0));
    PolyfilterProcess(&f, out.data(), in.data(), n);
    float peak = 0.0f;
    for (int i = n / 2; i < n; ++i)
        peak = std::max(peak, std::fabs(out[i]));
    EXPECT_NEAR(peak, 0.5f, 2e-3f);
}

// The splits include single-sample blocks and a zero-length block. Output and the whole record
// must match one long call byte for byte, so block boundaries must not affect any state.
TEST(Polyfilter, SplitBlocksMatchOneBlockBitForBit)
{
    const std::vector<float> in = Noise(1000);
    const std::vector<std::vector<long>> splits = {
        std::vector<long>(1000, 1),
        {1, 2, 3, 500, 0, 1, 493},
        {999, 1},
        {2, 2, 2, 994},
    };
    for (long type : {kPolyfilterLowpass, kPolyfilterHighpass, kPolyfilterBandpass}) {
        POLYFILTER whole = Designed(type, 700);
        std::vector<float> expected(in.size());
        PolyfilterProcess(&whole, expected.data(), in.data(), static_cast<long>(in.size()));
        for (const auto& sizes : splits) {
            POLYFILTER f = Designed(type, 700);
            std::vector<float> out(in.size());
            size_t pos = 0;
            for (long n : sizes) {
                PolyfilterProcess(&f, out.data() + pos, in.data() + pos, n);
                pos += static_cast<size_t>(n);
            }
            ASSERT_EQ(pos, in.size());
            EXPECT_EQ(std::memcmp(out.data(), expected.data(), in.size() * sizeof(float)), 0)
                << "type " << type << ", " << sizes.size() << " blocks";
            EXPECT_EQ(std::memcmp(&f, &whole, sizeof f), 0);
        }
    }
}

// One sample shifts the history by one place: x2 takes the old x1 (−0.25), x1 takes the new input,
// y2 takes the old y1, and y1 takes the new output.
TEST(Polyfilter, OneSampleBlockShiftsHistoryByOne)
{
    POLYFILTER f = Designed(kPolyfilterLowpass, 200);
    const float in[2] = {0.5f, -0.25f};
    float out[2];
    PolyfilterProcess(&f, out, in, 2);
    const float y1 = f.y1;
    const float x = 0.75f;
    float y;
    PolyfilterProcess(&f, &y, &x, 1);
    EXPECT_EQ(f.x2, -0.25f);
    EXPECT_EQ(f.x1, 0.75f);
    EXPECT_EQ(f.y2, y1);
    EXPECT_EQ(f.y1, y);
}

// A count of zero or less returns 0. The sentinel shows that nothing is written, and the record is
// unchanged byte for byte.
TEST(Polyfilter, EmptyBlockTouchesNeitherOutputNorHistory)
{
    POLYFILTER f = Designed(kPolyfilterHighpass, 2500);
    const std::vector<float> in = Noise(8);
    std::vector<float> out(8);
    PolyfilterProcess(&f, out.data(), in.data(), 8);
    const POLYFILTER before = f;
    for (long n : {0L, -1L, -1000L}) {
        float sentinel = 123.0f;
        EXPECT_EQ(PolyfilterProcess(&f, &sentinel, in.data(), n), 0);
        EXPECT_EQ(sentinel, 123.0f);
        EXPECT_EQ(std::memcmp(&f, &before, sizeof f), 0);
    }
}

// Redesigning keeps the four history values. The second block must equal a fresh high-pass given
// the same history, and the non-zero check keeps both sides from matching simply by both being
// silent.
TEST(Polyfilter, RedesignBetweenBlocksContinuesFromHistory)
{
    const std::vector<float> in = Noise(64);
    POLYFILTER f = Designed(kPolyfilterLowpass, 200);
    std::vector<float> out(64);
    PolyfilterProcess(&f, out.data(), in.data(), 32);
    const POLYFILTER before = f;

    EXPECT_EQ(PolyfilterParameter(&f, kPolyfilterHighpass, 2500, 1, 0.5f), 0);
    EXPECT_EQ(f.x2, before.x2);
    EXPECT_EQ(f.x1, before.x1);
    EXPECT_EQ(f.y2, before.y2);
    EXPECT_EQ(f.y1, before.y1);
    PolyfilterProcess(&f, out.data() + 32, in.data() + 32, 32);

    // A fresh high-pass carrying the same history must produce the same block.
    POLYFILTER g = Designed(kPolyfilterHighpass, 2500);
    g.x2 = before.x2;
    g.x1 = before.x1;
    g.y2 = before.y2;
    g.y1 = before.y1;
    std::vector<float> expected(32);
    PolyfilterProcess(&g, expected.data(), in.data() + 32, 32);
    EXPECT_EQ(std::memcmp(out.data() + 32, expected.data(), 32 * sizeof(float)), 0);
    EXPECT_NE(out[32], 0.0f);
}

// Every entry point returns −1 for a null record. Destroying a zero-initialised record succeeds.
TEST(Polyfilter, NullRecordIsRefused)
{
    float s = 0.0f;
    EXPECT_EQ(PolyfilterCreate(nullptr, 44100), -1);
    EXPECT_EQ(PolyfilterParameter(nullptr, 1, 200, 1, 0.5f), -1);
    EXPECT_EQ(PolyfilterProcess(nullptr, &s, &s, 1), -1);
    EXPECT_EQ(PolyfilterDestroy(nullptr), -1);
    POLYFILTER f{};
    EXPECT_EQ(PolyfilterDestroy(&f), 0);
}

} // namespace
