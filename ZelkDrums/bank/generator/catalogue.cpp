#include "ZelkDrums/bank/generator/catalogue.h"

#include <stdexcept>
#include <string>

namespace drumgen {
namespace {

using namespace drumbank;

std::vector<SetSource> Build()
{
    std::vector<SetSource> c;
    auto add = [&](Kind k, int inst, int var, std::vector<Take> takes) { c.push_back({k, inst, var, takes}); };
    add(kKick, 0, 0, {{kAvlBlackPearl, "36-Pearl22Kick-2"}, {kAvlBlackPearl, "36-Pearl22Kick-3"}, {kAvlBlackPearl, "36-Pearl22Kick-4"}, {kAvlBlackPearl, "36-Pearl22Kick-5"}});
    add(kKick, 0, 1, {{kBjaPacific, "BD_08.aiff"}, {kBjaPacific, "BD_07.aiff"}, {kBjaPacific, "BD_05.aiff"}, {kBjaPacific, "BD_04.aiff"}});
    add(kKick, 0, 2, {{kBjaPacific, "BD_03.aiff"}, {kBjaPacific, "BD_02.aiff"}});
    add(kKick, 0, 3, {{kBjaPacific, "BD_01.aiff"}, {kMillo2, "bd_01.flac"}});
    add(kKick, 0, 4, {{kMillo2, "bd_05.flac"}, {kMillo3, "bd_03.flac"}});
    add(kKick, 0, 5, {{kAvlRedZeppelin, "36-Ludwig26Kick-1"}, {kAvlRedZeppelin, "36-Ludwig26Kick-4"}});
    add(kKick, 0, 6, {{kAvlRedZeppelin, "36-Ludwig26Kick-5"}, {kBlackPearlH2, "PearlKick-Soft.wav"}});
    add(kKick, 0, 7, {{kHardElectro, "HardHse_K_02.flac"}, {kHardElectro, "HardHse_K_03_B.flac"}});
    add(kKick, 0, 8, {{kHardElectro, "PowR_BD_1.flac"}, {kForzee, "Kick-0.wav"}});
    add(kSnare, 0, 0, {{kAvlBlackPearl, "38-PearlSnare-1"}, {kAvlBlackPearl, "38-PearlSnare-2"}, {kAvlBlackPearl, "38-PearlSnare-3"}, {kAvlBlackPearl, "38-PearlSnare-4"}});
    add(kSnare, 0, 1, {{kAvlBlackPearl, "40-PearlSnareEdge-1"}, {kAvlBlackPearl, "40-PearlSnareEdge-2"}, {kBjaPacific, "SN_08.aiff"}, {kBjaPacific, "SN_07.aiff"}});
    add(kSnare, 0, 2, {{kBjaPacific, "SN_06.aiff"}, {kBjaPacific, "SN_05.aiff"}, {kBjaPacific, "SN_04.aiff"}, {kBjaPacific, "SN_01.aiff"}});
    add(kSnare, 0, 3, {{kBjaPacific, "SN3_04.aiff"}, {kBjaPacific, "SN3_03.aiff"}, {kBjaPacific, "SN3_02.aiff"}, {kBjaPacific, "SN3_01.aiff"}});
    add(kSnare, 0, 4, {{kBjaPacific, "SN4_08.aiff"}, {kBjaPacific, "SN4_07.aiff"}, {kBjaPacific, "SN4_06.aiff"}, {kBjaPacific, "SN4_05.aiff"}});
    add(kSnare, 0, 5, {{kBjaPacific, "SN4_04.aiff"}, {kBjaPacific, "SN4_03.aiff"}, {kMillo2, "jsnare_01.flac"}, {kMillo2, "jsnare_02.flac"}});
    add(kSnare, 0, 6, {{kMillo2, "jsnare_03.flac"}, {kMillo2, "jsnare_04.flac"}, {kMillo2, "jsnare_05.flac"}, {kMillo2, "rsnare_01.flac"}});
    add(kSnare, 0, 7, {{kMillo2, "rsnare_02.flac"}, {kMillo3, "sr_01.flac"}, {kMillo3, "sr_02.flac"}, {kMillo3, "sd_01.flac"}});
    add(kSticks, 0, 0, {{kAvlBlackPearl, "37-SideStick-2"}, {kAvlBlackPearl, "37-SideStick-3"}, {kAvlBlackPearl, "37-SideStick-5"}, {kMillo2, "rim_01.flac"}});
    add(kSideStick, 0, 0, {{kMillo2, "rim_03.flac"}, {kMillo2, "rim_04.flac"}, {kMillo3, "rs_02.flac"}, {kMillo3, "rs_03.flac"}});
    add(kSideStick, 1, 0, {{kAvlRedZeppelin, "37-Sidestick2-1"}, {kAvlRedZeppelin, "37-Sidestick2-2"}, {kAvlRedZeppelin, "37-Sidestick2-4"}, {kBlackPearlH2, "PearlSideStick-Softest.wav"}});
    add(kSideStick, 2, 0, {{kBlackPearlH2, "PearlSideStick-Soft.wav"}, {kBlackPearlH2, "PearlSideStick-Med.wav"}, {kBlackPearlH2, "PearlSideStick-Hard.wav"}, {kBlackPearlH2, "PearlSideStick-Hardest.wav"}});
    add(kSlap, 0, 0, {{kMillo2, "clap_01.flac"}});
    add(kTom, 0, 0, {{kAvlBlackPearl, "41-Pearl16FloorTom-1"}});
    add(kTom, 0, 1, {{kAvlBlackPearl, "41-Pearl16FloorTom-2"}});
    add(kTom, 0, 2, {{kAvlBlackPearl, "41-Pearl16FloorTom-3"}});
    add(kTom, 0, 3, {{kAvlBlackPearl, "41-Pearl16FloorTom-4"}});
    add(kTom, 1, 0, {{kAvlBlackPearl, "41-Pearl16FloorTom-5"}});
    add(kTom, 1, 1, {{kAvlBlackPearl, "43-Pearl16FloorTomEd"}});
    add(kTom, 1, 2, {{kAvlBlackPearl, "43-Pearl16FloorTom-1"}});
    add(kTom, 1, 3, {{kAvlBlackPearl, "43-Pearl16FloorTom-2"}});
    add(kTom, 2, 0, {{kAvlBlackPearl, "43-Pearl16FloorTom-3"}});
    add(kTom, 2, 1, {{kAvlBlackPearl, "43-Pearl16FloorTom-4"}});
    add(kTom, 2, 2, {{kAvlBlackPearl, "45-Pearl12Tom-1"}});
    add(kTom, 2, 3, {{kAvlBlackPearl, "45-Pearl12Tom-3"}});
    add(kTom, 3, 0, {{kAvlBlackPearl, "45-Pearl12Tom-4"}});
    add(kTom, 3, 1, {{kAvlBlackPearl, "45-Pearl12Tom-5"}});
    add(kTom, 3, 2, {{kAvlBlackPearl, "47-Pearl12TomEdge-4"}});
    add(kTom, 3, 3, {{kAvlBlackPearl, "47-Pearl12TomEdge-5"}});
    add(kTom, 4, 0, {{kBjaPacific, "TM_08.aiff"}});
    add(kTom, 4, 1, {{kBjaPacific, "TM_07.aiff"}});
    add(kTom, 4, 2, {{kBjaPacific, "TM_06.aiff"}});
    add(kTom, 4, 3, {{kBjaPacific, "TM_05.aiff"}});
    add(kHiHat, 0, 0, {{kAvlBlackPearl, "42-SabianRockHatClos"}, {kAvlBlackPearl, "42-SabianRockHatCl-2"}, {kAvlBlackPearl, "42-SabianRockHatCl-3"}, {kAvlBlackPearl, "42-SabianRockHatCl-4"}});
    add(kHiHat, 0, 1, {{kAvlBlackPearl, "46-SabianRockHatSemi"}, {kBjaPacific, "HH_08.aiff"}, {kBjaPacific, "HH_07.aiff"}, {kBjaPacific, "HH_06.aiff"}});
    add(kHiHat, 0, 2, {{kBjaPacific, "HH_05.aiff"}, {kBjaPacific, "HH_04.aiff"}, {kBjaPacific, "HH_03.aiff"}, {kBjaPacific, "HH_02.aiff"}});
    add(kHiHat, 0, 3, {{kBjaPacific, "HH_01.aiff"}, {kBjaPacific, "HH2_08.aiff"}, {kBjaPacific, "HH2_07.aiff"}});
    add(kHiHat, 0, 4, {{kBjaPacific, "HH2_06.aiff"}, {kBjaPacific, "HH2_05.aiff"}, {kBjaPacific, "HH2_04.aiff"}});
    add(kHiHat, 1, 0, {{kBjaPacific, "HH2_03.aiff"}, {kBjaPacific, "HH2_02.aiff"}, {kBjaPacific, "HH2_01.aiff"}, {kBjaPacific, "HH3_05.aiff"}});
    add(kHiHat, 1, 1, {{kBjaPacific, "HH3_04.aiff"}, {kBjaPacific, "HH3_03.aiff"}, {kBjaPacific, "HH3_02.aiff"}, {kBjaPacific, "HH3_01.aiff"}});
    add(kHiHat, 1, 2, {{kMillo2, "hhclosed_02.flac"}, {kMillo2, "hhclosed_03.flac"}, {kMillo2, "hhclosed_04.flac"}, {kMillo2, "hhpedal_02.flac"}});
    add(kHiHat, 1, 3, {{kMillo2, "hhopen_02.flac"}, {kMillo2, "hhopen_03.flac"}, {kMillo3, "hh_01.flac"}});
    add(kHiHat, 1, 4, {{kMillo3, "hh_03.flac"}, {kMillo3, "hh_04.flac"}, {kMillo3, "hh_p.flac"}});
    add(kHiHat, 2, 0, {{kMillo3, "ho_01.flac"}, {kMillo3, "ho_02.flac"}, {kMillo3, "ho_03.flac"}, {kAvlRedZeppelin, "42-SabianRockHatClos"}});
    add(kHiHat, 2, 1, {{kAvlRedZeppelin, "42-SabianRockHatCl-2"}, {kAvlRedZeppelin, "42-SabianRockHatCl-3"}, {kAvlRedZeppelin, "42-SabianRockHatCl-4"}, {kAvlRedZeppelin, "46-SabianRockHatSemi"}});
    add(kHiHat, 2, 2, {{kBlackPearlH2, "SabianHatClosed-Softest.wav"}, {kBlackPearlH2, "SabianHatClosed-Soft.wav"}, {kBlackPearlH2, "SabianHatClosed-Med.wav"}, {kBlackPearlH2, "SabianHatClosed-Hard.wav"}});
    add(kHiHat, 2, 3, {{kBlackPearlH2, "SabianHatClosed-Hardest.wav"}, {kBlackPearlH2, "SabianHatPedal-Softest.wav"}, {kBlackPearlH2, "SabianHatPedal-Soft.wav"}});
    add(kHiHat, 2, 4, {{kBlackPearlH2, "SabianHatPedal-Med.wav"}, {kBlackPearlH2, "SabianHatPedal-Hard.wav"}, {kBlackPearlH2, "SabianHatSemiOpen-Softest.wav"}});
    add(kHiHat, 3, 0, {{kBlackPearlH2, "SabianHatSwish-Softest.wav"}, {kBlackPearlH2, "SabianHatSwish-Soft.wav"}, {kBlackPearlH2, "SabianHatChoke-Softest.wav"}, {kBlackPearlH2, "SabianHatChoke-Soft.wav"}});
    add(kHiHat, 3, 1, {{kBlackPearlH2, "SabianHatChoke-Hard.wav"}, {kHardElectro, "FX_Chh_01.flac"}, {kHardElectro, "Hard_CHH_01.flac"}, {kHardElectro, "CHH_1.flac"}});
    add(kHiHat, 3, 2, {{kHardElectro, "Hard_Hse_OHH_1.flac"}, {kHardElectro, "PowR_HH_1.flac"}, {kHardElectro, "PowR_HH_2.flac"}, {kForzee, "HiHatClosed-0.wav"}});
    add(kHiHat, 3, 3, {{kForzee, "HiHatClosed-1.wav"}, {kForzee, "HiHatClosed-2.wav"}, {kForzee, "HiHatClosed-3.wav"}});
    add(kHiHat, 3, 4, {{kForzee, "HiHatClosed-4.wav"}, {kForzee, "HiHatSemiopen-0.wav"}, {kForzee, "HiHatSemiopen-1.wav"}});
    add(kHiHat, 4, 0, {{kForzee, "HiHatSemiopen-2.wav"}, {kForzee, "HiHatSemiopen-3.wav"}, {kForzee, "HiHatSemiopen-4.wav"}, {kForzee, "HiHatFoot-0.wav"}});
    add(kHiHat, 4, 1, {{kForzee, "HiHatFoot-1.wav"}, {kForzee, "HiHatFoot-2.wav"}, {kForzee, "HiHatFoot-3.wav"}, {kForzee, "HiHatFoot-4.wav"}});
    add(kHiHat, 4, 2, {{kMillo1, "closehihat3.flac"}, {kMillo1, "openhat2.flac"}, {kRumpf, "beats_09-10.flac"}, {kRumpf, "beats_06-28.flac"}});
    add(kHiHat, 4, 3, {{kRumpf, "beats_08-31.flac"}, {kVariBreaks, "VP Hat 1 Cl.flac"}, {kVariBreaks, "VP Hat 1 Pd.flac"}});
    add(kHiHat, 4, 4, {{kVariBreaks, "VP Hat 1 Op.flac"}, {kVariBreaks, "VP Hat 2 Cl.flac"}, {kVariBreaks, "VP Hat 3 Cl.flac"}});
    add(kCrash, 0, 0, {{kAvlBlackPearl, "49-SabianAA16Crash-1"}});
    add(kCrash, 0, 1, {{kAvlBlackPearl, "49-SabianAA16Crash-2"}, {kAvlBlackPearl, "49-SabianAA16Crash-3"}});
    add(kCrash, 0, 2, {{kAvlBlackPearl, "49-SabianAA16Crash-4"}, {kAvlBlackPearl, "49-SabianAA16Crash-5"}});
    add(kCrash, 0, 3, {{kAvlBlackPearl, "50-SabianAA16CrashCh"}, {kAvlBlackPearl, "55-ZildjianA10Splash"}});
    add(kCrash, 1, 0, {{kAvlBlackPearl, "57-SabianAAX17Crash-"}});
    add(kCrash, 1, 1, {{kAvlBlackPearl, "58-SabianAAX17CrashC"}, {kBjaPacific, "CB2_03.aiff"}});
    add(kCrash, 1, 2, {{kBjaPacific, "CB2_02.aiff"}, {kBjaPacific, "CB2_01.aiff"}});
    add(kCrash, 1, 3, {{kMillo2, "crash_03.flac"}, {kMillo3, "cc_01.flac"}});
    add(kRide, 0, 0, {{kAvlBlackPearl, "51-SabianAAX20Ride-1"}, {kAvlBlackPearl, "51-SabianAAX20Ride-2"}, {kAvlBlackPearl, "51-SabianAAX20Ride-3"}, {kAvlBlackPearl, "51-SabianAAX20Ride-4"}});
    add(kRide, 0, 1, {{kAvlBlackPearl, "51-SabianAAX20Ride-5"}, {kAvlBlackPearl, "53-SabianAAX20RideBe"}, {kAvlBlackPearl, "53-SabianAAX20Ride-1"}});
    add(kRide, 0, 2, {{kAvlBlackPearl, "53-SabianAAX20Ride-2"}, {kAvlBlackPearl, "53-SabianAAX20Ride-3"}, {kAvlBlackPearl, "56-Cowbell-1"}});
    add(kRide, 0, 3, {{kAvlBlackPearl, "56-Cowbell-2"}, {kAvlBlackPearl, "56-Cowbell-4"}, {kBjaPacific, "BL_02.aiff"}});
    add(kRide, 0, 4, {{kBjaPacific, "BL_01.aiff"}, {kBjaPacific, "RD_04.aiff"}, {kBjaPacific, "RD_03.aiff"}, {kBjaPacific, "RD_02.aiff"}});
    add(kRide, 0, 5, {{kBjaPacific, "RD_01.aiff"}, {kBjaPacific, "RD2_05.aiff"}, {kBjaPacific, "RD2_04.aiff"}, {kBjaPacific, "RD2_03.aiff"}});
    add(kRide, 1, 0, {{kBjaPacific, "RD2_02.aiff"}, {kBjaPacific, "RD2_01.aiff"}, {kMillo2, "ride_01.flac"}, {kMillo2, "ride_02.flac"}});
    add(kRide, 1, 1, {{kMillo2, "ride_04.flac"}, {kMillo2, "ride_05.flac"}, {kMillo3, "mc_cb.flac"}});
    add(kRide, 1, 2, {{kMillo3, "rc_01.flac"}, {kAvlRedZeppelin, "51-ZildjianA24Ride-1"}, {kAvlRedZeppelin, "51-ZildjianA24Ride-2"}});
    add(kRide, 1, 3, {{kAvlRedZeppelin, "51-ZildjianA24Ride-3"}, {kAvlRedZeppelin, "51-ZildjianA24Ride-4"}, {kAvlRedZeppelin, "52-ZildjianA24RideCh"}});
    add(kRide, 1, 4, {{kAvlRedZeppelin, "53-ZildjianA24RideBe"}, {kAvlRedZeppelin, "53-ZildjianA24Ride-1"}, {kAvlRedZeppelin, "53-ZildjianA24Ride-2"}, {kAvlRedZeppelin, "53-ZildjianA24Ride-3"}});
    add(kRide, 1, 5, {{kAvlRedZeppelin, "53-ZildjianA24Ride-4"}, {kAvlRedZeppelin, "56-Cowbell-1"}, {kAvlRedZeppelin, "56-Cowbell-2"}, {kBlackPearlH2, "Cowbell-Softest.wav"}});
    add(kRideBell, 0, 0, {{kBlackPearlH2, "Cowbell-Soft.wav"}});
    add(kRideBell, 0, 1, {{kBlackPearlH2, "Cowbell-Hard.wav"}, {kBlackPearlH2, "PaisteRide-Softest.wav"}, {kBlackPearlH2, "PaisteRide-Soft.wav"}});
    add(kRideBell, 0, 2, {{kBlackPearlH2, "PaisteRide-Med.wav"}, {kBlackPearlH2, "PaisteRide-Hard.wav"}, {kBlackPearlH2, "PaisteRide-Hardest.wav"}});
    add(kRideBell, 0, 3, {{kBlackPearlH2, "PaisteBell-Softest.wav"}, {kBlackPearlH2, "PaisteBell-Soft.wav"}, {kBlackPearlH2, "PaisteBell-Med.wav"}});
    add(kRideBell, 0, 4, {{kBlackPearlH2, "PaisteBell-Hard.wav"}, {kBlackPearlH2, "PaisteBell-Hardest.wav"}, {kBlackPearlH2, "PaisteRideFlink-Softest.wav"}, {kBlackPearlH2, "PaisteRideFlink-Soft.wav"}});
    add(kRideBell, 0, 5, {{kBlackPearlH2, "PaisteRideFlink-Med.wav"}, {kBlackPearlH2, "PaisteRideFlink-Hard.wav"}, {kBlackPearlH2, "PaisteRideFlink-Hardest.wav"}, {kMillo1, "ride1.flac"}});
    add(kChina, 0, 0, {{kMillo3, "cc_02.flac"}});
    add(kSplash, 0, 0, {{kMillo3, "cc_03.flac"}});
    add(kSplash, 1, 0, {{kAvlRedZeppelin, "49-ZildjianA20Crash-"}});
    return c;
}

} // namespace

const std::vector<SetSource>& Catalogue()
{
    static const std::vector<SetSource> c = Build();
    return c;
}

const SetSource& SourceOf(const drumbank::Set& set)
{
    for (const SetSource& s : Catalogue())
        if (s.kind == set.kind && s.instrument == set.instrument && s.variation == set.variation) {
            if (static_cast<int>(s.takes.size()) != set.count)
                break;
            return s;
        }
    throw std::runtime_error("the catalogue has no " + std::to_string(set.count) + " takes for set kind " +
                             std::to_string(set.kind) + " instrument " + std::to_string(set.instrument) +
                             " variation " + std::to_string(set.variation));
}

std::string Describe(const Take& t)
{
    std::string d = std::string(KitOf(t.kit).name) + "/" + t.name;
    if (t.right)
        d += " + " + std::string(t.right);
    if (t.semitones != 0.0)
        d += " (" + std::string(t.semitones > 0 ? "+" : "") + std::to_string(t.semitones).substr(0, 4) + " semitones)";
    return d;
}

} // namespace drumgen
