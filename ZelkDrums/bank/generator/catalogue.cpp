#include "ZelkDrums/bank/generator/catalogue.h"

namespace drumgen {
namespace {

using namespace drumbank;

// Layer 1 (softest) to 5 (hardest) of a five-layer SoundFont kit.
Take Layer(KitId kit, int key, int layer)
{
    static constexpr int kVelocity[6] = {0, 13, 40, 65, 90, 115};
    return {kit, nullptr, 0, 0, key, kVelocity[layer]};
}

// A key of a General MIDI drum kit (bank 128) struck hard.
Take Gm(KitId kit, int preset, int key)
{
    return {kit, nullptr, 128, preset, key, 127};
}

Take File(KitId kit, const char* name)
{
    return {kit, name, 0, 0, 0, 0};
}

std::vector<Take> Layers(KitId kit, int key, int first, int last)
{
    std::vector<Take> t;
    for (int l = first; l <= last; ++l)
        t.push_back(Layer(kit, key, l));
    return t;
}

std::vector<Take> Files(KitId kit, std::initializer_list<const char*> names)
{
    std::vector<Take> t;
    for (const char* n : names)
        t.push_back(File(kit, n));
    return t;
}

// Hi-hat drums in bank order: closed, pedal, open, half-open, full.
enum Hat { kClosed, kPedal, kOpen, kHalf, kFull };

std::vector<SetSource> Build()
{
    std::vector<SetSource> c;
    auto add = [&](Kind k, int inst, int var, std::vector<Take> takes) { c.push_back({k, inst, var, takes}); };

    // Kicks: "Kick Drum 1", "Kick Drum 2", "Kick Optic", "Kick Hip", "Kick LoFi",
    // "Kick Drum 4", "Kick Turbo", "Kick Video", "Kick West".
    add(kKick, 0, 0, Layers(kAvlBlackPearl, 36, 2, 5));
    add(kKick, 0, 1, Layers(kAvlRedZeppelin, 36, 2, 5));
    add(kKick, 0, 2, Files(kElectricEmpire, {"EE_Kick_Low_1.flac", "EE_Kick_Low_2.flac"}));
    add(kKick, 0, 3, Files(kVariBreaks, {"VP Kick 1.flac", "VP Kick 2.flac"}));
    add(kKick, 0, 4, {Gm(kFluidGm, 25, 35), Gm(kFluidGm, 25, 36)});
    add(kKick, 0, 5, Files(kBjaPacific, {"BD_07.aiff", "BD_08.aiff"}));
    add(kKick, 0, 6, {Gm(kFluidGm, 16, 35), Gm(kFluidGm, 16, 36)});
    add(kKick, 0, 7, Files(kElectricEmpire, {"EE_Kick_Hard_1.flac", "EE_Kick_Hard_2.flac"}));
    add(kKick, 0, 8, Files(kForzee, {"Kick-3.wav", "Kick-4.wav"}));

    // Snares: "Snare Drum 1", "Snare Drum 2", "Snare LoFi", "Snare Hash",
    // "Snare DJ", "Snare RnB", "Snare Macho", "Snare BrushTap".
    add(kSnare, 0, 0, Layers(kAvlBlackPearl, 38, 2, 5));
    add(kSnare, 0, 1, Layers(kAvlRedZeppelin, 38, 2, 5));
    add(kSnare, 0, 2,
        Files(kElectricEmpire, {"EE_Snare_1.flac", "EE_Snare_2.flac", "EE_Snare_3.flac", "EE_Snare_Low.flac"}));
    add(kSnare, 0, 3, Files(kForzee, {"Snare-1.wav", "Snare-2.wav", "Snare-3.wav", "Snare-4.wav"}));
    add(kSnare, 0, 4, // snares of sampled breakbeats
        {File(kVariBreaks, "VP Snare 1.flac"), File(kVariBreaks, "VP Snare 2.flac"),
         File(kVariBreaks, "VP Snare 3.flac"), File(kHardElectro, "PowR_SN_1.flac")});
    add(kSnare, 0, 5, Files(kBjaPacific, {"SN_05.aiff", "SN_06.aiff", "SN_07.aiff", "SN_08.aiff"}));
    add(kSnare, 0, 6, Files(kMillo3, {"sd_04.flac", "sd_05.flac", "sd_06.flac", "sd_08.flac"}));
    add(kSnare, 0, 7, {Gm(kFluidGm, 40, 38), Gm(kFluidGm, 40, 40), Gm(kTimGm, 40, 38), Gm(kTimGm, 40, 40)});

    add(kSticks, 0, 0, Files(kForzee, {"Stick-0.wav", "Stick-1.wav", "Stick-2.wav", "Stick-3.wav"}));
    add(kSideStick, 0, 0, Layers(kAvlBlackPearl, 37, 2, 5));
    add(kSideStick, 1, 0, Layers(kAvlRedZeppelin, 37, 2, 5));
    add(kSideStick, 2, 0, Files(kForzee, {"RimClick-1.wav", "RimClick-2.wav", "RimClick-3.wav", "RimClick-4.wav"}));
    add(kSlap, 0, 0, {Layer(kAvlBlackPearl, 39, 5)});

    // Toms 1 (lowest) to 5: "Tom Std.", "Tom Clean", "Tom Pure", "Tom Room".
    const Take toms[4][5] = {
        {Layer(kAvlBlackPearl, 41, 5), Layer(kAvlBlackPearl, 43, 5), Layer(kAvlBlackPearl, 47, 5),
         Layer(kAvlBlackPearl, 45, 4), Layer(kAvlBlackPearl, 45, 5)},
        {File(kForzee, "TomLow-4.wav"), File(kForzee, "TomMid-3.wav"), File(kForzee, "TomMid-4.wav"),
         File(kForzee, "TomHigh-3.wav"), File(kForzee, "TomHigh-4.wav")},
        {File(kBjaPacific, "TM2_08.aiff"), File(kBjaPacific, "TM2_07.aiff"), File(kBjaPacific, "TM_06.aiff"),
         File(kBjaPacific, "TM_07.aiff"), File(kBjaPacific, "TM_08.aiff")},
        {Layer(kAvlRedZeppelin, 41, 5), Layer(kAvlRedZeppelin, 43, 5), Layer(kAvlRedZeppelin, 47, 5),
         Layer(kAvlRedZeppelin, 45, 4), Layer(kAvlRedZeppelin, 45, 5)},
    };
    for (int t = 0; t < 5; ++t)
        for (int v = 0; v < 4; ++v)
            add(kTom, t, v, {toms[v][t]});

    // Hi-hats: "HiHat Std.", "HiHat Brush", "HiHat Brush 2", "HiHat QV", "HiHat Monday".
    // The two Black Pearl kits share their hi-hat hits; the Hydrogen one adds
    // the open hat. Some layers of both are the same hit twice and are left out.
    std::vector<Take> hats[5][5];
    hats[0][kClosed] = Layers(kAvlBlackPearl, 42, 2, 5);
    hats[0][kPedal] = Layers(kAvlBlackPearl, 44, 1, 4);
    hats[0][kOpen] = Files(kBlackPearlH2, {"SabianHatOpen-Soft.wav", "SabianHatOpen-Med.wav",
                                           "SabianHatOpen-Hard.wav", "SabianHatOpen-Hardest.wav"});
    hats[0][kHalf] = Layers(kAvlBlackPearl, 46, 2, 5);
    hats[0][kFull] = {Layer(kAvlBlackPearl, 48, 1), Layer(kAvlBlackPearl, 48, 2), Layer(kAvlBlackPearl, 48, 4),
                      File(kBlackPearlH2, "SabianHatOpen-Softest.wav")};
    hats[1][kClosed] = Files(kBjaPacific, {"HH_05.aiff", "HH_06.aiff", "HH_07.aiff", "HH_08.aiff"});
    hats[1][kPedal] = Files(kBjaPacific, {"HH_01.aiff", "HH_02.aiff", "HH_03.aiff", "HH_04.aiff"});
    hats[1][kOpen] = Files(kBjaPacific, {"HH2_05.aiff", "HH2_06.aiff", "HH2_07.aiff", "HH2_08.aiff"});
    hats[1][kHalf] = Files(kBjaPacific, {"HH3_02.aiff", "HH3_03.aiff", "HH3_04.aiff", "HH3_05.aiff"});
    hats[1][kFull] = Files(kBjaPacific, {"HH2_01.aiff", "HH2_02.aiff", "HH2_03.aiff", "HH2_04.aiff"});
    hats[2][kClosed] = Files(kMillo2, {"hhclosed_02.flac", "hhclosed_03.flac", "hhclosed_04.flac", "hhclosed_05.flac"});
    hats[2][kPedal] = {File(kMillo2, "hhpedal_01.flac"), File(kMillo2, "hhpedal_02.flac"),
                       File(kMillo3, "hh_p.flac"), File(kMillo1, "pedalhihat.flac")};
    hats[2][kOpen] = Files(kMillo2, {"hhopen_00.flac", "hhopen_01.flac", "hhopen_02.flac", "hhopen_03.flac"});
    hats[2][kHalf] = {File(kMillo3, "ho_01.flac"), File(kMillo3, "ho_02.flac"), File(kMillo3, "ho_03.flac"),
                      File(kMillo1, "openhat2.flac")};
    hats[2][kFull] = {File(kMillo3, "hh_02.flac"), File(kMillo3, "hh_03.flac"), File(kMillo3, "hh_04.flac"),
                      File(kMillo1, "closehihat3.flac")};
    hats[3][kClosed] = Files(kForzee, {"HiHatClosed-2.wav", "HiHatClosed-3.wav", "HiHatClosed-4.wav"});
    hats[3][kPedal] = Files(kForzee, {"HiHatFoot-2.wav", "HiHatFoot-3.wav", "HiHatFoot-4.wav"});
    hats[3][kOpen] = Files(kForzee, {"HiHatOpen-1.wav", "HiHatOpen-2.wav", "HiHatOpen-3.wav"});
    hats[3][kHalf] = Files(kForzee, {"HiHatSemiopen-2.wav", "HiHatSemiopen-3.wav", "HiHatSemiopen-4.wav"});
    hats[3][kFull] = Files(kForzee, {"HiHatSemiopen-0.wav", "HiHatSemiopen-1.wav", "HiHatOpen-0.wav"});
    // Drum-machine hats of one maker's three electronic kits.
    hats[4][kClosed] = Files(kHardElectro, {"Hard_CHH_01.flac", "Hard_CHH_02.flac", "CHH_1.flac"});
    hats[4][kPedal] = {File(kHardElectro, "FX_Chh_01.flac"), File(kElectricEmpire, "EE_Hat_Cl_Bs.flac"),
                       File(kVariBreaks, "VP Hat 1 Pd.flac")};
    hats[4][kOpen] = {File(kHardElectro, "Hard_Hse_OHH_1.flac"), File(kElectricEmpire, "EE_Hat_Op_Dirty.flac"),
                      File(kVariBreaks, "VP Hat 1 Op.flac")};
    hats[4][kHalf] = {File(kHardElectro, "PowR_HH_2.flac"), File(kElectricEmpire, "EE_Hat_Ring_1.flac"),
                      File(kElectricEmpire, "EE_Hat_Ring_2.flac")};
    hats[4][kFull] = {File(kElectricEmpire, "EE_Hat_Op_Phaser.flac"), File(kElectricEmpire, "EE_Hat_Low.flac"),
                      File(kHardElectro, "PowR_HH_1.flac")};
    for (int h = 0; h < 5; ++h)
        for (int v = 0; v < 5; ++v)
            add(kHiHat, h, v, hats[v][h]);

    // Crashes 1 and 2: "Crash Std.", "Crash Paiste 1,2", "Crash Paiste 3,4",
    // "Crash 2002"; variations 1 to 3 hold a soft and a hard hit.
    const std::vector<Take> crashes[4][2] = {
        {{Layer(kAvlBlackPearl, 49, 5)}, {Layer(kAvlBlackPearl, 57, 5)}},
        {Files(kForzee, {"Crash18-1.wav", "Crash18-3.wav"}), Files(kForzee, {"China-1.wav", "China-4.wav"})},
        {{Layer(kAvlRedZeppelin, 49, 2), Layer(kAvlRedZeppelin, 49, 5)},
         {Layer(kAvlRedZeppelin, 57, 2), Layer(kAvlRedZeppelin, 57, 5)}},
        {{Layer(kAvlBlackPearl, 60, 2), Layer(kAvlBlackPearl, 60, 5)},
         Files(kBjaPacific, {"CB2_01.aiff", "CB2_03.aiff"})},
    };
    for (int k = 0; k < 2; ++k)
        for (int v = 0; v < 4; ++v)
            add(kCrash, k, v, crashes[v][k]);

    // Rides 1 and 2: "Ride Std.", "Ride Paiste", "Ride Sabian", "Ride Zildjian",
    // "Ride 5", "Ride Monday".
    const std::vector<Take> rides[6][2] = {
        {Files(kBjaPacific, {"RD_03.aiff", "RD_04.aiff", "RD_05.aiff", "RD_06.aiff"}),
         Files(kBjaPacific, {"RD2_02.aiff", "RD2_03.aiff", "RD2_04.aiff", "RD2_05.aiff"})},
        {Files(kBlackPearlH2, {"PaisteRide-Med.wav", "PaisteRide-Hard.wav", "PaisteRide-Hardest.wav"}),
         Files(kBlackPearlH2, {"PaisteRideFlink-Med.wav", "PaisteRideFlink-Hard.wav", "PaisteRideFlink-Hardest.wav"})},
        {Layers(kAvlBlackPearl, 51, 3, 5), Layers(kAvlBlackPearl, 59, 3, 5)},
        {Layers(kAvlRedZeppelin, 51, 3, 5), Layers(kAvlRedZeppelin, 59, 3, 5)},
        {Files(kForzee, {"RideBow-0.wav", "RideBow-1.wav", "RideBow-2.wav", "RideBow-3.wav"}),
         Files(kForzee, {"CrashRide18-0.wav", "CrashRide18-1.wav", "CrashRide18-2.wav", "CrashRide18-3.wav"})},
        {Files(kMillo2, {"ride_02.flac", "ride_03.flac", "ride_04.flac", "ride_05.flac"}),
         {File(kMillo3, "rc_01.flac"), File(kMillo3, "rc_02.flac"), File(kMillo3, "rc_03.flac"),
          File(kMillo1, "ride1.flac")}},
    };
    for (int r = 0; r < 2; ++r)
        for (int v = 0; v < 6; ++v)
            add(kRide, r, v, rides[v][r]);

    add(kRideBell, 0, 0, {Gm(kFluidGm, 0, 53)});
    add(kRideBell, 0, 1, Files(kBlackPearlH2, {"PaisteBell-Med.wav", "PaisteBell-Hard.wav", "PaisteBell-Hardest.wav"}));
    add(kRideBell, 0, 2, Layers(kAvlBlackPearl, 53, 3, 5));
    add(kRideBell, 0, 3, Layers(kAvlRedZeppelin, 53, 3, 5));
    add(kRideBell, 0, 4, Files(kForzee, {"RideBell-0.wav", "RideBell-1.wav", "RideBell-2.wav", "RideBell-3.wav"}));
    add(kRideBell, 0, 5, Files(kBjaPacific, {"BL_01.aiff", "BL_02.aiff", "BL_03.aiff", "BL_04.aiff"}));
    add(kChina, 0, 0, {Gm(kFluidGm, 0, 52)});
    add(kSplash, 0, 0, {Layer(kAvlBlackPearl, 55, 5)});
    add(kSplash, 1, 0, {File(kForzee, "Splash10-4.wav")});
    return c;
}

} // namespace

const std::vector<SetSource>& Catalogue()
{
    static const std::vector<SetSource> c = Build();
    return c;
}

} // namespace drumgen
