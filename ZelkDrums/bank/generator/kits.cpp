/*
 * Holds the fixed table of recorded kits and looks one up by its KitId. Each entry gives a display
 * name, the Debian package, the place where that package installs it, and whether it is a single
 * SoundFont file or a folder of one file per hit. It also gives the authors and licence that the
 * credits file must contain.
 */
#include "ZelkDrums/bank/generator/kits.h"

namespace drumgen {
namespace {

// String-literal concatenation joins these prefixes with each folder or file name at compile time.
#define H2 "/usr/share/hydrogen/data/drumkits/"
#define SF2 "/usr/share/sounds/sf2/"

// Entries must stay in KitId order, since KitOf indexes by id. The array is sized by kKitCount, so
// an extra entry fails to compile, while a missing one would leave a zeroed entry with null
// strings.
constexpr Kit kKits[kKitCount] = {
    {"Black Pearl 4pc", "avldrums.lv2-soundfont", SF2 "Black_Pearl_4_LV2.sf2", true,
     "Glen MacArthur; SoundFont by Glen MacArthur and Robin Gareus", "CC-BY-SA-3.0"},
    {"Red Zeppelin 4pc", "avldrums.lv2-soundfont", SF2 "Red_Zeppelin_4_LV2.sf2", true,
     "Glen MacArthur; SoundFont by Glen MacArthur and Robin Gareus", "CC-BY-SA-3.0"},
    {"Fluid R3 GM", "fluid-soundfont-gm", SF2 "FluidR3_GM.sf2", true, "Frank Wen", "MIT"},
    {"MuseScore General", "musescore-general-soundfont-lossless", SF2 "MuseScore_General_Full.sf2", true,
     "S. Christian Collins; Michael Cowgill; Frank Wen", "MIT"},
    {"GM GS Bank", "csound-soundfont", SF2 "sf_GMbank.sf2", true, "Csound samples", "public-domain"},
    {"The Black Pearl 1.0", "hydrogen-drumkits", H2 "The Black Pearl 1.0", false, "Glen MacArthur", "GPL-2"},
    {"BJA_Pacific", "hydrogen-drumkits", H2 "BJA_Pacific", false,
     "Bransin James Anderson (player and recordist); Luc Tanguay (kit)", "CC-BY-SA-3.0-us"},
    {"ForzeeStereo", "hydrogen-drumkits", H2 "ForzeeStereo", false,
     "Vladimir Sadovnikov, Alexander Belokurov", "GPL-2"},
    {"ColomboAcousticDrumkit", "hydrogen-drumkits", H2 "ColomboAcousticDrumkit", false, "Marcos Guglielmetti",
     "GPL-2+ with composition exception"},
    {"Millo-Drums_v.1", "hydrogen-drumkits", H2 "Millo-Drums_v.1", false, "Emiliano Grilli (Emillo)",
     "GPL-2"},
    {"Millo_MultiLayered2", "hydrogen-drumkits", H2 "Millo_MultiLayered2", false, "Emiliano Grilli (Emillo)",
     "GPL-2"},
    {"Millo_MultiLayered3", "hydrogen-drumkits", H2 "Millo_MultiLayered3", false, "Emiliano Grilli (Emillo)",
     "GPL-2"},
    {"rumpf_kit_z01_h2", "hydrogen-drumkits", H2 "rumpf_kit_z01_h2", false, "Emanuel Rumpf", "CC-BY-3.0"},
    {"HardElectro1", "hydrogen-drumkits", H2 "HardElectro1", false, "Artemiy Pavlov (Artemio)", "GPL-2+"},
    {"Audiophob", "hydrogen-drumkits", H2 "Audiophob", false, "soundcloud.com/audiophobdubstep", "CC0"},
    {"LMMS drum samples", "lmms-common", "/usr/share/lmms/samples/drums", false, "the LMMS developers",
     "GPL-2+"},
    {"Sonic Pi drum samples", "sonic-pi-samples", "/usr/share/sonic-pi/samples", false,
     "menegass (freesound.org)", "CC0"},
};

} // namespace

const Kit& KitOf(KitId id)
{
    // There is no bounds check, so id must lie below kKitCount.
    return kKits[id];
}

} // namespace drumgen
