// The kit's balance: the one gain each set of the bank is given.
#pragma once

#include <vector>

#include "ZelkDrums/bank/layout.h"

namespace drumgen {

// Loudness of a hit: K-weighted RMS over its first 100 ms (the weighting of
// loudness meters, so that a kick and a crash of one level sound alike
// loud), in dB of full scale.
double HitLevel(const std::vector<float>& x);

// The gain, as a linear factor, that puts a set at its place in the kit's
// balance when the engine plays it at the gain its variation gives the drum.
// One gain for the whole set keeps its takes as they were recorded against
// each other (a soft crash stays softer than the hard one). The gain never
// lets a single hit at full velocity exceed full scale on any output.
double SetGain(const drumbank::Set& set, const std::vector<std::vector<float>>& takes);

} // namespace drumgen
