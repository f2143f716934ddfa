// Properties of the embedded recording bank, read through the engine's own pointers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ZelkDrums/bank/bank.h"
#include "ZelkDrums/source/drum.h"
#include "ZelkDrums/source/kittable.h"
#include "tests/drums/bankmeasures.h"
#include "tests/drums/kitpeaks.h"

namespace {

using namespace drumbank;
using drumtest::Db;
using drumtest::Loudness;
using drumtest::kMs;
using drumtest::Peak;
using drumtest::Rms;

constexpr long k100Ms = 100 * kMs;

long Samples(const BANKRECORDING& r)
{
    return static_cast<long>(r.byteLength / 2);
}

const char* KindName(Kind kind)
{
    static constexpr const char* kNames[] = {"kick",   "snare", "sticks", "side stick", "slap",  "tom",
                                             "hi-hat", "crash", "ride",   "ride bell",  "china", "splash"};
    return kNames[kind];
}

std::string SetName(int s)
{
    const Set& set = kSets[s];
    return std::string(KindName(set.kind)) + " " + std::to_string(set.instrument + 1) + ", variation " +
           std::to_string(set.variation);
}

bool Layered(const Set& set)
{
    return set.kind == kCrash && set.count == 2;
}

TEST(DrumBank, CountsPerDrum)
{
    std::map<Kind, int> count;
    for (const Set& s : kSets)
        count[s.kind] += s.count;
    const std::map<Kind, int> expected = {{kKick, 22}, {kSnare, 32},    {kSticks, 4}, {kSideStick, 12},
                                          {kSlap, 1},  {kTom, 20},      {kHiHat, 90}, {kCrash, 14},
                                          {kRide, 42}, {kRideBell, 18}, {kChina, 1},  {kSplash, 2}};
    EXPECT_EQ(count, expected);
    EXPECT_EQ(BankRecordings.size(), 258u);
}

// Each role holds a hit with its tail, no longer than its kind of drum rings
// (in ms), and the whole bank stays near 40 million bytes.
TEST(DrumBank, LengthsFitTheirRolesAndTheBank)
{
    struct Range {
        long loMs, hiMs;
    };
    const Range kHat[5] = {{50, 800}, {50, 500}, {50, 3000}, {50, 1200}, {50, 2000}};
    const std::map<Kind, Range> ranges = {
        {kKick, {50, 600}},       {kSnare, {50, 700}},      {kSticks, {50, 350}},   {kSideStick, {50, 400}},
        {kSlap, {50, 350}},       {kTom, {50, 1600}},       {kCrash, {300, 4500}},  {kRide, {300, 4000}},
        {kRideBell, {300, 4000}}, {kChina, {300, 4000}},    {kSplash, {300, 2000}}};
    int64_t bytes = 0;
    for (int s = 0; s < kSetCount; ++s) {
        const Range r = kSets[s].kind == kHiHat ? kHat[kSets[s].instrument] : ranges.at(kSets[s].kind);
        for (int i = 0; i < kSets[s].count; ++i) {
            const BANKRECORDING& rec = BankSet(s)[i];
            bytes += rec.byteLength;
            EXPECT_LE(rec.byteLength / 2, INT32_MAX);
            EXPECT_GE(Samples(rec), r.loMs * kMs) << SetName(s) << " take " << i;
            EXPECT_LE(Samples(rec), r.hiMs * kMs) << SetName(s) << " take " << i;
        }
    }
    EXPECT_GT(bytes, 30'000'000);
    EXPECT_LT(bytes, 50'000'000);
}

TEST(DrumBank, NoRecordingAppearsTwice)
{
    int odd = 0;
    for (size_t i = 0; i < BankRecordings.size(); ++i) {
        const BANKRECORDING& a = BankRecordings[i];
        odd += a.byteLength % 2;
        for (size_t j = 0; j < i; ++j) {
            const BANKRECORDING& b = BankRecordings[j];
            EXPECT_NE(a.data, b.data);
            const bool same = Samples(a) == Samples(b) &&
                              std::memcmp(a.data, b.data, static_cast<size_t>(Samples(a)) * 2) == 0;
            EXPECT_FALSE(same) << "recordings " << j << " and " << i;
        }
    }
    EXPECT_EQ(odd, 1); // the one recording whose last byte never plays
}

// What a drummer hears hit after hit, for every variation of every drum: each
// recording starts on its stroke, neither clips nor is silent, and dies away
// to silence; round robins are audibly different strokes of one level.
TEST(DrumBank, EveryVariationPlaysRealHitsOfOneLevel)
{
    for (int s = 0; s < kSetCount; ++s) {
        SCOPED_TRACE(SetName(s));
        const Set& set = kSets[s];
        const BANKRECORDING* r = BankSet(s);
        std::vector<double> levels;
        for (int i = 0; i < set.count; ++i) {
            const long n = Samples(r[i]);
            const double peak = Peak(r[i].data, n);
            long onset = 0;
            while (onset < n && std::abs(r[i].data[onset]) < 0.1 * peak * 32768.0)
                ++onset;
            EXPECT_LE(onset, 3 * kMs) << "take " << i << ": silence before the stroke";
            EXPECT_LT(peak, 32767.0 / 32768.0) << "take " << i << " clips";
            EXPECT_GT(Db(Rms(r[i].data, n, k100Ms)), -45.0) << "take " << i << " is all but silent";
            EXPECT_EQ(r[i].data[n - 1], 0) << "take " << i;
            EXPECT_LT(Peak(r[i].data + n - 32, 32), 0.01 * peak) << "take " << i << " is not faded out";
            levels.push_back(Loudness(r[i].data, n, k100Ms));
        }
        if (set.count < 2 || Layered(set))
            continue; // a single recording, or a soft and a hard layer
        const auto [lo, hi] = std::minmax_element(levels.begin(), levels.end());
        EXPECT_LE(*hi - *lo, 1.5);
        for (int i = 0; i < set.count; ++i)
            for (int j = 0; j < i; ++j)
                EXPECT_GE(drumtest::DifferenceDb(r[i].data, Samples(r[i]), r[j].data, Samples(r[j]), k100Ms), -12.0)
                    << "takes " << j << " and " << i << " sound alike";
    }
}

TEST(DrumBank, SoftCrashLayersAreSofterHitsOfTheSameCymbal)
{
    for (int s = kFirstCrash; s < kFirstCrash + 8; ++s) {
        if (!Layered(kSets[s]))
            continue;
        const BANKRECORDING& soft = BankSet(s)[0];
        const BANKRECORDING& hard = BankSet(s)[1];
        EXPECT_LT(Loudness(soft.data, Samples(soft), k100Ms), Loudness(hard.data, Samples(hard), k100Ms) - 3.0)
            << SetName(s);
    }
}

// Loudness of a drum as the kit plays it: its recordings' (the hard layer of
// a two-layer crash) at the gain the variation gives the drum.
double PlayedLevel(int id, long variation)
{
    DRUM d{};
    DrumCreate(&d, id);
    DrumParameterPatch(&d, variation);
    const int first = d.layerCount == 2 ? 1 : 0;
    const int count = d.layerCount == 2 ? 1 : std::max(d.rrCount, 1);
    double sum = 0.0;
    for (int i = first; i < first + count; ++i)
        sum += Loudness(d.sample[i], d.length[i], k100Ms);
    return sum / count + Db(d.gain);
}

TEST(DrumBank, EveryKitIsBalancedLikeADrummersKit)
{
    using namespace Steinberg::Vst::ZelkDrums;
    for (int kit = 0; kit < kKitCount; ++kit) {
        SCOPED_TRACE("kit " + std::to_string(kit));
        const KitRow& row = KitRowOf(kit);
        const double snare = PlayedLevel(20, row.snare);
        EXPECT_NEAR(PlayedLevel(10, row.kick), snare, 3.0) << "kick";
        for (int tom = 30; tom <= 34; ++tom)
            EXPECT_NEAR(PlayedLevel(tom, row.toms), snare, 4.0) << "tom " << tom;
        const double hat = PlayedLevel(40, row.hihats);
        EXPECT_LE(hat, snare - 2.0) << "closed hi-hat";
        EXPECT_GE(hat, snare - 6.0) << "closed hi-hat";
        for (int id : {50, 51})
            EXPECT_NEAR(PlayedLevel(id, row.crashes), snare, 3.0) << "crash " << id;
        for (int id : {60, 61})
            EXPECT_NEAR(PlayedLevel(id, row.rides), snare, 3.0) << "ride " << id;
    }
}

TEST(DrumBank, KitStruckTogetherAtFullVelocityStaysBelowFullScale)
{
    EXPECT_LE(Db(drumtest::LoudestMomentPeak()), -1.0);
}

// Loud enough to work with and well below full scale. The headroom rule
// above caps the kit's sharpest strokes, so the groove of real recordings
// peaks between -12 and -10 dB.
TEST(DrumBank, GrooveAtVelocity100PeaksWellBelowFullScaleInEveryKit)
{
    using namespace Steinberg::Vst::ZelkDrums;
    for (int kit = 0; kit < kKitCount; ++kit) {
        const KitRow& row = KitRowOf(kit);
        const double peak = Db(drumtest::GroovePeak(
            {row.kick, row.snare, row.kick2, row.snare2, row.toms, row.hihats, row.crashes, row.rides}));
        EXPECT_LE(peak, -4.0) << "kit " << kit;
        EXPECT_GE(peak, -12.0) << "kit " << kit;
    }
}

} // namespace
