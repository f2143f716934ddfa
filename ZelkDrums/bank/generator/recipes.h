// Sound recipes of the drum bank: one function per kind of drum.
#pragma once

#include <cstdint>

#include "ZelkDrums/bank/generator/synth.h"
#include "ZelkDrums/bank/layout.h"

namespace drumgen {

// One recording to make: its set and its slot within the set.
struct Hit {
    int instrument;
    int variation;
    int slot;                // round-robin position, or layer (0 soft, 1 hard) for two-layer crashes
    Rng* rng;                // seeded per recording: the strike
    double jitter;           // -1 .. 1, the per-hit spread of a round robin
    uint64_t instrumentSeed; // shared by every take and layer of the set: the instrument itself
};

// Samples of a length given in seconds, spread a little per round robin.
inline size_t Samples(double seconds, const Hit& h, double spread = 0.02)
{
    return static_cast<size_t>(seconds * (1.0 + spread * h.jitter) * kRate);
}

Signal Kick(const Hit& h);
Signal Snare(const Hit& h);
Signal Sticks(const Hit& h);
Signal SideStick(const Hit& h);
Signal Slap(const Hit& h);
Signal Tom(const Hit& h);
Signal HiHat(const Hit& h);
Signal Crash(const Hit& h);
Signal Ride(const Hit& h);
Signal RideBell(const Hit& h);
Signal China(const Hit& h);
Signal Splash(const Hit& h);

// The finished recordings of one set in slot order, ready for the bank.
std::vector<std::vector<int16_t>> Render(const drumbank::Set& set, int setIndex);

} // namespace drumgen
