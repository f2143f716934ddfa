// Drum voice playback: rotation, cuts and fades, layers, round robin, gains.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "ZelkDrums/source/drum.h"

namespace {

constexpr int16_t kLevel = 16384;

// A drum playing synthetic recordings, each a constant level (slot s holds
// kLevel / (s + 1)), so every output frame can be predicted exactly.
struct TestDrum {
    explicit TestDrum(int64_t length = 1000, int32_t layers = 1, int32_t rr = 0)
    {
        for (int s = 0; s < 4; ++s) {
            data[s] =
                std::make_unique<int16_t[]>(static_cast<size_t>(length)); // exact size: ASan sees over-reads
            for (int64_t i = 0; i < length; ++i)
                data[s][i] = static_cast<int16_t>(kLevel / (s + 1));
            drum.sample[s] = data[s].get();
            drum.length[s] = length;
        }
        drum.gain = 1.0f;
        drum.layerCount = layers;
        drum.rrCount = rr;
    }
    // Renders n frames into fresh blocks.
    void Render(long n)
    {
        left.assign(static_cast<size_t>(n), 0.0f);
        right.assign(static_cast<size_t>(n), 0.0f);
        EXPECT_EQ(DrumProcess(&drum, left.data(), right.data(), n), 0);
    }
    DRUM drum{};
    std::array<std::unique_ptr<int16_t[]>, 4> data;
    std::vector<float> left, right;
};

float Amp(float gain, int velocity)
{
    return gain * static_cast<float>(velocity) * static_cast<float>(velocity) * 3.7252903e-9f;
}

// The contribution of a full-level centre-panned voice playing sample s.
float Full(int velocity, float s)
{
    const float g = static_cast<float>((1.0 - (0.0 + 1.0) * 0.5) * static_cast<double>(Amp(1.0f, velocity)));
    return g * s;
}

// The contribution of a fading centre-panned voice, j frames into its fade.
float Faded(int velocity, float s, int j)
{
    const float g = static_cast<float>((1.0 - (0.0 + 1.0) * 0.5) * static_cast<double>(Amp(1.0f, velocity)));
    const float f = static_cast<float>(128 - j) / 128.0f;
    return (g * f) * s;
}

TEST(DrumVoice, NullDrumIsRefused)
{
    float l[4] = {}, r[4] = {};
    EXPECT_EQ(DrumEvent(nullptr, 0, 1, 0, 100), -1);
    EXPECT_EQ(DrumProcess(nullptr, l, r, 4), -1);
    EXPECT_EQ(DrumClear(nullptr), -1);
    EXPECT_EQ(DrumDestroy(nullptr), -1);
}

TEST(DrumVoice, VoicesRotateAndTheFifthHitRetakesVoiceOneWithoutFade)
{
    TestDrum t;
    for (int hit = 1; hit <= 5; ++hit) {
        ASSERT_EQ(DrumEvent(&t.drum, 0, 10 + hit, 0, 100), 0);
        EXPECT_EQ(t.drum.currentVoice, hit % 4);
        t.Render(8);
    }
    // Voice 1 was still fading from the second hit's cut; it restarts from the
    // beginning of its recording at full level.
    const DrumVoice& v = t.drum.voice[1];
    EXPECT_EQ(v.key, 15);
    EXPECT_EQ(v.state, kVoicePlaying);
    EXPECT_EQ(v.position, 8);
}

// A cut at frame `at` of the second block: the previous voice plays to `at`
// at full level and then fades over 128 frames, continuing into later blocks.
struct CutCase {
    long block;
    long firstOffset;
    long cutBlock; // block index (0 or 1) of the cutting hit
    long cutOffset;
};

class DrumCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(DrumCut, PreviousVoiceFadesOver128FramesFromTheCuttingHit)
{
    const CutCase c = GetParam();
    TestDrum t(100000);
    std::vector<float> out;
    DrumEvent(&t.drum, 0, 1, c.firstOffset, 127);
    for (long b = 0; b < 5; ++b) {
        if (b == c.cutBlock)
            DrumEvent(&t.drum, 0, 2, c.cutOffset, 64);
        t.Render(c.block);
        out.insert(out.end(), t.left.begin(), t.left.end());
    }
    const long hit1 = c.firstOffset, hit2 = c.cutBlock * c.block + c.cutOffset;
    // A voice plays at least one frame in the block where it starts or resumes.
    const long cut = std::max(hit2, std::max(hit1, c.cutBlock * c.block) + 1);
    for (long f = 0; f < static_cast<long>(out.size()); ++f) {
        float expected = 0.0f;
        if (f >= hit1 && f < cut)
            expected += Full(127, kLevel);
        if (f >= cut && f < cut + 128)
            expected += Faded(127, kLevel, static_cast<int>(f - cut));
        if (f >= hit2)
            expected += Full(64, kLevel);
        ASSERT_EQ(out[static_cast<size_t>(f)], expected) << "frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Cuts, DrumCut,
                         ::testing::Values(CutCase{128, 0, 1, 50},    // mid-block, fade crosses blocks
                                           CutCase{128, 0, 1, 0},     // at frame 0: one full frame first
                                           CutCase{128, 0, 0, 127},   // cut at the last frame
                                           CutCase{128, 127, 0, 127}, // fade starts at the next block
                                           CutCase{64, 0, 1, 10},     // fade spans three blocks
                                           CutCase{128, 30, 0, 30},   // same frame: one frame, then fade
                                           CutCase{128, 40, 0, 20})); // cut before the pending start

TEST(DrumVoice, OffsetBeyondTheBlockStartsAtFrameZeroOfTheNext)
{
    TestDrum t;
    DrumEvent(&t.drum, 0, 1, 200, 127);
    t.Render(128);
    for (float s : t.left)
        EXPECT_EQ(s, 0.0f);
    t.Render(128);
    EXPECT_EQ(t.left[0], Full(127, kLevel));
}

TEST(DrumVoice, VelocityZeroNeitherSoundsNorCuts)
{
    TestDrum t;
    DrumEvent(&t.drum, 0, 1, 0, 100);
    t.Render(16);
    const DRUM before = t.drum;
    EXPECT_EQ(DrumEvent(&t.drum, 0, 2, 5, 0), 0);
    EXPECT_EQ(std::memcmp(&before, &t.drum, sizeof(DRUM)), 0);
}

TEST(DrumVoice, SilentKeyCutsAndStepsTheRoundRobin)
{
    TestDrum t(1000, 1, 4);
    DrumEvent(&t.drum, 0, 7, 0, 100);
    t.Render(16);
    DrumEvent(&t.drum, 0, 0, 4, 1);
    EXPECT_EQ(t.drum.voice[1].end, 16 + 4);
    EXPECT_EQ(t.drum.rrCounter, 2);
    EXPECT_EQ(t.drum.voice[2].key, 0);
    t.Render(400);
    EXPECT_EQ(t.drum.voice[1].state, kVoiceFree);
    EXPECT_EQ(t.left[200], 0.0f); // the silent voice never sounds
}

TEST(DrumVoice, RecordingEndStopsWithoutFadeAndCutsPastTheEndDoNotFade)
{
    TestDrum t(100);
    DrumEvent(&t.drum, 0, 1, 0, 127);
    t.Render(60);
    DrumEvent(&t.drum, 0, 0, 90, 1); // cut point 150 lies beyond the recording
    EXPECT_EQ(t.drum.voice[1].end, 100);
    t.Render(128);
    EXPECT_EQ(t.left[39], Full(127, kLevel));
    EXPECT_EQ(t.left[40], 0.0f);
    EXPECT_EQ(t.drum.voice[1].state, kVoiceFree);
    EXPECT_EQ(t.drum.voice[1].position, 0);
}

struct SlotCase {
    int32_t layers, rr;
    long velocity;
    int slot;
};

TEST(DrumVoice, VelocityLayersSelectSlots)
{
    const SlotCase cases[] = {
        {2, 0, 63, 0}, {2, 0, 64, 1},  {3, 0, 47, 0}, {3, 0, 48, 1}, {3, 0, 91, 1},
        {3, 0, 92, 2}, {1, 0, 127, 0}, {2, 2, 64, 2}, {2, 2, 1, 0},  {0, 0, 100, 0},
    };
    for (const SlotCase& c : cases) {
        TestDrum t(1000, c.layers, c.rr);
        DrumEvent(&t.drum, 0, 1, 0, c.velocity);
        EXPECT_EQ(t.drum.voice[1].data, t.drum.sample[c.slot])
            << c.layers << "/" << c.rr << " v" << c.velocity;
    }
}

TEST(DrumVoice, RoundRobinSequencesOverTwelveHits)
{
    struct RrCase {
        int32_t rr;
        int expected[12];
    };
    const RrCase cases[] = {
        {2, {0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1, 0}},
        {3, {0, 1, 2, 1, 0, 2, 0, 1, 2, 1, 0, 0}},
        {4, {0, 1, 2, 3, 1, 3, 2, 0, 3, 0, 2, 0}},
        {1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const RrCase& c : cases) {
        TestDrum t(1000, 1, c.rr);
        for (int hit = 0; hit < 12; ++hit) {
            DrumEvent(&t.drum, 0, 1, 0, 100);
            EXPECT_EQ(t.drum.voice[t.drum.currentVoice].data, t.drum.sample[c.expected[hit]])
                << "rr " << c.rr << " hit " << hit;
        }
        EXPECT_EQ(t.drum.rrCounter, c.rr >= 2 ? 1 : 0);
    }
}

TEST(DrumVoice, FiveRoundRobinsNeverIndexPastTheFourSlots)
{
    TestDrum t(1000, 1, 5);
    static constexpr int kPositions[12] = {0, 1, 2, 3, 4, 1, 3, 0, 2, 4, 1, 0};
    for (int hit = 0; hit < 12; ++hit) {
        DrumEvent(&t.drum, 0, 1, 0, 100);
        EXPECT_EQ(t.drum.voice[t.drum.currentVoice].data, t.drum.sample[std::min(kPositions[hit], 3)]);
    }
    TestDrum layered(1000, 3, 2); // 6 slots wanted, 4 held
    DrumEvent(&layered.drum, 0, 1, 0, 127);
    DrumEvent(&layered.drum, 0, 1, 0, 127);
    EXPECT_EQ(layered.drum.voice[2].data, layered.drum.sample[3]);
}

TEST(DrumVoice, GainsFollowVelocityGainAndLinearPan)
{
    struct PanCase {
        float pan;
        double left, right; // shares of amp
    };
    const PanCase cases[] = {{-1.0f, 1.0, 0.0}, {1.0f, 0.0, 1.0}, {0.0f, 0.5, 0.5}, {0.3f, 0.35, 0.65}};
    for (const PanCase& c : cases) {
        TestDrum t;
        t.drum.pan = c.pan;
        t.drum.gain = 0.9f;
        DrumEvent(&t.drum, 0, 1, 0, 127);
        t.Render(1);
        const float amp = Amp(0.9f, 127);
        EXPECT_NEAR(t.left[0], c.left * amp * kLevel, 1e-6) << c.pan;
        EXPECT_NEAR(t.right[0], c.right * amp * kLevel, 1e-6) << c.pan;
    }
    TestDrum t;
    DrumEvent(&t.drum, 0, 1, 0, 127);
    t.Render(1);
    EXPECT_EQ(t.left[0], 16384.0f * 127.0f * 127.0f / 536870912.0f); // 0.4922
    EXPECT_FLOAT_EQ(t.left[0], 0.49221802f);
}

TEST(DrumVoice, ZeroOrNegativeFrameCountsPlayNothingButStartPendingVoices)
{
    TestDrum t;
    DrumEvent(&t.drum, 0, 1, 3, 100);
    float l = 0.0f, r = 0.0f;
    EXPECT_EQ(DrumProcess(&t.drum, &l, &r, 0), 0);
    EXPECT_EQ(t.drum.voice[1].state, kVoicePlaying);
    EXPECT_EQ(t.drum.voice[1].start, 0);
    t.Render(2);
    EXPECT_EQ(t.left[0], Full(100, kLevel));
}

TEST(DrumVoice, CutOnTheLastSampleNeverReadsPastTheRecording)
{
    TestDrum t(4);
    DrumEvent(&t.drum, 0, 1, 0, 127);
    t.Render(3);
    DrumEvent(&t.drum, 0, 0, 0, 1); // cut at position 3, the recording's last sample
    t.Render(8);
    EXPECT_EQ(t.left[0], Full(127, kLevel));
    EXPECT_EQ(t.left[1], 0.0f);
    EXPECT_EQ(t.drum.voice[1].state, kVoiceFree);

    TestDrum one(1); // a pending one-sample voice cut before its start
    DrumEvent(&one.drum, 0, 1, 10, 127);
    DrumEvent(&one.drum, 0, 0, 2, 1);
    one.Render(32);
    EXPECT_EQ(one.left[10], Full(127, kLevel));
    EXPECT_EQ(one.left[11], 0.0f);
}

TEST(DrumVoice, HostileEventValuesStayInBounds)
{
    TestDrum t(50);
    DrumEvent(&t.drum, 0, 1, -40, 127); // a frame before the block counts as frame 0
    t.Render(4);
    EXPECT_EQ(t.left[0], Full(127, kLevel));
    DrumEvent(&t.drum, 0, 2, 1l << 40, 100000); // far future, louder than 127 is 127
    EXPECT_EQ(t.drum.voice[2].velocity, 127);
    EXPECT_EQ(t.drum.voice[1].end, 50);
    t.drum.rrCount = 4;
    t.drum.rrCounter = 999;
    DrumEvent(&t.drum, 0, 3, 0, 10);
    EXPECT_EQ(t.drum.rrCounter, 1);

    DRUM empty{}; // nothing loaded: hits are silent
    empty.gain = 1.0f;
    DrumEvent(&empty, 0, 1, 0, 127);
    float l[8] = {}, r[8] = {};
    EXPECT_EQ(DrumProcess(&empty, l, r, 8), 0);
    EXPECT_EQ(l[0], 0.0f);
    EXPECT_EQ(empty.voice[1].state, kVoiceFree);
}

TEST(DrumVoice, ClearOnlyResetsTheCurrentVoice)
{
    TestDrum t(1000, 1, 4);
    DrumEvent(&t.drum, 0, 1, 0, 100);
    DrumEvent(&t.drum, 0, 1, 0, 100);
    EXPECT_EQ(DrumClear(&t.drum), 0);
    EXPECT_EQ(t.drum.currentVoice, 0);
    EXPECT_EQ(t.drum.rrCounter, 2);
    EXPECT_EQ(t.drum.voice[2].state, kVoicePending);
    EXPECT_EQ(DrumDestroy(&t.drum), 0);
}

} // namespace
