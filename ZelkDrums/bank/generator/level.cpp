#include "ZelkDrums/bank/generator/level.h"

#include <algorithm>
#include <cmath>

#include "ZelkDrums/bank/generator/process.h"
#include "ZelkDrums/bank/layout.h"

namespace drumgen {
namespace {

using namespace drumbank;

// Loudness of the kick at full velocity; the other drums sit relative to it.
constexpr double kKitLevel = -16.5;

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
    case kChina: return -1.5;
    case kSplash: return -3.5;
    // A ride's strokes carry the time under the kit, well below the backbeat,
    // as in the reference kits.
    case kRide:
    case kRideBell: return -6.5;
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
    static constexpr double kRideGain[2][6] = {{1.0, 0.8, 0.8, 0.8, 0.8, 0.8},
                                               {1.0, 1.0, 0.7, 1.0, 1.0, 1.0}};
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

// The drum's pan: the louder side of a panned drum gets (1 + |pan|) times
// what a centred one gets.
double Pan(const Set& set)
{
    static constexpr double kTomPan[5] = {-0.4, -0.2, 0.0, 0.2, 0.4};
    switch (set.kind) {
    case kTom: return kTomPan[set.instrument];
    case kHiHat: return 0.3;
    case kCrash: return set.instrument == 0 ? 0.5 : -0.5;
    case kRide: return set.instrument == 0 ? -0.5 : 0.3;
    case kRideBell: return -0.5;
    case kChina: return 0.3;
    case kSplash: return 0.4;
    default: return 0.0;
    }
}

} // namespace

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
    const size_t n = std::min(x.size(), static_cast<size_t>(0.1 * drumbank::kRecordingRate));
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double y = lowCut.Run(shelf.Run(x[i]));
        sum += y * y;
    }
    return 10.0 * std::log10(sum / static_cast<double>(std::max<size_t>(n, 1)) + 1e-30);
}

double SetGain(const Set& set, const std::vector<std::vector<float>>& takes)
{
    // The level of the set: its round robins' mean, or the hard hit of a
    // soft and hard pair.
    const bool layered = set.kind == kCrash && takes.size() == 2;
    double level = 0.0;
    if (layered) {
        level = HitLevel(takes[1]);
    } else {
        for (const auto& t : takes)
            level += HitLevel(t);
        level /= static_cast<double>(takes.size());
    }
    const double playGain = PlayGain(set);
    double gain = std::pow(10.0, (kKitLevel + Balance(set) - level) / 20.0) / playGain;

    // Velocity 127 plays a sample at (127/128)^2 of full scale, times the
    // drum's gain and its pan on the louder side; the samples themselves
    // must fit 16 bits. A little room is left for rounding to 16 bits.
    constexpr double kCeiling = 0.998;
    const double full = playGain * (1.0 + std::fabs(Pan(set))) * (127.0 / 128.0) * (127.0 / 128.0);
    for (const auto& t : takes) {
        const double peak = Peak(t);
        gain = std::min({gain, kCeiling / (peak * full), kCeiling / peak});
    }
    return gain;
}

} // namespace drumgen
