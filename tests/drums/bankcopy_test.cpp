// The bank resampled to another rate: every recording starts next to silence
// and sounds when the bank's own recording does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ZelkDrums/bank/bankcopy.h"
#include "ZelkDrums/bank/quietstart.h"

namespace {

int PeakOf(const BANKRECORDING& r)
{
    int peak = 0;
    for (int64_t i = 0; i < r.byteLength / 2; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(r.data[i])));
    return peak;
}

// Where a recording's energy lies on average, in samples from its start.
double EnergyCentre(const BANKRECORDING& r)
{
    double moment = 0.0, energy = 0.0;
    for (int64_t i = 0; i < r.byteLength / 2; ++i) {
        const double e = static_cast<double>(r.data[i]) * r.data[i];
        moment += static_cast<double>(i) * e;
        energy += e;
    }
    return moment / energy;
}

class BankCopyAtRate : public ::testing::TestWithParam<double> {};

TEST_P(BankCopyAtRate, StartsNextToSilenceAndOnTime)
{
    const auto copy = BankCopy::make(GetParam());
    ASSERT_NE(copy, nullptr);
    for (int i = 0; i < drumbank::kRecordingCount; ++i) {
        const BANKRECORDING& made = copy->recordings()[i];
        ASSERT_GT(made.byteLength, 0) << "recording " << i;
        EXPECT_LE(std::abs(made.data[0]), drumbank::kQuietStart * PeakOf(made)) << "recording " << i;
        // The copy keeps the filter's ringing ahead of a stroke, which
        // delays the stroke a little, never by a millisecond.
        const double seconds = EnergyCentre(BankRecordings[i]) / drumbank::kRecordingRate;
        EXPECT_NEAR(EnergyCentre(made) / GetParam(), seconds, 0.001) << "recording " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, BankCopyAtRate, ::testing::Values(44100.0, 96000.0, 192000.0));

} // namespace
