// Which recorded hits make each set of the bank.
#pragma once

#include <string>
#include <vector>

#include "ZelkDrums/bank/generator/kits.h"
#include "ZelkDrums/bank/layout.h"

namespace drumgen {

// One recorded hit: a file of a Hydrogen kit, or a SoundFont sample by its
// name (with the right channel's sample for a stereo hit). A hit may be
// played a few semitones higher or lower, where a kit lacks a drum of that
// pitch.
struct Take {
    KitId kit;
    const char* name;
    const char* right = nullptr;
    double semitones = 0.0;
};

// The takes of one set in slot order (round robins, or soft then hard hit).
struct SetSource {
    drumbank::Kind kind;
    int instrument;
    int variation;
    std::vector<Take> takes;
};

const std::vector<SetSource>& Catalogue();

// The takes of one set of the bank's layout; throws when the catalogue has
// none, or not as many as the set holds.
const SetSource& SourceOf(const drumbank::Set& set);

// "kit/sample" of a take, for messages and the bank's record of its sources.
std::string Describe(const Take& take);

} // namespace drumgen
