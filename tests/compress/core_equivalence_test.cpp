#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZelkCompress/source/corepaths.h"
#include "tests/compress/core_fixture.h"
#include "tests/compress/core_reference.h"

namespace {

// Every case runs on both of the engine's paths.
class CompressCoreEquivalence : public ::testing::TestWithParam<CorePath> {
protected:
    void SetUp() override
    {
        if (GetParam() == CorePath::Lanes && !CoreLanesUsable())
            GTEST_SKIP() << "no lane path on this processor";
    }
};

INSTANTIATE_TEST_SUITE_P(Paths, CompressCoreEquivalence, ::testing::Values(CorePath::Scalar, CorePath::Lanes),
                         [](const ::testing::TestParamInfo<CorePath>& info) {
                             return std::string(info.param == CorePath::Lanes ? "Lanes" : "Scalar");
                         });

// NaN results carry no defined sign or payload (which operand a NaN comes
// from is the compiler's choice), so every NaN is compared as one value.
float Canonical(float x)
{
    return std::isnan(x) ? std::numeric_limits<float>::quiet_NaN() : x;
}

bool SameBits(std::vector<float> a, std::vector<float> b)
{
    for (std::vector<float>* v : {&a, &b})
        for (float& x : *v)
            x = Canonical(x);
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Every byte of two records agrees, pointers compared by their offset into
// the record's own sample memory, and the sample memory itself agrees.
void ExpectSameRecord(const CORE& a, const CORE& b, const char* where)
{
    CORE x = a;
    CORE y = b;
    ASSERT_EQ(x.ringEnd - x.ringBase, y.ringEnd - y.ringBase) << where;
    ASSERT_EQ(x.ringPos - x.ringBase, y.ringPos - y.ringBase) << where;
    ASSERT_EQ(x.ringBase - x.buffer, y.ringBase - y.buffer) << where;
    for (CORE* r : {&x, &y}) {
        r->buffer = r->ringBase = r->ringEnd = r->ringPos = nullptr;
        for (float* f : {&r->gain, &r->threshold, &r->slope, &r->currentGain, &r->gainMeter, &r->inPeak,
                         &r->outPeak, &r->attackStep, &r->decayStep, &r->targetGain, &r->rmsSum})
            *f = Canonical(*f);
    }
    ASSERT_EQ(std::memcmp(&x, &y, sizeof x), 0)
        << where << ": gain " << a.currentGain << " / " << b.currentGain << ", sum " << a.rmsSum << " / "
        << b.rmsSum << ", counts " << a.inWave.count << " " << a.outWave.count << " " << a.gainWave.count
        << " / " << b.inWave.count << " " << b.outWave.count << " " << b.gainWave.count;
    const size_t floats = static_cast<size_t>(a.bufferFrames * a.channels);
    const std::vector<float> ringA(a.buffer, a.buffer + floats), ringB(b.buffer, b.buffer + floats);
    ASSERT_TRUE(SameBits(ringA, ringB)) << where;
}

// Random material: stretches of silence, quiet and loud noise, steady tones
// (repeated levels) and, where asked, the odd special value from a host.
std::vector<float> Material(std::mt19937& rng, long frames, bool specials)
{
    std::vector<float> x(static_cast<size_t>(frames));
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int> kind(0, 4);
    const float specialValues[] = {std::numeric_limits<float>::quiet_NaN(),
                                   std::numeric_limits<float>::infinity(),
                                   -std::numeric_limits<float>::infinity(),
                                   std::numeric_limits<float>::denorm_min(),
                                   -0.0f,
                                   1e30f};
    long i = 0;
    while (i < frames) {
        const long run = std::min<long>(frames - i, 1 + static_cast<long>(rng() % 300));
        const int k = kind(rng);
        const float scale = std::exp2(unit(rng) * 6.0f);
        const float steady = unit(rng) * scale;
        for (long j = 0; j < run; ++j, ++i) {
            switch (k) {
            case 0: x[i] = 0.0f; break;
            case 1: x[i] = 0.01f * unit(rng); break;
            case 2: x[i] = scale * unit(rng); break;
            case 3: x[i] = (j & 1) ? steady : -steady; break;
            default:
                x[i] = scale * std::sin(0.01f * static_cast<float>(i)) * (1.0f + 0.1f * unit(rng));
                break;
            }
        }
    }
    if (specials)
        for (int n = 0; n < 3; ++n)
            x[rng() % x.size()] = specialValues[rng() % std::size(specialValues)];
    return x;
}

struct Session {
    long channels; // of the record
    long rate;
    bool specials;
    bool inPlace;
};

// The engine against the frame-by-frame reference: every detector and knee,
// bypass switching in and out, parameter changes between blocks, block
// sizes from 1 up past the engine's internal span, in place or not, and
// blocks of the other channel count on the same record.
TEST_P(CompressCoreEquivalence, MatchesReferenceBitForBit)
{
    const Session runs[] = {
        {2, 44100, false, false}, {2, 44100, false, true}, {1, 44100, false, false}, {1, 44100, false, true},
        {2, 48000, true, false},  {1, 96000, true, true},  {2, 1000, false, true},   {2, 44100, true, true},
    };
    const long blockSizes[] = {1, 2, 3, 7, 16, 17, 63, 255, 256, 257, 511, 512, 513, 1000, 2048};
    std::mt19937 rng(12345);
    for (const Session& run : runs) {
        Engine fast(run.channels, run.rate);
        Engine plain(run.channels, run.rate);
        for (int block = 0; block < 160; ++block) {
            std::uniform_real_distribution<float> unit(0.0f, 1.0f);
            const long rms = static_cast<long>(rng() % 2);
            const long knee = static_cast<long>(rng() % 2);
            const long bypass = rng() % 8 == 0 ? 1 : 0;
            const float gain = 0.5f + 3.5f * unit(rng);
            const float threshold = rng() % 16 == 0 ? 0.0f : 0.0625f + 0.9375f * unit(rng);
            const float slope = rng() % 8 == 0 ? 1.0f : 0.1f + 0.9f * unit(rng);
            const long attack = rng() % 8 == 0 ? 1 : 1 + static_cast<long>(rng() % 2640);
            const long decay = 10 + static_cast<long>(rng() % 13440);
            fast.Set(knee, rms, gain, threshold, slope, attack, decay, bypass);
            plain.Set(knee, rms, gain, threshold, slope, attack, decay, bypass);

            const long frames = blockSizes[rng() % std::size(blockSizes)];
            const long channels = rng() % 10 == 0 ? 3 - run.channels : run.channels;
            std::vector<float> inL = Material(rng, frames, run.specials);
            std::vector<float> inR = Material(rng, frames, run.specials);
            std::vector<float> fastL = inL, fastR = inR, plainL(frames, -7.0f), plainR(frames, -7.0f);
            std::vector<float> outL(frames, -7.0f), outR(frames, -7.0f);
            float* fastIn[] = {fastL.data(), fastR.data()};
            float* fastOut[] = {outL.data(), outR.data()};
            float* plainIn[] = {inL.data(), inR.data()};
            float* plainOut[] = {plainL.data(), plainR.data()};
            ASSERT_EQ(CoreProcessOn(GetParam(), &fast.core, run.inPlace ? fastIn : fastOut, fastIn, frames,
                                    channels),
                      0);
            ASSERT_EQ(reference::CoreProcess(&plain.core, plainOut, plainIn, frames, channels), 0);

            const std::string where = "rate " + std::to_string(run.rate) + " block " + std::to_string(block) +
                                      " frames " + std::to_string(frames) + " channels " +
                                      std::to_string(channels) + " rms " + std::to_string(rms) + " knee " +
                                      std::to_string(knee) + " bypass " + std::to_string(bypass);
            EXPECT_TRUE(SameBits(run.inPlace ? fastL : outL, plainL)) << where;
            if (channels == 2) {
                EXPECT_TRUE(SameBits(run.inPlace ? fastR : outR, plainR)) << where;
            }
            ExpectSameRecord(fast.core, plain.core, where.c_str());
            if (HasFatalFailure() || HasNonfatalFailure())
                return;
        }
    }
}

// The host may hand the same buffer to both outputs, or one channel's input
// as the other's output; the engine reads each frame before writing it.
TEST_P(CompressCoreEquivalence, AliasedChannelsMatchReference)
{
    std::mt19937 rng(99);
    for (long bypass = 0; bypass < 2; ++bypass) {
        for (long rms = 0; rms < 2; ++rms) {
            Engine fast(2);
            Engine plain(2);
            fast.Set(1, rms, 2.0f, 0.1f, 0.3f, 20, 400, bypass);
            plain.Set(1, rms, 2.0f, 0.1f, 0.3f, 20, 400, bypass);
            for (int block = 0; block < 6; ++block) {
                const long frames = 700;
                const std::vector<float> l = Material(rng, frames, false);
                const std::vector<float> r = Material(rng, frames, false);
                // Outputs: left into the right input's buffer, right into a shared one.
                std::vector<float> fastL = l, fastR = r, fastShared(frames);
                std::vector<float> plainL = l, plainR = r, plainShared(frames);
                float* fastIn[] = {fastL.data(), fastR.data()};
                float* fastOut[] = {fastR.data(), fastShared.data()};
                float* plainIn[] = {plainL.data(), plainR.data()};
                float* plainOut[] = {plainR.data(), plainShared.data()};
                CoreProcessOn(GetParam(), &fast.core, fastOut, fastIn, frames, 2);
                reference::CoreProcess(&plain.core, plainOut, plainIn, frames, 2);
                ASSERT_TRUE(SameBits(fastR, plainR)) << "bypass " << bypass << " rms " << rms;
                ASSERT_TRUE(SameBits(fastShared, plainShared)) << "bypass " << bypass << " rms " << rms;
                // Both outputs on one buffer: the right channel is written last.
                float* fastBoth[] = {fastL.data(), fastL.data()};
                float* plainBoth[] = {plainL.data(), plainL.data()};
                CoreProcessOn(GetParam(), &fast.core, fastBoth, fastIn, frames, 2);
                reference::CoreProcess(&plain.core, plainBoth, plainIn, frames, 2);
                ASSERT_TRUE(SameBits(fastL, plainL)) << "bypass " << bypass << " rms " << rms;
                ExpectSameRecord(fast.core, plain.core, "aliased");
            }
        }
    }
}

// An attack step whose quotient rounds to another float when it is formed
// by multiplying with the inverse of the attack time (a target far below the
// gain, so 1 - ratio carries many bits). The engine still matches.
TEST_P(CompressCoreEquivalence, StepWhoseProductRoundsApart)
{
    const uint32_t ratioBits = 0x2d800036; // about 1.455e-11, found by search
    float ratio;
    std::memcpy(&ratio, &ratioBits, sizeof ratio);
    const long attack = 2405;
    const double fall = 1.0 - static_cast<double>(ratio);
    ASSERT_NE(static_cast<float>(fall / attack), static_cast<float>(fall * (1.0 / attack)));
    for (long channels = 1; channels <= 2; ++channels) {
        Engine fast(channels);
        Engine plain(channels);
        // Level 1 with slope 0: the target is the threshold itself.
        fast.Set(0, 0, 1.0f, ratio, 0.0f, attack, 4410);
        plain.Set(0, 0, 1.0f, ratio, 0.0f, attack, 4410);
        std::vector<float> fastL(40, 1.0f), fastR(40, 1.0f), plainL(40, 1.0f), plainR(40, 1.0f);
        float* fastIo[] = {fastL.data(), fastR.data()};
        float* plainIo[] = {plainL.data(), plainR.data()};
        CoreProcessOn(GetParam(), &fast.core, fastIo, fastIo, 1, channels);
        reference::CoreProcess(&plain.core, plainIo, plainIo, 1, channels);
        EXPECT_EQ(fast.core.attackStep, static_cast<float>(fall / attack));
        ExpectSameRecord(fast.core, plain.core, "first frame");
        CoreProcessOn(GetParam(), &fast.core, fastIo, fastIo, 40, channels);
        reference::CoreProcess(&plain.core, plainIo, plainIo, 40, channels);
        ExpectSameRecord(fast.core, plain.core, "later frames");
    }
}

// Release steps of 0.6 units in the last place round up to a whole unit on
// every frame, so the gain factor climbs faster than its steps add up to.
// Steady loud frames whose targets sit just above the factor must still
// attack exactly where the frame-by-frame engine does; the slopes sweep the
// target across the climb.
TEST_P(CompressCoreEquivalence, ReleaseThatRoundsUpEveryFrame)
{
    for (int k = 0; k < 3000; k += 5) {
        const float slope = 0.5f + static_cast<float>(k) * 0x1p-24f;
        Engine fast;
        Engine plain;
        for (Engine* e : {&fast, &plain}) {
            e->Set(0, 0, 1.0f, 0.25f, slope, 1000, 1 << 30);
            e->core.currentGain = 0.5f;
            e->core.decayStep = 0.6f * 0x1p-24f;
        }
        std::vector<float> in(256, 0.0f);
        in.resize(1024, 1.0f); // above the threshold by exactly four times
        std::vector<float> a = in, b = in;
        float* fastIo[] = {a.data()};
        float* plainIo[] = {b.data()};
        CoreProcessOn(GetParam(), &fast.core, fastIo, fastIo, static_cast<long>(a.size()), 1);
        reference::CoreProcess(&plain.core, plainIo, plainIo, static_cast<long>(b.size()), 1);
        ASSERT_TRUE(SameBits(a, b)) << "slope " << slope;
        ExpectSameRecord(fast.core, plain.core, "release rounding up");
        if (HasFatalFailure())
            return;
    }
}

// Levels and slopes where a power evaluated with unfused steps rounds to
// another float (found by search). With threshold 1 the level is the power's
// argument itself; the gain factor starts low so each target is the attack's.
TEST_P(CompressCoreEquivalence, PowersWhereFusingMatters)
{
    const uint32_t pairs[][2] = {{0x46d22f9au, 0x3f051eb8u}, {0x401acc36u, 0x3f72669fu},
                                 {0x3fce47c6u, 0x3f38b952u}, {0x40ee1d14u, 0x3f7a4350u},
                                 {0x43411c07u, 0x402c250fu}, {0x45c030a5u, 0x3f6e89c2u},
                                 {0x41c2f9f3u, 0x3f7f75c2u}};
    for (const auto& pair : pairs) {
        float level;
        float slope;
        std::memcpy(&level, &pair[0], sizeof level);
        std::memcpy(&slope, &pair[1], sizeof slope);
        for (long knee = 0; knee < 2; ++knee) {
            Engine fast(2);
            Engine plain(2);
            fast.Set(knee, 0, 1.0f, 1.0f, slope, 1, 4410);
            plain.Set(knee, 0, 1.0f, 1.0f, slope, 1, 4410);
            std::vector<float> fastL(37, level), fastR(37, -level), plainL = fastL, plainR = fastR;
            float* fastIo[] = {fastL.data(), fastR.data()};
            float* plainIo[] = {plainL.data(), plainR.data()};
            CoreProcessOn(GetParam(), &fast.core, fastIo, fastIo, 37, 2);
            reference::CoreProcess(&plain.core, plainIo, plainIo, 37, 2);
            EXPECT_EQ(fast.core.targetGain, plain.core.targetGain) << std::hex << pair[0] << " " << pair[1];
            ExpectSameRecord(fast.core, plain.core, "fusing matters");
        }
    }
}

// Arguments the lanes hand to the library: slopes of zero, infinite, NaN,
// subnormal or huge, levels far above tiny thresholds (overflowing quotients,
// powers past the float range) and inputs from a hostile host, in runs that
// also hold ordinary frames; both detectors.
TEST_P(CompressCoreEquivalence, PowersLeftToTheLibrary)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float slopes[] = {0.0f,   -0.0f, inf,    -inf, std::numeric_limits<float>::quiet_NaN(),
                            1e-45f, 40.0f, -40.0f, 0.3f, -0.5f};
    const float thresholds[] = {1e-30f, 1e-20f, 0.05f, 1.0f};
    const float levels[] = {0.5f,   2.0f, 1e30f, 3e38f, inf,   -inf, std::numeric_limits<float>::quiet_NaN(),
                            1e-40f, 0.0f, 1e5f,  7.0f,  1e-10f};
    std::mt19937 rng(4242);
    for (int run = 0; run < 2 * static_cast<int>(std::size(slopes) * std::size(thresholds)); ++run) {
        const long rms = run % 2;
        const float slope = slopes[run / 2 % std::size(slopes)];
        const float threshold = thresholds[run / 2 / std::size(slopes)];
        Engine fast(2);
        Engine plain(2);
        fast.Set(0, rms, 1.0f, threshold, slope, 3, 100);
        plain.Set(0, rms, 1.0f, threshold, slope, 3, 100);
        std::vector<float> fastL(301), fastR(301);
        for (size_t i = 0; i < fastL.size(); ++i) {
            fastL[i] = levels[rng() % std::size(levels)];
            fastR[i] = rng() % 2 ? levels[rng() % std::size(levels)] : 0.0f;
        }
        std::vector<float> plainL = fastL, plainR = fastR;
        float* fastIo[] = {fastL.data(), fastR.data()};
        float* plainIo[] = {plainL.data(), plainR.data()};
        CoreProcessOn(GetParam(), &fast.core, fastIo, fastIo, 301, 2);
        reference::CoreProcess(&plain.core, plainIo, plainIo, 301, 2);
        EXPECT_TRUE(SameBits(fastL, plainL))
            << "slope " << slope << " threshold " << threshold << " rms " << rms;
        EXPECT_TRUE(SameBits(fastR, plainR))
            << "slope " << slope << " threshold " << threshold << " rms " << rms;
        ExpectSameRecord(fast.core, plain.core, "left to the library");
    }
}

} // namespace
