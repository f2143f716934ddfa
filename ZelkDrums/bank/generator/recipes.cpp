#include "ZelkDrums/bank/generator/recipes.h"

namespace drumgen {
namespace {

// Two-layer crashes: slot 0 is the soft layer, slot 1 the hard one.
bool Layered(const drumbank::Set& set)
{
    return set.kind == drumbank::kCrash && set.count == 2;
}

Signal RenderOne(const drumbank::Set& set, int setIndex, int slot)
{
    Rng rng(0x5EED0000ull + static_cast<uint64_t>(setIndex) * 1000003ull +
            static_cast<uint64_t>(slot) * 7919ull);
    const uint64_t instrumentSeed = 0x1D57ull + static_cast<uint64_t>(setIndex) * 2654435761ull;
    Hit hit{set.instrument, set.variation, slot, &rng, 0.0, instrumentSeed};
    // Round robins are the same stroke played again, a little differently each
    // time. The takes spread evenly over the range, so no two come out alike.
    if (set.count > 1 && !Layered(set))
        hit.jitter = (2.0 * slot / (set.count - 1) - 1.0) * 0.85 + 0.15 * rng.Noise();
    switch (set.kind) {
    case drumbank::kKick: return Kick(hit);
    case drumbank::kSnare: return Snare(hit);
    case drumbank::kSticks: return Sticks(hit);
    case drumbank::kSideStick: return SideStick(hit);
    case drumbank::kSlap: return Slap(hit);
    case drumbank::kTom: return Tom(hit);
    case drumbank::kHiHat: return HiHat(hit);
    case drumbank::kCrash: return Crash(hit);
    case drumbank::kRide: return Ride(hit);
    case drumbank::kRideBell: return RideBell(hit);
    case drumbank::kChina: return China(hit);
    case drumbank::kSplash: return Splash(hit);
    }
    return {};
}

// The gain at which the kit engine plays each variation (its drum's gain once
// the variation is loaded), so that every variation can be levelled to what
// the listener hears.
double PlayGain(const drumbank::Set& set)
{
    static constexpr double kTom[2][4] = {{1.1, 0.5, 0.5, 1.2}, {1.2, 0.5, 0.5, 1.2}};
    static constexpr double kHiHat[5][5] = {{1.0, 1.3, 1.0, 1.0, 0.8},
                                            {0.9, 1.3, 1.0, 1.0, 0.8},
                                            {0.7, 1.3, 1.0, 0.6, 0.7},
                                            {0.9, 1.3, 1.0, 0.7, 0.8},
                                            {0.9, 1.3, 1.0, 0.5, 0.8}};
    static constexpr double kCrash[2][4] = {{0.8, 0.8, 0.8, 1.1}, {0.8, 0.9, 0.9, 0.5}};
    static constexpr double kRide[2][6] = {{1.0, 0.8, 0.8, 0.8, 0.8, 0.8}, {1.0, 1.0, 0.7, 1.0, 1.0, 1.0}};
    const int i = set.instrument, v = set.variation;
    switch (set.kind) {
    case drumbank::kKick: return v == 6 ? 0.8 : 1.0;
    case drumbank::kSnare: return v == 3 || v == 5 || v == 7 ? 1.3 : 1.0;
    case drumbank::kTom: return kTom[i < 3 ? 0 : 1][v];
    case drumbank::kHiHat: return kHiHat[i][v];
    case drumbank::kCrash: return kCrash[i][v];
    case drumbank::kRide: return kRide[i][v];
    case drumbank::kRideBell:
    case drumbank::kChina:
    case drumbank::kSplash: return 0.9;
    default: return 1.0;
    }
}

// Peak of the loudest take of a set, as a share of full scale, once played at
// its gain. Kick, snare, hi-hat, a tom and a crash struck together at full
// velocity must still fit below full scale on the main output, so the
// recordings carry the kit's balance instead of each reaching full scale.
double Ceiling(const drumbank::Set& set)
{
    double peak = 0.1;
    switch (set.kind) {
    case drumbank::kKick: peak = 0.28; break;
    case drumbank::kSnare: peak = 0.23; break;
    case drumbank::kSticks:
    case drumbank::kSideStick:
    case drumbank::kSlap: peak = 0.15; break;
    case drumbank::kTom: peak = 0.14; break;
    case drumbank::kHiHat: peak = 0.075; break;
    default: break; // cymbals
    }
    return peak / PlayGain(set);
}

// Highest crest (peak over the RMS of the first 20 ms) in dB that noisy hits
// keep: the rare needle peaks of noise add nothing one hears, only take
// headroom from the kit. 0 leaves the take alone (tonal drums).
double CrestLimit(const drumbank::Set& set)
{
    switch (set.kind) {
    case drumbank::kKick:
    case drumbank::kTom: return 0.0;
    case drumbank::kSticks:
    case drumbank::kSideStick:
    case drumbank::kSlap:
    case drumbank::kRideBell: return 9.0;
    default: return 8.0;
    }
}

} // namespace

std::vector<std::vector<int16_t>> Render(const drumbank::Set& set, int setIndex)
{
    std::vector<Signal> takes;
    std::vector<double> levels;
    Rng level(0x1E7E1ull + static_cast<uint64_t>(setIndex));
    for (int slot = 0; slot < set.count; ++slot) {
        takes.push_back(RenderOne(set, setIndex, slot));
        if (CrestLimit(set) > 0.0)
            LimitCrest(takes.back(), static_cast<size_t>(0.02 * kRate), CrestLimit(set));
        // The soft layer of a two-layer crash sits about 7 dB below the hard
        // one; round robins differ by a few tenths of a dB, as real strokes do.
        if (Layered(set))
            levels.push_back(slot == 0 ? 0.45 : 1.0);
        else
            levels.push_back(set.count > 1 ? 1.0 + 0.035 * level.Noise() : 1.0);
    }
    Normalise(takes, levels, static_cast<size_t>(0.1 * kRate), Ceiling(set));
    std::vector<std::vector<int16_t>> pcm;
    for (const Signal& x : takes)
        pcm.push_back(ToPcm(x));
    return pcm;
}

} // namespace drumgen
