#include "ZelkDrums/bank/generator/recipes.h"

namespace drumgen {

std::vector<int16_t> Render(const drumbank::Set& set, int setIndex, int slot) {
  Rng rng(0x5EED0000ull + static_cast<uint64_t>(setIndex) * 1000003ull + static_cast<uint64_t>(slot) * 7919ull);
  Hit hit{set.instrument, set.variation, slot, &rng, 0.0};
  // Round robins are the same stroke played again, a little differently each time.
  if (set.count > 1) hit.jitter = rng.Noise();
  Signal x;
  switch (set.kind) {
    case drumbank::kKick: x = Kick(hit); break;
    case drumbank::kSnare: x = Snare(hit); break;
    case drumbank::kSticks: x = Sticks(hit); break;
    case drumbank::kSideStick: x = SideStick(hit); break;
    case drumbank::kSlap: x = Slap(hit); break;
    case drumbank::kTom: x = Tom(hit); break;
    case drumbank::kHiHat: x = HiHat(hit); break;
    case drumbank::kCrash: x = Crash(hit); break;
    case drumbank::kRide: x = Ride(hit); break;
    case drumbank::kRideBell: x = RideBell(hit); break;
    case drumbank::kChina: x = China(hit); break;
    case drumbank::kSplash: x = Splash(hit); break;
  }
  return ToPcm(x);
}

}  // namespace drumgen
