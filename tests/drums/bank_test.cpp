// Properties of the embedded recording bank, read through the engine's own pointers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "ZelkDrums/bank/bank.h"
#include "ZelkDrums/source/drum.h"
#include "ZelkDrums/source/kittable.h"
#include "tests/drums/bankallowances.h"
#include "tests/drums/bankmeasures.h"
#include "tests/drums/kitgroove.h"

namespace {

using namespace drumbank;
using drumtest::Db;
using drumtest::kMs;
using drumtest::Loudness;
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

// Each recording holds a hit with its tail, no longer than the longest the
// bank takes, and the whole bank stays within about 80 million bytes.
TEST(DrumBank, LengthsFitTheBank)
{
    int64_t bytes = 0;
    for (int s = 0; s < kSetCount; ++s)
        for (int i = 0; i < kSets[s].count; ++i) {
            const BANKRECORDING& rec = BankSet(s)[i];
            bytes += rec.byteLength;
            EXPECT_GE(Samples(rec), 50 * kMs) << SetName(s) << " take " << i;
            EXPECT_LE(Samples(rec), 344422) << SetName(s) << " take " << i;
        }
    EXPECT_LE(bytes, 80'000'000);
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

// No click at either end: the first sample is next to silence (50 dB or more
// below the hit's peak), the last one is silence.
TEST(DrumBank, EveryRecordingStartsFromSilenceAndEndsInIt)
{
    for (int s = 0; s < kSetCount; ++s)
        for (int i = 0; i < kSets[s].count; ++i) {
            const BANKRECORDING& r = BankSet(s)[i];
            const long n = Samples(r);
            const double peak = Peak(r.data, n);
            EXPECT_LE(std::abs(r.data[0]), 0.00316 * peak * 32768.0 + 1.0) << SetName(s) << " take " << i;
            EXPECT_EQ(r.data[n - 1], 0) << SetName(s) << " take " << i;
            EXPECT_GT(Db(Rms(r.data, n, k100Ms)), -45.0)
                << SetName(s) << " take " << i << " is all but silent";
        }
}

// Round robins are separate hits of one drum at one strength: as loud as each
// other within 1.5 dB (one gain per set keeps them as recorded), alike in
// brightness, and audibly different strokes. The sets that no source can
// fill so are held to what they are (bankallowances.h).
TEST(DrumBank, RoundRobinsAreAlikeHitsOfOneDrum)
{
    for (int s = 0; s < kSetCount; ++s) {
        const Set& set = kSets[s];
        if (set.count < 2 || Layered(set))
            continue;
        SCOPED_TRACE(SetName(s));
        const drumtest::RoundRobinAllowance allowed = drumtest::RoundRobinAllowanceOf(set);
        const BANKRECORDING* r = BankSet(s);
        std::vector<double> levels, centroids;
        for (int i = 0; i < set.count; ++i) {
            levels.push_back(Loudness(r[i].data, Samples(r[i]), k100Ms));
            centroids.push_back(drumtest::Centroid(r[i].data, Samples(r[i])));
        }
        const auto [lo, hi] = std::minmax_element(levels.begin(), levels.end());
        EXPECT_LE(*hi - *lo, allowed.spreadDb);
        const double mean = std::accumulate(centroids.begin(), centroids.end(), 0.0) / set.count;
        for (int i = 0; i < set.count; ++i)
            EXPECT_NEAR(centroids[i] / mean, 1.0, allowed.brightness)
                << "take " << i << " is brighter or duller";
        for (int i = 0; i < set.count; ++i)
            for (int j = 0; j < i; ++j)
                EXPECT_GE(drumtest::DifferenceDb(r[i].data, Samples(r[i]), r[j].data, Samples(r[j]), k100Ms),
                          -12.0)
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
        EXPECT_LT(Loudness(soft.data, Samples(soft), k100Ms),
                  Loudness(hard.data, Samples(hard), k100Ms) - 3.0)
            << SetName(s);
    }
}

// A fill down the toms falls in pitch: every tom variation has five toms, each
// at least a semitone above the one before.
TEST(DrumBank, FiveTomsRiseBySemitones)
{
    for (int v = 0; v < 4; ++v) {
        double below = 0.0;
        for (int t = 0; t < kTomCount; ++t) {
            const BANKRECORDING& r = BankSet(kFirstTom + t * 4 + v)[0];
            const double pitch = drumtest::Pitch(r.data, Samples(r));
            if (t > 0) {
                EXPECT_GE(12.0 * std::log2(pitch / below), 1.0)
                    << "tom " << t + 1 << " of variation " << v << " at " << pitch << " Hz, the one below at "
                    << below;
            }
            below = pitch;
        }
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
        for (int id : {60, 61}) { // a ride carries the time well under the backbeat
            EXPECT_LE(PlayedLevel(id, row.rides), snare - 3.0) << "ride " << id;
            EXPECT_GE(PlayedLevel(id, row.rides), snare - 9.0) << "ride " << id;
        }
    }
}

// Every recording of every variation of every drum, struck alone at velocity
// 127, stays at or below full scale on both sides.
TEST(DrumBank, NoSingleHitAtFullVelocityExceedsFullScale)
{
    static constexpr int kIds[] = {10, 20, 22, 23, 24, 30, 31, 32, 33, 34, 40,
                                   41, 42, 43, 44, 50, 51, 60, 61, 62, 70, 71};
    std::vector<float> left, right;
    for (int id : kIds)
        for (long variation = 0; variation < 9; ++variation) {
            DRUM d{};
            DrumCreate(&d, id);
            DrumParameterPatch(&d, variation);
            for (int slot = 0; slot < 4; ++slot) {
                if (!d.sample[slot] || slot >= std::max(1, d.layerCount * std::max(d.rrCount, 1)))
                    continue;
                DRUM one = d;
                one.layerCount = 1;
                one.rrCount = 0;
                one.sample[0] = d.sample[slot];
                one.length[0] = d.length[slot];
                DrumEvent(&one, 0, 1, 0, 127);
                left.assign(static_cast<size_t>(one.length[0]) + 1, 0.0f);
                right.assign(left.size(), 0.0f);
                DrumProcess(&one, left.data(), right.data(), static_cast<long>(left.size()));
                double peak = 0.0;
                for (size_t f = 0; f < left.size(); ++f)
                    peak = std::max({peak, std::fabs(static_cast<double>(left[f])),
                                     std::fabs(static_cast<double>(right[f]))});
                EXPECT_LE(peak, 1.0) << "drum " << id << " variation " << variation << " slot " << slot;
            }
        }
}

// The same four-bar groove at velocity 100, rendered in a host through the
// reference instrument's kits that hold the same recordings as Standard and
// Rock: Black Pearl peaks at -3.2 dBFS and reaches -20.6 LUFS, Red Zeppelin
// -3.5 dBFS and -21.6 LUFS. Each of those kits is matched within 3 dB and
// 3 LU, and every other kit is within 2 LU of Standard.
TEST(DrumBank, GroovesAreAsLoudAsTheReferenceKits)
{
    using namespace Steinberg::Vst::ZelkDrums;
    struct Reference {
        double peakDb, lufs;
    };
    const Reference blackPearl{-3.2, -20.6}, redZeppelin{-3.5, -21.6};
    double standard = 0.0;
    for (int kit = 0; kit < kKitCount; ++kit) {
        SCOPED_TRACE("kit " + std::to_string(kit));
        const KitRow& row = KitRowOf(kit);
        const drumtest::Stereo groove = drumtest::Groove(
            {row.kick, row.snare, row.kick2, row.snare2, row.toms, row.hihats, row.crashes, row.rides});
        const double peak = Db(drumtest::PeakOf(groove));
        const double lufs = drumtest::IntegratedLoudness(groove.left, groove.right);
        if (kit == 0)
            standard = lufs;
        if (kit <= 1) {
            const Reference& ref = kit == 0 ? blackPearl : redZeppelin;
            EXPECT_NEAR(peak, ref.peakDb, 3.0);
            EXPECT_NEAR(lufs, ref.lufs, 3.0);
        } else {
            EXPECT_NEAR(lufs, standard, 2.0);
        }
    }
}

} // namespace
