// Kick and snare tables, round-robin tables and the loading of every drum's variations.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>

#include "ZelkDrums/bank/bank.h"
#include "ZelkDrums/source/drum.h"

namespace {

using namespace drumbank;

TEST(DrumPatches, TablesAfterInitPatches)
{
    ASSERT_EQ(InitPatches(), 0);
    // 9 kick and 8 snare variations. The entries just past each count are all-zero.
    EXPECT_EQ(iPatchBase, 9);
    EXPECT_EQ(iPatchSnare, 8);
    EXPECT_EQ(iPatchHihat, 4);
    const PATCH zero{};
    EXPECT_EQ(std::memcmp(&PatchBase[9], &zero, sizeof zero), 0);
    EXPECT_EQ(std::memcmp(&PatchSnare[8], &zero, sizeof zero), 0);
    EXPECT_EQ(std::memcmp(&PatchSnare[9], &zero, sizeof zero), 0);
    EXPECT_STREQ(PatchBase[0].name, "Kick Drum 1");
    EXPECT_STREQ(PatchSnare[7].name, "Snare BrushTap");

    // Shared across both tables, so no recording may appear in two patches or twice in one.
    std::set<const int16_t*> seen;
    auto check = [&](const PATCH& p, int count) {
        EXPECT_EQ(p.sampleCount, count);
        EXPECT_EQ(p.layerCount, 1);
        EXPECT_EQ(p.rrCount, count);
        for (int s = 0; s < 16; ++s) {
            if (s < count) {
                EXPECT_NE(p.sample[s], nullptr);
                EXPECT_GT(p.byteLength[s], 0);
                EXPECT_TRUE(seen.insert(p.sample[s]).second) << "a recording occurs twice";
            } else {
                EXPECT_EQ(p.sample[s], nullptr);
                EXPECT_EQ(p.byteLength[s], 0);
            }
        }
    };
    for (int v = 0; v < 9; ++v)
        check(PatchBase[v], v < 2 ? 4 : 2);
    for (int v = 0; v < 8; ++v)
        check(PatchSnare[v], 4);
}

// InitPatches is repeatable; a second call leaves both tables byte-identical.
TEST(DrumPatches, SecondInitChangesNothing)
{
    InitPatches();
    PATCH base[10], snare[10];
    std::memcpy(base, PatchBase, sizeof base);
    std::memcpy(snare, PatchSnare, sizeof snare);
    InitPatches();
    EXPECT_EQ(std::memcmp(base, PatchBase, sizeof base), 0);
    EXPECT_EQ(std::memcmp(snare, PatchSnare, sizeof snare), 0);
}

TEST(DrumPatches, RoundRobinTablesAtTheLastPosition)
{
    // Position 10 is the last of 11 positions. Each value lies within 0..N-1 for its table.
    EXPECT_EQ(iRound_2[10], 1);
    EXPECT_EQ(iRound_3[10], 0);
    EXPECT_EQ(iRound_4[10], 2);
    EXPECT_EQ(iRound_5[10], 1);
}

TEST(DrumPatches, ByteLengthsBecomeWholeSamples)
{
    InitPatches();
    DRUM snare{};
    DrumCreate(&snare, 20);
    EXPECT_EQ(snare.length[0], PatchSnare[0].byteLength[0] / 2);
    DRUM bell{};
    DrumCreate(&bell, 62);
    const int64_t bytes = BankSet(kFirstRideBell)[0].byteLength;
    // Lengths come from byteLength / 2 with integer division. An odd count such as 7 bytes gives 3
    // samples.
    EXPECT_EQ(bytes % 2, 1); // odd: the last byte never plays
    EXPECT_EQ(bell.length[0], (bytes - 1) / 2);
}

// What a drum holds after DrumParameterPatch(request), starting from variation `from`.
struct VariationCase {
    int id;
    long from;
    // May lie outside the drum's table; stored shows what the drum keeps.
    long request;
    // Clamped for kicks, snares, hi-hats and crashes. A negative request is kept as is by the side
    // stick, toms and hi-hats.
    int32_t stored;
    int set; // bank set of slot 0 afterwards
    int32_t sampleCount, layerCount, rrCount;
    float gain;
};

class DrumVariation : public ::testing::TestWithParam<VariationCase> {};

// Loads variation `from`, starts a voice, then switches. Every voice must end up free, with key 0
// and pointing at slot 0's recording.
TEST_P(DrumVariation, LoadsRecordingsCountsAndGain)
{
    const VariationCase c = GetParam();
    DRUM d{};
    ASSERT_EQ(DrumCreate(&d, c.id), 0);
    DrumParameterPatch(&d, c.from);
    DrumEvent(&d, 0, 1, 0, 100); // a sounding voice, to see it stopped
    ASSERT_EQ(DrumParameterPatch(&d, c.request), 0);
    EXPECT_EQ(d.variation, c.stored);
    const BANKRECORDING* rec = BankSet(c.set);
    // Only the first four slots are compared with the bank set.
    for (int s = 0; s < c.sampleCount && s < 4; ++s) {
        EXPECT_EQ(d.sample[s], rec[s].data) << "slot " << s;
        EXPECT_EQ(d.length[s], rec[s].byteLength / 2);
    }
    EXPECT_EQ(d.sampleCount, c.sampleCount);
    EXPECT_EQ(d.layerCount, c.layerCount);
    EXPECT_EQ(d.rrCount, c.rrCount);
    EXPECT_EQ(d.gain, c.gain);
    EXPECT_EQ(d.currentVoice, 0);
    for (const DrumVoice& v : d.voice) {
        EXPECT_EQ(v.key, 0);
        EXPECT_EQ(v.state, kVoiceFree);
        EXPECT_EQ(v.data, d.sample[0]);
        EXPECT_EQ(v.length, d.length[0]);
    }
}

// Toms index kFirstTom + (id-30)*4 + variation, and hi-hats kFirstHiHat + (id-40)*5 + variation.
// An out-of-range tom, hi-hat or ride request is stored but keeps the previous recordings, e.g.
// tom 32 from 1 asking 4 uses offset 2*4+1. Crash variation 9 clamps to 3, and crash 51's
// variation 1 has two layers.
INSTANTIATE_TEST_SUITE_P(
    Drums, DrumVariation,
    ::testing::Values(VariationCase{10, 0, 9, 8, kFirstKick + 8, 2, 1, 2, 1.0f}, // clamped to the last kick
                      VariationCase{11, 0, 100, 8, kFirstKick + 8, 2, 1, 2, 1.0f},
                      VariationCase{10, 0, 6, 6, kFirstKick + 6, 2, 1, 2, 0.8f},
                      VariationCase{10, 0, 1, 1, kFirstKick + 1, 4, 1, 4, 1.0f},
                      VariationCase{10, 3, -5, 0, kFirstKick, 4, 1, 4, 1.0f}, // never before the table
                      VariationCase{20, 0, 8, 7, kFirstSnare + 7, 4, 1, 4, 1.3f},
                      VariationCase{21, 0, 3, 3, kFirstSnare + 3, 4, 1, 4, 1.3f},
                      VariationCase{20, 3, 4, 4, kFirstSnare + 4, 4, 1, 4, 1.0f},
                      VariationCase{20, 0, LONG_MIN, 0, kFirstSnare, 4, 1, 4, 1.0f},
                      VariationCase{22, 0, 7, 7, kFirstSticks, 4, 1, 4, 1.0f},
                      VariationCase{23, 4, 1, 1, kFirstSideStick, 4, 1, 4, 1.0f},
                      VariationCase{23, 0, 3, 3, kFirstSideStick + 1, 4, 1, 4, 1.0f},
                      VariationCase{23, 0, 7, 7, kFirstSideStick + 2, 4, 1, 4, 1.0f},
                      VariationCase{23, 0, -1, -1, kFirstSideStick + 2, 4, 1, 4, 1.0f},
                      VariationCase{24, 0, 3, 3, kFirstSlap, 1, 1, 0, 1.0f},
                      VariationCase{30, 0, 3, 3, kFirstTom + 3, 1, 1, 0, 1.2f},
                      VariationCase{34, 1, 0, 0, kFirstTom + 4 * 4, 1, 1, 0, 1.2f},
                      VariationCase{32, 1, 4, 4, kFirstTom + 2 * 4 + 1, 1, 1, 0,
                                    0.5f}, // keeps tom variation 1
                      VariationCase{31, 2, -3, -3, kFirstTom + 1 * 4 + 2, 1, 1, 0, 0.5f},
                      VariationCase{42, 0, 5, 4, kFirstHiHat + 2 * 5 + 4, 3, 1, 3, 0.7f},
                      VariationCase{41, 0, 1, 1, kFirstHiHat + 1 * 5 + 1, 4, 1, 4, 1.3f},
                      VariationCase{44, 0, 3, 3, kFirstHiHat + 4 * 5 + 3, 3, 1, 3, 0.5f},
                      VariationCase{40, 2, LONG_MAX, 4, kFirstHiHat + 4, 3, 1, 3, 0.8f},
                      VariationCase{43, 2, -1, -1, kFirstHiHat + 3 * 5 + 2, 4, 1, 4, 1.0f},
                      VariationCase{50, 0, 9, 3, kFirstCrash + 3, 2, 2, 0, 1.1f},
                      VariationCase{51, 0, 1, 1, kFirstCrash + 4 + 1, 2, 2, 0, 0.9f},
                      VariationCase{51, 2, 0, 0, kFirstCrash + 4, 1, 1, 0, 0.8f},
                      VariationCase{60, 0, 5, 5, kFirstRide + 5, 4, 1, 4, 0.8f},
                      VariationCase{61, 0, 2, 2, kFirstRide + 6 + 2, 3, 1, 3, 0.7f},
                      VariationCase{61, 3, 6, 6, kFirstRide + 6 + 3, 3, 1, 3, 1.0f},
                      VariationCase{62, 0, 4, 4, kFirstRideBell + 4, 4, 1, 4, 0.9f},
                      VariationCase{62, 2, 0, 0, kFirstRideBell, 1, 1, 0, 0.9f},
                      VariationCase{70, 0, 12, 12, kFirstChina, 1, 1, 0, 0.9f},
                      VariationCase{71, 0, 2, 2, kFirstSplash, 1, 1, 0, 0.9f},
                      VariationCase{71, 0, 3, 3, kFirstSplash + 1, 1, 1, 0, 0.9f},
                      VariationCase{71, 1, 4, 4, kFirstSplash + 1, 1, 1, 0, 0.9f}));

// Id 12 has no table, so only its voices stop: variation, gain and samples stay untouched.
TEST(DrumVariation, UnknownIdOnlyStopsItsVoices)
{
    DRUM d{};
    d.id = 12;
    d.variation = 5;
    d.gain = 0.25f;
    DrumParameterPatch(&d, 2);
    EXPECT_EQ(d.variation, 5);
    EXPECT_EQ(d.gain, 0.25f);
    EXPECT_EQ(d.sample[0], nullptr);
}

TEST(DrumVariation, RoundRobinCarriesOnAcrossVariationChanges)
{
    DRUM d{};
    DrumCreate(&d, 10);
    for (int i = 0; i < 3; ++i)
        DrumEvent(&d, 0, 1, 0, 100);
    DrumParameterPatch(&d, 1);
    // The round-robin counter survives the switch, so the fourth hit uses position 3 of the
    // four-take table.
    EXPECT_EQ(d.rrCounter, 3);
    DrumEvent(&d, 0, 1, 0, 100);
    // The switch reset currentVoice, so the next hit takes slot 1.
    EXPECT_EQ(d.voice[1].data, d.sample[iRound_4[3]]);
}

TEST(DrumVariation, CreateGivesEachIdItsPanAndVariationZeroGain)
{
    struct CreateCase {
        int id;
        float gain, pan;
    };
    const CreateCase cases[] = {
        {10, 1.0f, 0.0f},  {24, 1.0f, 0.0f}, {30, 1.1f, -0.4f}, {33, 1.2f, 0.2f}, {34, 1.2f, 0.4f},
        {40, 1.0f, 0.3f},  {41, 0.9f, 0.3f}, {42, 0.7f, 0.3f},  {50, 0.8f, 0.5f}, {51, 0.8f, -0.5f},
        {60, 1.0f, -0.5f}, {61, 1.0f, 0.3f}, {62, 0.9f, -0.5f}, {70, 0.9f, 0.3f}, {71, 0.9f, 0.4f},
    };
    for (const CreateCase& c : cases) {
        DRUM d{};
        // DrumCreate must leave rrCounter alone, as CoreCreate relies on.
        d.rrCounter = 7;
        ASSERT_EQ(DrumCreate(&d, c.id), 0);
        EXPECT_EQ(d.id, c.id);
        EXPECT_EQ(d.gain, c.gain) << c.id;
        EXPECT_EQ(d.pan, c.pan) << c.id;
        EXPECT_EQ(d.variation, 0);
        EXPECT_EQ(d.rrCounter, 7);
    }
}

TEST(DrumVariation, ParameterTwentySelectsTheVariation)
{
    DRUM d{};
    DrumCreate(&d, 20);
    // Parameter 19 is accepted (returns 0) but changes nothing. Only 20 sets the variation.
    EXPECT_EQ(DrumParameter(&d, 19, 3), 0);
    EXPECT_EQ(d.variation, 0);
    EXPECT_EQ(DrumParameter(&d, 20, 3), 0);
    EXPECT_EQ(d.variation, 3);
    EXPECT_EQ(DrumParameter(nullptr, 20, 3), -1);
    EXPECT_EQ(DrumParameterPatch(nullptr, 3), -1);
    EXPECT_EQ(DrumCreate(nullptr, 10), -1);
}

TEST(DrumVariation, CrashLayersSplitAtVelocity64)
{
    DRUM d{};
    DrumCreate(&d, 50);
    DrumParameterPatch(&d, 1);
    // Crash variation 1 has two layers: velocity 63 plays slot 0, velocity 64 plays slot 1.
    // Variation 0 has one sample, so even 127 plays slot 0.
    DrumEvent(&d, 0, 1, 0, 63);
    EXPECT_EQ(d.voice[1].data, d.sample[0]);
    DrumEvent(&d, 0, 1, 0, 64);
    EXPECT_EQ(d.voice[2].data, d.sample[1]);
    DrumParameterPatch(&d, 0);
    DrumEvent(&d, 0, 1, 0, 127);
    EXPECT_EQ(d.voice[1].data, d.sample[0]);
}

} // namespace
