#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "ZelkCompress/source/coremapping.h"
#include "ZelkCompress/source/powerlanes.h"
#include "ZelkCompress/source/powerlanes4.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr uint32_t kStride = 4099; // the sanitizer build samples the sweeps
#else
constexpr uint32_t kStride = 1;
#endif

class CompressPowerLanes : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PowerLanesCpu())
            GTEST_SKIP() << "no AVX2 and FMA on this processor";
    }
};

uint32_t Bits(float x)
{
    return std::bit_cast<uint32_t>(x);
}

// Compares a run in lanes, and each argument alone in one lane, with powf;
// reports the first few differences.
int CountDifferences(const std::vector<float>& x, float y)
{
    std::vector<float> lanes(x.size());
    PowerRunLanes(x.data(), y, static_cast<long>(x.size()), lanes.data());
    int differences = 0;
    for (size_t k = 0; k < x.size(); ++k) {
        const float expected = powf(x[k], y);
        const float single = PowerOneLane(x[k], y);
        if (Bits(lanes[k]) != Bits(expected) || Bits(single) != Bits(expected)) {
            if (++differences <= 5)
                ADD_FAILURE() << std::hexfloat << "powf(" << x[k] << ", " << y << ") = " << expected
                              << ", lanes " << lanes[k] << ", one lane " << single;
        }
    }
    return differences;
}

// The slopes the plug-in's ratio control gives, ends included.
std::vector<float> ControlSlopes(int steps)
{
    std::vector<float> slopes;
    for (int k = 0; k <= steps; ++k)
        slopes.push_back(CoreSlopeOf(static_cast<double>(k) / steps));
    return slopes;
}

// The same steps as the lanes with every fused product rounded first: the
// library's build for processors without FMA works this way.
float PowerUnfused(float x, float y)
{
    using namespace powerlanes;
    const uint32_t ix = Bits(x);
    const uint32_t tmp = ix - 0x3f330000;
    const int slot = static_cast<int>((tmp >> 19) & 15);
    const uint32_t top = tmp & 0xff800000u;
    const double z = std::bit_cast<float>(ix - top);
    const double r = z * std::bit_cast<double>(kInverseC[slot]) - 1.0;
    const double y0 =
        std::bit_cast<double>(kLog2C[slot]) + static_cast<double>(static_cast<int32_t>(top) >> 23);
    const double r2 = r * r;
    const double a = kLog2Poly[0] * r + kLog2Poly[1];
    const double p = kLog2Poly[2] * r + kLog2Poly[3];
    const double r4 = r2 * r2;
    double q = kLog2Poly[4] * r + y0;
    q = p * r2 + q;
    const double ylogx = static_cast<double>(y) * (a * r4 + q);
    double kd = ylogx + kExp2Shift;
    const uint64_t ki = std::bit_cast<uint64_t>(kd);
    kd -= kExp2Shift;
    const double f = ylogx - kd;
    const double s = std::bit_cast<double>(kExp2J[ki % 32] + (ki << 47));
    const double c = kExp2Poly[0] * f + kExp2Poly[1];
    double e = kExp2Poly[2] * f + 1.0;
    e = c * (f * f) + e;
    return static_cast<float>(e * s);
}

// Random arguments over the hard law's domain (a level above the threshold
// by up to 2^24) and beyond, slopes from the control and arbitrary ones.
TEST_F(CompressPowerLanes, RandomArgumentsMatchPowf)
{
    std::mt19937_64 rng(2026);
    const std::vector<float> control = ControlSlopes(1000);
    const long runs = 16000 / static_cast<long>(kStride > 1 ? 64 : 1);
    std::vector<float> x(1024);
    int differences = 0;
    for (long run = 0; run < runs && differences == 0; ++run) {
        float y;
        switch (run % 3) {
        case 0: y = control[rng() % control.size()]; break;
        case 1:
            y = std::bit_cast<float>(static_cast<uint32_t>(0x3dcccccd + rng() % (0x3f800001 - 0x3dcccccd)));
            break;
        default:
            y = std::ldexp(static_cast<float>(rng() % (1u << 24)) * 0x1p-24f + 0.5f,
                           static_cast<int>(rng() % 14) - 7) *
                (rng() % 2 ? 1.0f : -1.0f);
        }
        for (float& v : x) {
            switch (rng() % 4) {
            case 0:
                v = std::bit_cast<float>(
                    static_cast<uint32_t>(0x3f800001 + rng() % (0x4b800000 - 0x3f800001)));
                break;
            case 1:
                v = std::bit_cast<float>(
                    static_cast<uint32_t>(0x00800000 + rng() % (0x7f800000 - 0x00800000)));
                break;
            case 2: v = 1.0f + static_cast<float>(rng() % 4096) * 0x1p-12f; break;
            default: v = std::bit_cast<float>(static_cast<uint32_t>(rng())); break; // anything, NaN included
            }
        }
        differences += CountDifferences(x, y);
    }
    EXPECT_EQ(differences, 0);
}

