// Which recorded hits make each set of the bank.
#pragma once

#include <vector>

#include "ZelkDrums/bank/generator/kits.h"
#include "ZelkDrums/bank/layout.h"

namespace drumgen {

// One recorded hit: a file of a Hydrogen kit, or a key of a SoundFont preset
// at a velocity that picks one of its layers.
struct Take {
    KitId kit;
    const char* file; // Hydrogen kits
    int bank, preset, key, velocity; // SoundFonts
};

// The takes of one set in slot order (round robins, or soft then hard layer).
struct SetSource {
    drumbank::Kind kind;
    int instrument;
    int variation;
    std::vector<Take> takes;
};

const std::vector<SetSource>& Catalogue();

} // namespace drumgen
