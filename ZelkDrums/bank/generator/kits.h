// The recorded drum kits the bank is built from, as Debian installs them.
#pragma once

namespace drumgen {

enum KitId {
    kAvlBlackPearl,
    kAvlRedZeppelin,
    kFluidGm,
    kMuseScore,
    kCsoundGm,
    kBlackPearlH2,
    kBjaPacific,
    kForzee,
    kColombo,
    kMillo1,
    kMillo2,
    kMillo3,
    kRumpf,
    kHardElectro,
    kAudiophob,
    kLmms,
    kSonicPi,
    kKitCount,
};

// A SoundFont file, or a Hydrogen kit folder holding one file per hit.
struct Kit {
    const char* name;
    const char* package;
    const char* path;
    bool soundFont;
    const char* authors; // as the package's copyright file and the kit itself name them
    const char* licence; // as the package's copyright file gives it
};

const Kit& KitOf(KitId id);

} // namespace drumgen
