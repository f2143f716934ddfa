// The bank against the recorded kits it is made from: each recording is its
// source hit, made one channel and resampled, cut before its onset, faded
// after its tail and multiplied by its set's one gain. Nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ZelkDrums/bank/bank.h"
#include "ZelkDrums/bank/generator/catalogue.h"
#include "ZelkDrums/bank/generator/decode.h"
#include "ZelkDrums/bank/generator/process.h"
#include "ZelkDrums/bank/generator/writer.h"
#include "drumbank_sources.h" // generated: kDrumBankSources
#include "tests/drums/bankallowances.h"

namespace {

using namespace drumgen;

// The takes in bank order.
std::vector<const Take*> TakesInBankOrder()
{
    std::vector<const Take*> takes;
    for (const drumbank::Set& set : drumbank::kSets)
        for (const Take& t : SourceOf(set).takes)
            takes.push_back(&t);
    return takes;
}

struct Recording {
    const int16_t* data;
    long length;
};

Recording RecordingAt(size_t i)
{
    return {BankRecordings[i].data, static_cast<long>(BankRecordings[i].byteLength / 2)};
}

double PeakOf(const std::vector<float>& x, size_t from, size_t to)
{
    double p = 0.0;
    for (size_t i = from; i < std::min(to, x.size()); ++i)
        p = std::max(p, std::fabs(static_cast<double>(x[i])));
    return p;
}

class DrumBankSources : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const std::vector<const Take*> takes = TakesInBankOrder();
        ASSERT_EQ(takes.size(), BankRecordings.size());
        ASSERT_EQ(std::size(kDrumBankSources), BankRecordings.size());
        TakeReader reader;
        for (const Take* t : takes)
            sources_.push_back(Prepare(reader.Read(*t), t->semitones));
    }
    static void TearDownTestSuite() { sources_.clear(); }

    static std::vector<std::vector<float>> sources_;
};

std::vector<std::vector<float>> DrumBankSources::sources_;

// Up to its fade, every sample is the source's sample times the set's gain,
// rounded to 16 bits; under the fade it only ever gets quieter.
TEST_F(DrumBankSources, EveryRecordingIsItsSourceTimesOneGain)
{
    size_t first = 0;
    for (const drumbank::Set& set : drumbank::kSets) {
        for (int k = 0; k < set.count; ++k) {
            const size_t i = first + static_cast<size_t>(k);
            const DrumBankSource& p = kDrumBankSources[i];
            SCOPED_TRACE(std::string("recording ") + std::to_string(i) + ": " + p.source);
            EXPECT_EQ(p.gain, kDrumBankSources[first].gain) << "one gain for the whole set";
            const Recording r = RecordingAt(i);
            const std::vector<float>& x = sources_[i];
            ASSERT_LE(static_cast<size_t>(p.start + r.length), x.size());
            std::vector<float> scaled(static_cast<size_t>(r.length));
            for (long j = 0; j < r.length; ++j)
                scaled[static_cast<size_t>(j)] = x[static_cast<size_t>(p.start + j)] * p.gain;
            const std::vector<int16_t> expected = ToPcm(scaled);
            long differ = 0;
            for (long j = 0; j < p.fadeStart; ++j)
                differ += r.data[j] != expected[static_cast<size_t>(j)];
            EXPECT_EQ(differ, 0);
            for (long j = p.fadeStart; j < r.length; ++j)
                EXPECT_LE(std::abs(r.data[j]), std::abs(expected[static_cast<size_t>(j)]) + 1)
                    << "sample " << j;
        }
        first += static_cast<size_t>(set.count);
    }
}

// Nothing that still sounds is cut: the fade starts once the tail has fallen
// 60 dB below the hit's peak. Where a source itself ends sooner, the
// recording runs to that end, and the source must have fallen 50 dB by then.
// The sets no source can fill so are held to what they are (bankallowances.h).
TEST_F(DrumBankSources, TailsDieAwayBeforeTheirFade)
{
    size_t i = 0;
    for (const drumbank::Set& set : drumbank::kSets)
        for (int k = 0; k < set.count; ++k, ++i) {
            const DrumBankSource& p = kDrumBankSources[i];
            const std::vector<float>& x = sources_[i];
            const Recording r = RecordingAt(i);
            const double peak = PeakOf(x, 0, x.size());
            const size_t fadeFrom = static_cast<size_t>(p.start + p.fadeStart);
            const size_t end = static_cast<size_t>(p.start + r.length);
            if (p.endsWithSource) {
                EXPECT_EQ(end, x.size()) << p.source;
            }
            const double faded = 20.0 * std::log10(PeakOf(x, fadeFrom, end) / peak + 1e-12);
            EXPECT_LE(faded, drumtest::TailAllowanceOf(set, p.endsWithSource))
                << p.source << " is cut while it sounds";
            if (end < x.size() && !p.cutAtLimit) {
                EXPECT_LE(20.0 * std::log10(PeakOf(x, end, x.size()) / peak + 1e-12), -60.0) << p.source;
            }
            if (p.cutAtLimit) {
                EXPECT_EQ(r.length, 344422) << p.source << " is cut before the longest length";
            }
        }
}

} // namespace
