// The knee's lane sine against the library's sinf, and the load check that
// decides whether the clipper uses it.
#include "Zelk4BandClip/source/clippaths.h"
#include "dsp/cpufeatures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

bool LaneSineRuns()
{
    return CpuHasAvx2AndFma();
}

uint32_t Bits(float v)
{
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

float FromBits(uint32_t b)
{
    float v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

TEST(ClipLaneSine, EqualsTheLibrarySineOnEveryKneeArgument)
{
    if (!LaneSineRuns())
        GTEST_SKIP() << "no AVX2 and FMA here";
    const uint32_t end = Bits(kLaneSineEnd);
    constexpr long kChunk = 1 << 16;
    std::vector<float> args(kChunk), lanes(kChunk);
    long mismatches = 0;
    for (uint64_t from = 0; from < end; from += kChunk) {
        long n = 0;
        for (uint64_t b = from; b < end && n < kChunk; ++b)
            args[n++] = FromBits(static_cast<uint32_t>(b));
        lanes = args;
        ClipSineLanes(lanes.data(), n);
        for (long i = 0; i < n; ++i) {
            const float expected = sinf(args[i]);
            if (Bits(lanes[i]) != Bits(expected) && mismatches++ < 10)
                ADD_FAILURE() << std::hexfloat << "sin " << args[i] << ": " << lanes[i] << " instead of "
                              << expected;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Lanes outside the knee's domain, mixed with ones inside, take the library's
// sine.
TEST(ClipLaneSine, ArgumentsOutsideTheKneeTakeTheLibrarySine)
{
    if (!LaneSineRuns())
        GTEST_SKIP() << "no AVX2 and FMA here";
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> args = {-0.0f,  0.5f,   -0.5f, kLaneSineEnd, 1.0f,      -1e-30f, 3.0f,
                                     100.0f, 1e30f,  -inf,  1.2f,         inf,       nan,     -nan,
                                     0.1f,   1e-39f, -2.0f, 0.75f,        1.5707962f};
    std::vector<float> lanes = args;
    ClipSineLanes(lanes.data(), static_cast<long>(lanes.size()));
    for (size_t i = 0; i < args.size(); ++i) {
        const float expected = sinf(args[i]);
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(lanes[i])) << args[i];
        else
            EXPECT_EQ(Bits(lanes[i]), Bits(expected)) << std::hexfloat << args[i];
    }
}

// The knee routine: only flagged lanes change, to e + c sin t.
TEST(ClipLaneSine, KneeLanesBecomeTheCurve)
{
    if (!LaneSineRuns())
        GTEST_SKIP() << "no AVX2 and FMA here";
    const float e = 0.3f, c = 0.45f;
    alignas(32) float m[24];
    for (int i = 0; i < 24; ++i)
        m[i] = 0.07f * i - 0.1f;
    m[5] = std::numeric_limits<float>::quiet_NaN();
    float expected[24];
    const uint8_t knee[3] = {0xa5, 0x00, 0xff};
    for (int i = 0; i < 24; ++i)
        expected[i] = knee[i / 8] >> (i % 8) & 1 ? e + c * sinf(m[i]) : m[i];
    ClipKneeSineLanes(m, knee, 3, e, c);
    for (int i = 0; i < 24; ++i)
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(m[i])) << i;
        else
            EXPECT_EQ(Bits(m[i]), Bits(expected[i])) << i;
}

// References that disagree with the library's sine somewhere in the domain.
float OneUlpHighEverywhere(float x)
{
    return std::nextafter(sinf(x), 2.0f);
}
float OffOnTheCosineBranch(float x)
{
    return x > 0.7854f ? std::nextafter(sinf(x), 0.0f) : sinf(x);
}
float OffForTinyArguments(float x)
{
    return x < 0x1p-12f ? 0.0f : sinf(x);
}
float OffAtOneRoundingMidpoint(float x)
{
    return Bits(x) == 0x3f20b232 ? std::nextafter(sinf(x), 0.0f) : sinf(x);
}

TEST(ClipLaneSine, LoadCheckKeepsTheLibrarySineOnDisagreement)
{
    for (float (*reference)(float) :
         {OneUlpHighEverywhere, OffOnTheCosineBranch, OffForTinyArguments, OffAtOneRoundingMidpoint})
        EXPECT_FALSE(ClipLaneSineChosen(reference));
    EXPECT_EQ(ClipLaneSineChosen(sinf), LaneSineRuns());
    // The clipper's AVX2 path, which the path tests compare with the model,
    // runs on the lane sine wherever it can.
    EXPECT_EQ(ClipLaneSineInUse(), LaneSineRuns());
}

} // namespace