// A grid: every control slope at 101 steps against levels stepping through
// every table slot of 40 binades above the threshold.
TEST_F(CompressPowerLanes, GridOfLevelsAndControlSlopesMatchesPowf)
{
    std::vector<float> x;
    for (uint32_t field = 127; field < 167; ++field)
        for (uint32_t fraction = 1; fraction < (1u << 23); fraction += 4093 * kStride)
            x.push_back(std::bit_cast<float>(field << 23 | fraction));
    int differences = 0;
    for (float y : ControlSlopes(100)) {
        differences += CountDifferences(x, y);
        if (differences)
            break;
    }
    EXPECT_EQ(differences, 0);
}

// Every float above 1 up to 2^16 at three slopes, and every 16th positive
// normal float at the plug-in's initial ratio.
TEST_F(CompressPowerLanes, EveryLevelMatchesPowf)
{
    const auto sweep = [](uint32_t from, uint32_t to, uint32_t stride, float y) {
        std::vector<float> x;
        x.reserve(1u << 20);
        int differences = 0;
        for (uint64_t u = from; u < to && differences == 0; u += stride) {
            x.push_back(std::bit_cast<float>(static_cast<uint32_t>(u)));
            if (x.size() == (1u << 20) || u + stride >= to) {
                differences += CountDifferences(x, y);
                x.clear();
            }
        }
        return differences;
    };
    for (float y : {CoreSlopeOf(0.0), CoreSlopeOf(1.0), 1.0f / 3.0f})
        EXPECT_EQ(sweep(0x3f800001u, 0x47800001u, kStride, y), 0) << y;
    EXPECT_EQ(sweep(0x00800000u, 0x7f800000u, 16 * kStride, CoreSlopeOf(0.175)), 0);
}

// Exponents the library takes its special paths for, and x outside the
// lanes' domain, go to the library call.
TEST_F(CompressPowerLanes, SpecialArgumentsMatchPowf)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> x = {0.0f,  -0.0f, 1e-45f, 1e-39f, 1.17549435e-38f, 1.0f,   -1.0f, -2.0f, 2.0f,
                                  3e38f, inf,   -inf,   nan,    1e30f,           1e-30f, 0.5f,  7.0f};
    for (float y :
         {0.0f, -0.0f, inf, -inf, nan, 1e-45f, 1.0f, 2.0f, -1.0f, 0.5f, 126.0f, 200.0f, -200.0f, 3.0f})
        EXPECT_EQ(CountDifferences(x, y), 0) << y;
}

// The load check accepts powf and refuses a reference that differs from it
// only where fusing matters, or anywhere else in its spread.
TEST_F(CompressPowerLanes, LoadCheckRefusesADisagreeingReference)
{
    EXPECT_TRUE(PowerLanesAgree(powf));
    EXPECT_TRUE(PowerLanesUsable());
    EXPECT_FALSE(PowerLanesAgree(PowerUnfused));
    EXPECT_FALSE(PowerLanesAgree([](float x, float y) {
        const float p = powf(x, y);
        return x > 0x1p100f && y == 0.5f ? std::nextafter(p, 0.0f) : p;
    }));
}

// The unfused variant is a faithful copy apart from fusing: it agrees with
// powf almost everywhere, so the check's refusal above comes from fusing.
TEST_F(CompressPowerLanes, UnfusedVariantDiffersOnlyRarely)
{
    std::mt19937 rng(7);
    int differences = 0;
    for (int k = 0; k < 100000; ++k) {
        const float x = std::bit_cast<float>(static_cast<uint32_t>(0x3f800001 + rng() % 0x7fffff * 16));
        const float y = CoreSlopeOf(static_cast<double>(rng() % 1001) / 1000.0);
        differences += Bits(PowerUnfused(x, y)) != Bits(powf(x, y));
    }
    EXPECT_EQ(differences, 0);
}

} // namespace
