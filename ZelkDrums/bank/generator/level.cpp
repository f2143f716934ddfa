#include "ZelkDrums/bank/generator/level.h"

#include <algorithm>
#include <cmath>

#include "ZelkDrums/bank/generator/process.h"

namespace drumgen {
namespace {

using namespace drumbank;

// Level of the kick; the other drums sit relative to it.
constexpr double kKitLevel = -22.8;

// Highest peak of the kick as the kit plays it at full velocity; the other
// drums struck with it peak below.
constexpr double kKickPeak = -11.3;

// How far above its place in the balance a set may come up to reach its
// drum's peak ceiling, in dB.
constexpr double kMaxLift = 4.0;

double Seconds(const Set& set)
{
    switch (set.kind) {
    case kKick: return 0.6;
    case kSnare: return 0.7;
    case kSticks:
    case kSlap: return 0.35;
    case kSideStick: return 0.4;
    case kTom: return 1.6;
    case kHiHat: {
        static constexpr double kHat[5] = {0.8, 0.5, 3.0, 1.2, 2.0}; // closed, pedal, open, half, full
        return kHat[set.instrument];
    }
    case kCrash: return 4.5;
    case kRide:
    case kRideBell: return 4.0;
    case kChina: return 4.0;
    case kSplash: return 2.0;
    }
    return 1.0;
}

// Where each drum sits against the kick, in dB.
double Balance(const Set& set)
{
    switch (set.kind) {
    case kKick: return 0.0;
    case kSnare: return -1.5;
    case kSticks: return -9.0;
    case kSideStick: return -7.0;
    case kSlap: return -5.0;
    case kTom: return -3.0;
    case kHiHat: {
        static constexpr double kHat[5] = {-5.0, -9.0, -4.0, -5.0, -4.0}; // closed, pedal, open, half, full
        return kHat[set.instrument];
    }
    case kCrash:
    case kRide:
    case kChina: return -1.5;
    case kRideBell:
    case kSplash: return -3.5;
    }
    return 0.0;
}

// Highest peak a drum may reach as the kit plays it at full velocity, in
// dB of full scale: a drummer striking kick, snare, hi-hat, a tom and a crash
// at once must stay below full scale on the main output. The other drums
// are never struck all together with these and keep their peaks.
double PeakCeiling(const Set& set)
{
    switch (set.kind) {
    case kKick: return kKickPeak;
    case kSnare: return kKickPeak - 5.0;
    case kTom: return kKickPeak - 8.5;
    case kHiHat: return kKickPeak - (set.instrument == 0 ? 7.5 : 9.5); // the closed hat strikes hardest
    case kCrash: return kKickPeak - 6.5;
    case kChina:
    case kSplash: return kKickPeak - 8.5;
    default: return 0.0; // no ceiling beyond full scale
    }
}

// The gain at which the kit engine plays each variation.
double PlayGain(const Set& set)
{
    static constexpr double kTomGain[2][4] = {{1.1, 0.5, 0.5, 1.2}, {1.2, 0.5, 0.5, 1.2}};
    static constexpr double kHatGain[5][5] = {{1.0, 1.3, 1.0, 1.0, 0.8},
                                            {0.9, 1.3, 1.0, 1.0, 0.8},
                                            {0.7, 1.3, 1.0, 0.6, 0.7},
                                            {0.9, 1.3, 1.0, 0.7, 0.8},
                                            {0.9, 1.3, 1.0, 0.5, 0.8}};
    static constexpr double kCrashGain[2][4] = {{0.8, 0.8, 0.8, 1.1}, {0.8, 0.9, 0.9, 0.5}};
    static constexpr double kRideGain[2][6] = {{1.0, 0.8, 0.8, 0.8, 0.8, 0.8}, {1.0, 1.0, 0.7, 1.0, 1.0, 1.0}};
    const int i = set.instrument, v = set.variation;
    switch (set.kind) {
    case kKick: return v == 6 ? 0.8 : 1.0;
    case kSnare: return v == 3 || v == 5 || v == 7 ? 1.3 : 1.0;
    case kTom: return kTomGain[i < 3 ? 0 : 1][v];
    case kHiHat: return kHatGain[i][v];
    case kCrash: return kCrashGain[i][v];
    case kRide: return kRideGain[i][v];
    case kRideBell:
    case kChina:
    case kSplash: return 0.9;
    default: return 1.0;
    }
}

void Scale(std::vector<float>& x, double db)
{
    const float g = static_cast<float>(std::pow(10.0, db / 20.0));
    for (float& v : x)
        v *= g;
}

} // namespace

size_t LengthLimit(const Set& set)
{
    return static_cast<size_t>(Seconds(set) * kBankRate);
}

double HitLevel(const std::vector<float>& x)
{
    // ITU-R BS.1770 K-weighting at 48 kHz: the head's high shelf, then the
    // low cut, as biquads in direct form I.
    struct Biquad {
        double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double Run(double in)
        {
            const double out = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = in;
            y2 = y1;
            y1 = out;
            return out;
        }
    };
    Biquad shelf{1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585};
    Biquad lowCut{1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
    const size_t n = std::min(x.size(), static_cast<size_t>(0.1 * kBankRate));
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double y = lowCut.Run(shelf.Run(x[i]));
        sum += y * y;
    }
    return 10.0 * std::log10(sum / static_cast<double>(std::max<size_t>(n, 1)) + 1e-30);
}

void Level(const Set& set, std::vector<std::vector<float>>& takes)
{
    const double playGainDb = 20.0 * std::log10(PlayGain(set));
    const double target = kKitLevel + Balance(set) - playGainDb;
    const double ceiling = std::pow(10.0, (PeakCeiling(set) - playGainDb) / 20.0);
    const bool layered = set.kind == kCrash && takes.size() == 2;
    // The soft hit of a two-layer crash keeps its own distance below the
    // hard one, 4 to 12 dB.
    const double softBelow =
        layered ? std::clamp(HitLevel(takes[1]) - HitLevel(takes[0]), 4.0, 12.0) : 0.0;
    auto targetOf = [&](size_t i) { return layered && i == 0 ? target - softBelow : target; };
    // Bring each take to its level and turn down the strokes that rise above
    // the drum's ceiling; again, since that lowers the level a little.
    for (size_t i = 0; i < takes.size(); ++i) {
        Scale(takes[i], targetOf(i) - HitLevel(takes[i]));
        for (int pass = 0; pass < 12 && LimitPeaks(takes[i], ceiling); ++pass)
            Scale(takes[i], targetOf(i) - HitLevel(takes[i]));
    }
    // A set whose strokes all peak below the ceiling comes up a little, so
    // that every variation of a drum hits about as hard.
    double room = 0.0;
    if (PeakCeiling(set) < 0.0) {
        room = kMaxLift;
        for (const auto& x : takes)
            room = std::max(0.0, std::min(room, 20.0 * std::log10(ceiling / Peak(x))));
    }
    // No take may reach full scale; a set stays together when one would.
    double over = 0.0;
    for (const auto& x : takes)
        over = std::max(over, 20.0 * std::log10(Peak(x)) + room - 20.0 * std::log10(0.95));
    for (auto& x : takes)
        Scale(x, room - over);
}

} // namespace drumgen
