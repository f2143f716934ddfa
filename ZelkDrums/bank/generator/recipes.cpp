#include "ZelkDrums/bank/generator/recipes.h"

namespace drumgen {
namespace {

Signal RenderOne(const drumbank::Set& set, int setIndex, int slot)
{
    Rng rng(0x5EED0000ull + static_cast<uint64_t>(setIndex) * 1000003ull +
            static_cast<uint64_t>(slot) * 7919ull);
    Hit hit{set.instrument, set.variation, slot, &rng, 0.0};
    // Round robins are the same stroke played again, a little differently each time.
    if (set.count > 1)
        hit.jitter = rng.Noise();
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

} // namespace

std::vector<std::vector<int16_t>> Render(const drumbank::Set& set, int setIndex)
{
    std::vector<Signal> takes;
    std::vector<double> levels;
    for (int slot = 0; slot < set.count; ++slot) {
        takes.push_back(RenderOne(set, setIndex, slot));
        // The soft layer of a two-layer crash sits about 7 dB below the hard one.
        const bool soft = set.kind == drumbank::kCrash && set.variation > 0 && slot == 0;
        levels.push_back(soft ? 0.45 : 1.0);
    }
    // Every take of a set is matched in level; peaks stay 1 dB below full scale.
    Normalise(takes, levels, static_cast<size_t>(0.1 * kRate), 0.89);
    std::vector<std::vector<int16_t>> pcm;
    for (const Signal& x : takes)
        pcm.push_back(ToPcm(x));
    return pcm;
}

} // namespace drumgen
