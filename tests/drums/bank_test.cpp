// Properties of the embedded recording bank, read through the engine's own pointers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ZelkDrums/bank/bank.h"
#include "ZelkDrums/source/kittable.h"
#include "tests/drums/bankmeasures.h"
#include "tests/drums/kitpeaks.h"

namespace {

using namespace drumbank;
using drumtest::Centroid;
using drumtest::Db;
using drumtest::Peak;
using drumtest::Rms;

long Samples(const BANKRECORDING& r)
{
    return static_cast<long>(r.byteLength / 2);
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

TEST(DrumBank, LengthsLieInTheirRanges)
{
    struct Range {
        long lo, hi;
    };
    const Range kHat[5] = {{6208, 68569}, {5702, 20695}, {55871, 317789}, {15279, 74136}, {34076, 132420}};
    const std::map<Kind, Range> ranges = {
        {kKick, {6445, 14393}},      {kSnare, {10366, 23159}}, {kSticks, {10948, 11540}},
        {kSideStick, {4854, 11151}}, {kSlap, {3906, 3906}},    {kTom, {19303, 83942}},
        {kCrash, {121266, 275474}},  {kRide, {80624, 344422}}, {kRideBell, {87936, 260321}},
        {kChina, {193531, 193531}},  {kSplash, {52956, 59634}}};
    for (int s = 0; s < kSetCount; ++s) {
        const Range r = kSets[s].kind == kHiHat ? kHat[kSets[s].instrument] : ranges.at(kSets[s].kind);
        for (int i = 0; i < kSets[s].count; ++i) {
            const long n = Samples(BankSet(s)[i]);
            EXPECT_GE(n, r.lo) << "set " << s << " take " << i;
            EXPECT_LE(n, r.hi) << "set " << s << " take " << i;
        }
    }
}

TEST(DrumBank, RecordingsStartAtTheAttackAndEndInSilenceWithoutClipping)
{
    int odd = 0;
    for (const BANKRECORDING& r : BankRecordings) {
        const long n = Samples(r);
        ASSERT_GT(n, 1000);
        odd += r.byteLength % 2;
        const double peak = Peak(r.data, n);
        EXPECT_LT(peak, 32767.0 / 32768.0);
        EXPECT_GT(peak, 0.02); // levelled to the kit's balance, not to full scale
        EXPECT_GT(Peak(r.data, 88), 0.1 * peak) << "silence before the attack";
        EXPECT_EQ(r.data[n - 1], 0);
        EXPECT_LT(Peak(r.data + n - 32, 32), 0.01 * peak) << "not faded out";
    }
    EXPECT_EQ(odd, 1);
}

TEST(DrumBank, RoundRobinsAreDistinctHitsOfMatchedLevel)
{
    for (int s = 0; s < kSetCount; ++s) {
        const Set& set = kSets[s];
        if (set.count < 2 || set.kind == kCrash)
            continue; // two-layer crashes are layers
        const BANKRECORDING* r = BankSet(s);
        std::vector<double> levels;
        for (int i = 0; i < set.count; ++i) {
            levels.push_back(Db(Rms(r[i].data, Samples(r[i]), 11025)));
            for (int j = 0; j < i; ++j) {
                const bool same =
                    Samples(r[i]) == Samples(r[j]) &&
                    std::memcmp(r[i].data, r[j].data, static_cast<size_t>(r[i].byteLength)) == 0;
                EXPECT_FALSE(same) << "set " << s << " takes " << j << " and " << i;
            }
        }
        const auto [lo, hi] = std::minmax_element(levels.begin(), levels.end());
        EXPECT_LE(*hi - *lo, 1.5) << "set " << s;
    }
}

TEST(DrumBank, SoftCrashLayersAreQuieterAndDarker)
{
    for (int s = kFirstCrash; s < kFirstCrash + 8; ++s) {
        if (kSets[s].count != 2)
            continue;
        const BANKRECORDING& soft = BankSet(s)[0];
        const BANKRECORDING& hard = BankSet(s)[1];
        EXPECT_LT(Db(Rms(soft.data, Samples(soft), 22050)), Db(Rms(hard.data, Samples(hard), 22050)) - 3.0);
        EXPECT_LT(Centroid(soft.data, Samples(soft)), Centroid(hard.data, Samples(hard)));
    }
}

double MeanCentroid(Kind kind)
{
    double sum = 0.0;
    int n = 0;
    for (int s = 0; s < kSetCount; ++s) {
        if (kSets[s].kind != kind)
            continue;
        for (int i = 0; i < kSets[s].count; ++i, ++n)
            sum += Centroid(BankSet(s)[i].data, Samples(BankSet(s)[i]));
    }
    return sum / n;
}

TEST(DrumBank, BrightnessRisesFromKickToTomsToSnareToHiHats)
{
    const double kick = MeanCentroid(kKick), toms = MeanCentroid(kTom);
    const double snare = MeanCentroid(kSnare), hats = MeanCentroid(kHiHat);
    EXPECT_LT(kick, toms);
    EXPECT_LT(toms, snare);
    EXPECT_LT(snare, hats);
}

// Strongest frequency between 40 and 400 Hz over the start of the hit.
double Fundamental(const BANKRECORDING& r)
{
    constexpr size_t kSize = 16384;
    std::vector<std::complex<double>> buf(kSize);
    for (size_t i = 0; i < kSize && static_cast<long>(i) < Samples(r); ++i)
        buf[i] = r.data[i] * (0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / kSize));
    drumtest::Fft(buf);
    size_t best = 0;
    for (size_t k = 40 * kSize / 44100; k < 400 * kSize / 44100; ++k)
        if (std::abs(buf[k]) > std::abs(buf[best]))
            best = k;
    return static_cast<double>(best) * 44100.0 / kSize;
}

TEST(DrumBank, TomsArePitchedFromLowToHigh)
{
    for (int v = 0; v < 4; ++v)
        for (int t = 0; t + 1 < 5; ++t)
            EXPECT_LT(Fundamental(BankSet(kFirstTom + t * 4 + v)[0]),
                      Fundamental(BankSet(kFirstTom + (t + 1) * 4 + v)[0]))
                << "variation " << v << " tom " << t + 1;
}

TEST(DrumBank, HiHatsRingLongerFromPedalToClosedHalfFullAndOpen)
{
    static constexpr int kByLength[5] = {1, 0, 3, 4, 2}; // pedal, closed, half-open, full, open
    for (int v = 0; v < 5; ++v) {
        for (int k = 0; k + 1 < 5; ++k) {
            const BANKRECORDING& shorter = BankSet(kFirstHiHat + kByLength[k] * 5 + v)[0];
            const BANKRECORDING& longer = BankSet(kFirstHiHat + kByLength[k + 1] * 5 + v)[0];
            EXPECT_LT(Samples(shorter), Samples(longer)) << "variation " << v;
        }
    }
}

TEST(DrumBank, LoFiVariationsAreBandLimited)
{
    // The lo-fi snare (variation 2) against the standard one.
    EXPECT_LT(Centroid(BankSet(kFirstSnare + 2)[0].data, Samples(BankSet(kFirstSnare + 2)[0])),
              0.5 * Centroid(BankSet(kFirstSnare)[0].data, Samples(BankSet(kFirstSnare)[0])));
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

bool IsCymbal(Kind kind)
{
    return kind == kHiHat || kind == kCrash || kind == kRide || kind == kRideBell;
}

// What a drummer hears when playing each variation hit after hit: the stroke is
// the loudest moment, round robins are audibly different strokes of one level,
// every take and layer of a cymbal is the same plate, and hi-hats have body.
TEST(DrumBank, EveryVariationPlaysLikeOneRealInstrument)
{
    constexpr long k200Ms = 8820;
    for (int s = 0; s < kSetCount; ++s) {
        SCOPED_TRACE(SetName(s));
        const Set& set = kSets[s];
        const BANKRECORDING* r = BankSet(s);
        std::vector<std::vector<double>> patterns;
        std::vector<double> levels;
        for (int i = 0; i < set.count; ++i) {
            const long n = Samples(r[i]);
            // The loudest 10 ms lie within the first 15 ms.
            EXPECT_LE(drumtest::LoudestFrameMs(r[i].data, n), 5.0) << "take " << i;
            levels.push_back(Db(Rms(r[i].data, n, k200Ms)));
            if (IsCymbal(set.kind))
                patterns.push_back(drumtest::PartialPattern(r[i].data, n));
            if (set.kind == kHiHat) {
                const double body = drumtest::BandShare(r[i].data, n, 300.0, 3000.0);
                if (set.instrument == 1) { // the pedal hat's chick
                    EXPECT_GE(body, 0.10) << "take " << i;
                } else {
                    EXPECT_GE(body, 0.03) << "take " << i;
                    EXPECT_LE(body, 0.15) << "take " << i;
                }
            }
        }
        for (size_t i = 0; i < patterns.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                EXPECT_GE(drumtest::Correlation(patterns[i], patterns[j]), 0.75)
                    << "takes " << j << " and " << i << " ring different partials";
        if (set.count < 2 || set.kind == kCrash)
            continue; // a single recording, or a soft and a hard layer
        const auto [lo, hi] = std::minmax_element(levels.begin(), levels.end());
        EXPECT_LE(*hi - *lo, 1.5);
        for (int i = 0; i < set.count; ++i)
            for (int j = 0; j < i; ++j)
                EXPECT_GE(drumtest::DifferenceDb(r[i].data, Samples(r[i]), r[j].data, Samples(r[j]), k200Ms),
                          -15.0)
                    << "takes " << j << " and " << i << " sound alike";
    }
}

TEST(DrumBank, KitStruckTogetherAtFullVelocityStaysBelowFullScale)
{
    EXPECT_LE(Db(drumtest::LoudestMomentPeak()), -1.0);
}

TEST(DrumBank, GrooveAtVelocity100KeepsHeadroomInEveryKit)
{
    using namespace Steinberg::Vst::ZelkDrums;
    for (int kit = 0; kit < kKitCount; ++kit) {
        const KitRow& row = KitRowOf(kit);
        const double peak = Db(drumtest::GroovePeak(
            {row.kick, row.snare, row.kick2, row.snare2, row.toms, row.hihats, row.crashes, row.rides}));
        EXPECT_LE(peak, -4.0) << "kit " << kit;
        EXPECT_GE(peak, -14.0) << "kit " << kit;
    }
}

} // namespace
