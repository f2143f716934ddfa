#include "ZelkDrums/bank/generator/level.h"

#include <algorithm>
#include <cmath>

#include "ZelkDrums/bank/generator/process.h"

namespace drumgen {
namespace {

using namespace drumbank;

// Level of the kick and the snare; the other drums sit relative to them.
constexpr double kKitLevel = -17.0;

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

// Where each drum sits against the snare, in dB.
double Balance(const Set& set)
{
    switch (set.kind) {
    case kKick:
    case kSnare: return 0.0;
    case kSticks: return -8.0;
    case kSideStick: return -6.0;
    case kSlap: return -4.0;
    case kTom: return -2.0;
    case kHiHat: {
        static constexpr double kHat[5] = {-4.0, -8.0, -3.0, -4.0, -3.0};
        return kHat[set.instrument];
    }
    case kCrash:
    case kRide:
    case kChina: return 0.0;
    case kRideBell:
    case kSplash: return -2.0;
    }
    return 0.0;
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

double Peak(const std::vector<float>& x)
{
    float p = 0.0f;
    for (float v : x)
        p = std::max(p, std::fabs(v));
    return p;
}

} // namespace

size_t LengthLimit(const Set& set)
{
    return static_cast<size_t>(Seconds(set) * kBankRate);
}

double HitLevel(const std::vector<float>& x)
{
    const size_t n = std::min(x.size(), static_cast<size_t>(0.1 * kBankRate));
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return 10.0 * std::log10(sum / static_cast<double>(std::max<size_t>(n, 1)) + 1e-30);
}

void Level(const Set& set, std::vector<std::vector<float>>& takes)
{
    const double target = kKitLevel + Balance(set) - 20.0 * std::log10(PlayGain(set));
    const bool layered = set.kind == kCrash && takes.size() == 2;
    std::vector<double> gainDb;
    for (size_t i = 0; i < takes.size(); ++i)
        gainDb.push_back(target - HitLevel(takes[i]));
    if (layered) // the soft hit keeps its own distance below the hard one, 4 to 12 dB
        gainDb[0] = gainDb[1] + std::clamp(HitLevel(takes[1]) - HitLevel(takes[0]), 4.0, 12.0) -
                    (HitLevel(takes[1]) - HitLevel(takes[0]));
    // No take may reach full scale; a set stays together when one would.
    double over = 0.0;
    for (size_t i = 0; i < takes.size(); ++i)
        over = std::max(over, 20.0 * std::log10(Peak(takes[i])) + gainDb[i] - 20.0 * std::log10(0.95));
    for (size_t i = 0; i < takes.size(); ++i) {
        const float g = static_cast<float>(std::pow(10.0, (gainDb[i] - over) / 20.0));
        for (float& v : takes[i])
            v *= g;
    }
}

} // namespace drumgen
