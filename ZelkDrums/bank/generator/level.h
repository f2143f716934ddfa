// The kit's balance: the level every set of the bank is brought to.
#pragma once

#include <cstddef>
#include <vector>

#include "ZelkDrums/bank/layout.h"

namespace drumgen {

// Longest recording a set may hold, in samples at the bank's rate.
size_t LengthLimit(const drumbank::Set& set);

// Loudness of a hit: K-weighted RMS over its first 100 ms (the weighting of
// loudness meters, so that a kick and a crash of one level sound alike loud),
// in dB of full scale.
double HitLevel(const std::vector<float>& x);

// Scales the takes of a set (soft then hard layer for two-layer crashes,
// else round robins) so that, played at the gain its variation gives the
// drum, the set sits at its place in the kit's balance. Round robins come
// out at one level; a soft crash layer keeps its distance below the hard one.
// The sharpest strokes of the drums a drummer strikes together are turned
// down to a ceiling, so the whole kit struck at once stays below full scale.
void Level(const drumbank::Set& set, std::vector<std::vector<float>>& takes);

} // namespace drumgen
