/*
 * Holds, for each drum set it lists, the source takes the set is made from, and finds and
 * describes them. Build fills one vector of SetSource entries keyed by kind, instrument and
 * variation, and Catalogue builds it once and keeps it until the program exits. SourceOf finds the
 * entry for a drumbank::Set and requires its take count to match the set's. Describe turns one
 * take into readable text naming its kit, its source name, any second source and any pitch shift.
 */
#include "ZelkDrums/bank/generator/catalogue.h"

#include <stdexcept>
#include <string>

namespace drumgen {
namespace {

using namespace drumbank;

// Each set's takes in slot order, with its variation's label. Where no kit
// Debian ships has the hits a set wants, the nearest ones are used;
// tests/drums/bankallowances.h holds each such set to how far it departs.
std::vector<SetSource> Build()
{
    // Entries go in kind, instrument, variation order; SourceOf scans them linearly, so the order
    // matters only if a key were listed twice, where the first match decides.
    std::vector<SetSource> c;
    // Each take is written {kit, name}, {kit, name, right} with a second source, or {kit, name,
    // right or nullptr, semitones}; the lambda keeps every set to one call.
    auto add = [&](Kind k, int inst, int var, std::vector<Take> takes) {
        c.push_back({k, inst, var, takes});
    };
    // Takes are in slot order, so reordering a list changes which recording each slot gets, and a
    // list's length must equal the count drumbank gives the set or SourceOf throws.
    add(kKick, 0, 0,
        {{kAvlBlackPearl, "36-Pearl22Kick-5"},
         {kAvlBlackPearl, "36-Pearl22Kick-4"},
         {kAvlBlackPearl, "36-Pearl22Kick-3"},
         {kAvlBlackPearl, "36-Pearl22Kick-2"}}); // "Kick Drum 1"
    // The trailing comment is the variation's label; nothing in this file reads it, so it has to
    // be kept in step with the variation index by hand.
    add(kKick, 0, 1,
        {{kMuseScore, "Room Kick"},
         {kMuseScore, "Power Kick"},
         {kMuseScore, "Power Kick 2"},
         {kMuseScore, "Power Kick 3"}}); // "Kick Drum 2"
    // Sets need not have four takes: this one has two, so drumbank's count for kick instrument 0
    // variation 2 must be 2 for SourceOf to accept it.
    add(kKick, 0, 2,
        {{kAvlRedZeppelin, "36-Ludwig26Kick-5"}, {kAvlRedZeppelin, "36-Ludwig26Kick-4"}}); // "Kick Optic"
    add(kKick, 0, 3,
        {{kColombo, "bassdrum-4mics-br-stereo-normal3.flac"},
         {kColombo, "bassdrum-4mics-br-stereo-soft4.flac"}});             // "Kick Hip"
    add(kKick, 0, 4, {{kMillo2, "bd_05.flac"}, {kMillo2, "bd_04.flac"}}); // "Kick LoFi"
    add(kKick, 0, 5, {{kForzee, "Kick-4.wav"}, {kForzee, "Kick-3.wav"}}); // "Kick Drum 4"
    // Two names make a take whose right field is set, so Describe joins them with " + ".
    add(kKick, 0, 6,
        {{kFluidGm, "Power Bass Drum 1(L", "Power Bass Drum 1(R"},
         {kFluidGm, "Power Bass Drum 2(L", "Power Bass Drum 2(R"}}); // "Kick Turbo"
    add(kKick, 0, 7,
        {{kHardElectro, "HardHse_K_02.flac"}, {kHardElectro, "HardHse_K_03_B.flac"}}); // "Kick Video"
    add(kKick, 0, 8, {{kBjaPacific, "BD_08.aiff"}, {kBjaPacific, "BD_06.aiff"}});      // "Kick West"
    add(kSnare, 0, 0,
        {{kAvlBlackPearl, "38-PearlSnare-5"},
         {kAvlBlackPearl, "38-PearlSnare-4"},
         {kAvlBlackPearl, "38-PearlSnare-3"},
         {kAvlBlackPearl, "38-PearlSnare-2"}}); // "Snare Drum 1"
    add(kSnare, 0, 1,
        {{kAvlRedZeppelin, "38-PorkpieSnare-5"},
         {kAvlRedZeppelin, "38-PorkpieSnare-4"},
         {kAvlRedZeppelin, "38-PorkpieSnare-3"},
         {kAvlRedZeppelin, "38-PorkpieSnare-2"}}); // "Snare Drum 2"
    add(kSnare, 0, 2,
        {{kBlackPearlH2, "PearlSnareRimshot-Hardest.wav"},
         {kBlackPearlH2, "PearlSnareRimshot-Hard.wav"},
         {kBlackPearlH2, "PearlSnareRimshot-Med.wav"},
         {kBlackPearlH2, "PearlSnareRimshot-Soft.wav"}}); // "Snare LoFi"
    add(kSnare, 0, 3,
        {{kForzee, "SnareRim-1.wav"},
         {kForzee, "Snare-4.wav"},
         {kForzee, "Snare-2.wav"},
         {kForzee, "Snare-1.wav"}}); // "Snare Hash"
    add(kSnare, 0, 4,
        {{kMillo2, "jsnare_05.flac"},
         {kMillo2, "jsnare_04.flac"},
         {kMillo2, "jsnare_03.flac"},
         {kMillo2, "jsnare_02.flac"}}); // "Snare DJ"
    add(kSnare, 0, 5,
        {{kForzee, "SnareRim-4.wav"},
         {kForzee, "SnareRim-3.wav"},
         {kForzee, "SnareRim-2.wav"},
         {kForzee, "Snare-3.wav"}}); // "Snare RnB"
    add(kSnare, 0, 6,
        {{kFluidGm, "Power Snare 1(L)", "Power Snare 1(R)"},
         {kFluidGm, "RmPwr 1-1(L)", "RmPwr 1-1(R)"},
         {kFluidGm, "RmPwr 2-1(L)", "RmPwr 2-1(R)"},
         {kFluidGm, "RmPwr 2-2(L)", "RmPwr 2-2(R)"}}); // "Snare Macho"
    // A set may mix kits, since each take names its own: here one comes from kFluidGm and three
    // from kColombo.
    add(kSnare, 0, 7,
        {{kFluidGm, "Brush Snr 2(L)", "Brush Snr 2(R)"},
         {kColombo, "snare-opaque-normal-mic-normal_shot2.flac"},
         {kColombo, "snare-opaque-2mics_normal-shot1.flac"},
         {kColombo, "snare-opaque-normal-mic-rimshot2.flac"}}); // "Snare BrushTap"
    // Sets that are the only variation of their instrument carry no label comment.
    add(kSticks, 0, 0,
        {{kMuseScore, "MSnr-stick click 1"},
         {kMuseScore, "MSnr-stick click 3"},
         {kMuseScore, "MSnr-stick click 4"},
         {kMuseScore, "MSnr-stick click 2"}});
    add(kSideStick, 0, 0,
        {{kAvlRedZeppelin, "37-Sidestick2-4"},
         {kAvlRedZeppelin, "37-Sidestick2-3"},
         {kAvlRedZeppelin, "37-Sidestick2-2"},
         {kAvlRedZeppelin, "37-Sidestick2-1"}});
    // Instrument indexes count from 0 within a kind; kSideStick has instruments 0 to 2, each with
    // only variation 0.
    add(kSideStick, 1, 0,
        {{kBlackPearlH2, "PearlSideStick-Hardest.wav"},
         {kBlackPearlH2, "PearlSideStick-Hard.wav"},
         {kBlackPearlH2, "PearlSideStick-Med.wav"},
         {kBlackPearlH2, "PearlSideStick-Soft.wav"}});
    add(kSideStick, 2, 0,
        {{kForzee, "RimClick-4.wav"},
         {kForzee, "RimClick-3.wav"},
         {kForzee, "RimClick-2.wav"},
         {kForzee, "RimClick-1.wav"}});
    // A single take, so drumbank must give this set a count of 1.
    add(kSlap, 0, 0, {{kFluidGm, "Clap(L)", "Clap(R)"}});
    // Every tom instrument has variations 0 to 3 with the same four labels, so a label belongs to
    // the variation index, not to the instrument.
    add(kTom, 0, 0, {{kAvlBlackPearl, "41-Pearl16FloorTom-5"}});               // "Tom Std."
    // The fourth field is a pitch shift that Describe prints in semitones; with -3 this take ends
    // in "(-3.0 semitones)".
    add(kTom, 0, 1, {{kFluidGm, "Flr Studio(L)", "Flr Studio(R)", -3}});       // "Tom Clean"
    // A take with no second source still spells out nullptr, because the semitone value is the
    // fourth field and can only be reached by position.
    add(kTom, 0, 2, {{kAvlRedZeppelin, "41-Ludwig16FloorTo-1", nullptr, -3}}); // "Tom Pure"
    add(kTom, 0, 3, {{kFluidGm, "Tom Floor(L)", "Tom Floor(R)"}});             // "Tom Room"
    add(kTom, 1, 0, {{kAvlBlackPearl, "41-Pearl16FloorTom-4", nullptr, 3}});   // "Tom Std."
    add(kTom, 1, 1, {{kFluidGm, "Low Studio(L)", "Low Studio(R)"}});           // "Tom Clean"
    add(kTom, 1, 2, {{kAvlRedZeppelin, "41-Ludwig16FloorTo-4"}});              // "Tom Pure"
    add(kTom, 1, 3, {{kFluidGm, "Tom Low(L)", "Tom Low(R)", -3}});             // "Tom Room"
    add(kTom, 2, 0, {{kAvlBlackPearl, "45-Pearl12Tom-3", nullptr, -2}});       // "Tom Std."
    add(kTom, 2, 1, {{kFluidGm, "Md Studio(L)", "Md Studio(R)"}});             // "Tom Clean"
    add(kTom, 2, 2, {{kAvlRedZeppelin, "45-Ludwig14Tom-4", nullptr, -2}});     // "Tom Pure"
    add(kTom, 2, 3, {{kMillo2, "tom_04.flac"}});                               // "Tom Room"
    add(kTom, 3, 0, {{kAvlBlackPearl, "45-Pearl12Tom-5"}});                    // "Tom Std."
    add(kTom, 3, 1, {{kFluidGm, "Hi Studio(L)", "Hi Studio(R)"}});             // "Tom Clean"
    add(kTom, 3, 2, {{kAvlRedZeppelin, "45-Ludwig14Tom-3"}});                  // "Tom Pure"
    add(kTom, 3, 3, {{kFluidGm, "Tom Med(L)", "Tom Med(R)"}});                 // "Tom Room"
    add(kTom, 4, 0, {{kAvlBlackPearl, "45-Pearl12Tom-4", nullptr, 3}});        // "Tom Std."
    add(kTom, 4, 1, {{kFluidGm, "MdHi Studio(L)", "MdHi Studio(R)", 4}});      // "Tom Clean"
    add(kTom, 4, 2, {{kAvlRedZeppelin, "45-Ludwig14Tom-2", nullptr, 3}});      // "Tom Pure"
    add(kTom, 4, 3, {{kFluidGm, "Tom Hi(L)", "Tom Hi(R)", 1}});                // "Tom Room"
    // Hi-hats have instruments 0 to 4, each with variations 0 to 4 labelled alike; this first set
    // takes two recordings from one kit and two from another.
    add(kHiHat, 0, 0,
        {{kAvlBlackPearl, "42-SabianRockHatCl-4"},
         {kAvlBlackPearl, "42-SabianRockHatCl-3"},
         {kBlackPearlH2, "SabianHatClosed-Med.wav"},
         {kBlackPearlH2, "SabianHatClosed-Soft.wav"}}); // "HiHat Std."
    add(kHiHat, 0, 1,
        {{kLmms, "hihat_closed02.ogg"},
         {kLmms, "hihat_closed04.ogg"},
         {kLmms, "hihat_closed01.ogg"},
         {kLmms, "hihat_closed05.ogg"}}); // "HiHat Brush"
    add(kHiHat, 0, 2,
        {{kMillo2, "hhclosed_04.flac"},
         {kMillo1, "closehihat3.flac"},
         {kMillo2, "hhclosed_03.flac"},
         {kMillo2, "hhclosed_02.flac"}}); // "HiHat Brush 2"
    // Three takes, not four, so drumbank's count for this set must be 3.
    add(kHiHat, 0, 3,
        {{kForzee, "HiHatClosed-4.wav"},
         {kForzee, "HiHatClosed-3.wav"},
         {kForzee, "HiHatClosed-2.wav"}}); // "HiHat QV"
    add(kHiHat, 0, 4,
        {{kBjaPacific, "HH_06.aiff"},
         {kBjaPacific, "HH_05.aiff"},
         {kBjaPacific, "HH_04.aiff"}}); // "HiHat Monday"
    add(kHiHat, 1, 0,
        {{kBlackPearlH2, "SabianHatPedal-Hardest.wav"},
         {kBlackPearlH2, "SabianHatPedal-Soft.wav"},
         {kBlackPearlH2, "SabianHatPedal-Med.wav"},
         {kBlackPearlH2, "SabianHatPedal-Softest.wav"}}); // "HiHat Std."
    add(kHiHat, 1, 1,
        {{kForzee, "HiHatFoot-4.wav"},
         {kForzee, "HiHatFoot-3.wav"},
         {kForzee, "HiHatFoot-2.wav"},
         {kForzee, "HiHatFoot-1.wav"}}); // "HiHat Brush"
    add(kHiHat, 1, 2,
        {{kCsoundGm, "High Hat Foot"},
         {kLmms, "hihat_closed03.ogg"},
         {kCsoundGm, "High Hat Closed"},
         {kLmms, "hihat_foot_pedal01.ogg"}}); // "HiHat Brush 2"
    add(kHiHat, 1, 3,
        {{kMillo2, "hhpedal_02.flac"}, {kMillo3, "hh_p.flac"}, {kMillo3, "hh_01.flac"}}); // "HiHat QV"
    add(kHiHat, 1, 4,
        {{kBjaPacific, "HH_03.aiff"},
         {kBjaPacific, "HH_02.aiff"},
         {kBjaPacific, "HH_01.aiff"}}); // "HiHat Monday"
    add(kHiHat, 2, 0,
        {{kMillo1, "openhat2.flac"},
         {kMillo3, "ho_02.flac"},
         {kMillo3, "ho_03.flac"},
         {kMillo3, "ho_01.flac"}}); // "HiHat Std."
    add(kHiHat, 2, 1,
        {{kLmms, "hihat_opened01.ogg"},
         {kLmms, "hihat_opened02.ogg"},
         {kLmms, "hihat_opened03.ogg"},
         {kAudiophob, "104227__minorr__hhat-paiste-302-14-open-p.wav"}}); // "HiHat Brush"
    add(kHiHat, 2, 2,
        {{kBjaPacific, "HH2_08.aiff"},
         {kBjaPacific, "HH2_07.aiff"},
         {kBjaPacific, "HH2_06.aiff"},
         {kBjaPacific, "HH2_05.aiff"}}); // "HiHat Brush 2"
    add(kHiHat, 2, 3,
        {{kBlackPearlH2, "SabianHatSwish-Med.wav"},
         {kBlackPearlH2, "SabianHatSemiOpen-Softest.wav"},
         {kBlackPearlH2, "SabianHatSwish-Softest.wav"}}); // "HiHat QV"
    add(kHiHat, 2, 4,
        {{kColombo, "hihat-open-4.flac"},
         {kColombo, "hihat-open-1.flac"},
         {kColombo, "hihat-semi-open-2.flac"}}); // "HiHat Monday"
    add(kHiHat, 3, 0,
        {{kBlackPearlH2, "SabianHatChoke-Hardest.wav"},
         {kBlackPearlH2, "SabianHatChoke-Med.wav"},
         {kBlackPearlH2, "SabianHatChoke-Softest.wav"},
         {kAvlRedZeppelin, "42-SabianRockHatClos"}}); // "HiHat Std."
    add(kHiHat, 3, 1,
        {{kForzee, "HiHatClosed-1.wav"},
         {kForzee, "HiHatFoot-0.wav"},
         {kForzee, "HiHatSemiopen-0.wav"},
         {kForzee, "HiHatClosed-0.wav"}}); // "HiHat Brush"
    add(kHiHat, 3, 2,
        {{kBjaPacific, "HH_08.aiff"},
         {kBjaPacific, "HH_07.aiff"},
         {kBjaPacific, "HH2_04.aiff"},
         {kBjaPacific, "HH2_03.aiff"}}); // "HiHat Brush 2"
    add(kHiHat, 3, 3,
        {{kRumpf, "beats_08-31.flac"},
         {kRumpf, "beats_09-10.flac"},
         {kRumpf, "beats_06-28.flac"}}); // "HiHat QV"
    // Takes with two names and takes with one can share a set, since right is set per take.
    add(kHiHat, 3, 4,
        {{kFluidGm, "Hi-Hat Foot(L)", "Hi-Hat Foot(R)"},
         {kMuseScore, "Hi-Hat Closed"},
         {kMuseScore, "Hi-Hat Half-Open"}}); // "HiHat Monday"
    add(kHiHat, 4, 0,
        {{kMillo2, "hhopen_03.flac"},
         {kMillo2, "hhopen_02.flac"},
         {kMillo3, "hh_04.flac"},
         {kMillo3, "hh_03.flac"}}); // "HiHat Std."
    add(kHiHat, 4, 1,
        {{kForzee, "HiHatSemiopen-4.wav"},
         {kForzee, "HiHatSemiopen-3.wav"},
         {kForzee, "HiHatSemiopen-2.wav"},
         {kForzee, "HiHatSemiopen-1.wav"}}); // "HiHat Brush"
    add(kHiHat, 4, 2,
        {{kBjaPacific, "HH3_05.aiff"},
         {kBjaPacific, "HH3_04.aiff"},
         {kBjaPacific, "HH3_03.aiff"},
         {kBjaPacific, "HH3_02.aiff"}}); // "HiHat Brush 2"
    add(kHiHat, 4, 3,
        {{kSonicPi, "drum_cymbal_open.flac"},
         {kSonicPi, "drum_cymbal_pedal.flac"},
         {kSonicPi, "drum_cymbal_closed.flac"}}); // "HiHat QV"
    add(kHiHat, 4, 4,
        {{kBjaPacific, "HH3_01.aiff"},
         {kBjaPacific, "HH2_02.aiff"},
         {kBjaPacific, "HH2_01.aiff"}});                                                 // "HiHat Monday"
    // Crash instruments 0 and 1 each have variations 0 to 3; variation 0 has one take and the
    // others two.
    add(kCrash, 0, 0, {{kAvlBlackPearl, "49-SabianAA16Crash-5"}});                       // "Crash Std."
    add(kCrash, 0, 1, {{kForzee, "CrashRide18-2.wav"}, {kForzee, "CrashRide18-3.wav"}}); // "Crash Paiste 1,2"
    add(kCrash, 0, 2,
        {{kAvlBlackPearl, "60-Paiste2002-22-1"},
         {kAvlBlackPearl, "60-Paiste2002-22-4"}}); // "Crash Paiste 3,4"
    add(kCrash, 0, 3,
        {{kAvlRedZeppelin, "60-Paiste2002-22-2"}, {kAvlBlackPearl, "60-Paiste2002-22-3"}}); // "Crash 2002"
    add(kCrash, 1, 0, {{kAvlBlackPearl, "57-SabianAAX17Cras-4"}});                          // "Crash Std."
    add(kCrash, 1, 1, {{kMillo3, "cc_02.flac"}, {kMillo3, "cc_03.flac"}});           // "Crash Paiste 1,2"
    add(kCrash, 1, 2, {{kBjaPacific, "CB2_02.aiff"}, {kBjaPacific, "CB2_03.aiff"}}); // "Crash Paiste 3,4"
    add(kCrash, 1, 3,
        {{kAvlBlackPearl, "49-SabianAA16Crash-1"}, {kAvlBlackPearl, "49-SabianAA16Crash-4"}}); // "Crash 2002"
    // Ride here and kRideBell below share the same six labels on variations 0 to 5.
    add(kRide, 0, 0,
        {{kBjaPacific, "RD_06.aiff"},
         {kBjaPacific, "RD_05.aiff"},
         {kBjaPacific, "RD_04.aiff"},
         {kBjaPacific, "RD_03.aiff"}}); // "Ride Std."
    add(kRide, 0, 1,
        {{kBlackPearlH2, "PaisteRide-Hardest.wav"},
         {kBlackPearlH2, "PaisteRide-Hard.wav"},
         {kBlackPearlH2, "PaisteRide-Med.wav"}}); // "Ride Paiste"
    add(kRide, 0, 2,
        {{kAvlBlackPearl, "51-SabianAAX20Ride-5"},
         {kAvlBlackPearl, "51-SabianAAX20Ride-4"},
         {kAvlBlackPearl, "51-SabianAAX20Ride-3"}}); // "Ride Sabian"
    add(kRide, 0, 3,
        {{kAvlRedZeppelin, "51-ZildjianA24Ride-4"},
         {kAvlRedZeppelin, "51-ZildjianA24Ride-3"},
         {kAvlRedZeppelin, "51-ZildjianA24Ride-2"}}); // "Ride Zildjian"
    add(kRide, 0, 4,
        {{kForzee, "RideBow-3.wav"},
         {kForzee, "RideBow-2.wav"},
         {kForzee, "RideBow-1.wav"},
         {kForzee, "RideBow-0.wav"}}); // "Ride 5"
    add(kRide, 0, 5,
        {{kMillo2, "ride_03.flac"},
         {kMillo3, "rc_01.flac"},
         {kMillo2, "ride_01.flac"},
         {kMillo2, "ride_02.flac"}}); // "Ride Monday"
    add(kRide, 1, 0,
        {{kMillo1, "ride2.flac"},
         {kMillo2, "ride_05.flac"},
         {kMillo2, "ride_04.flac"},
         {kMillo1, "ride1.flac"}}); // "Ride Std."
    add(kRide, 1, 1,
        {{kForzee, "CrashRide18Bow-2.wav"},
         {kForzee, "CrashRide18Bow-1.wav"},
         {kForzee, "CrashRide18Bow-0.wav"}}); // "Ride Paiste"
    add(kRide, 1, 2,
        {{kAvlBlackPearl, "59-SabianAAX20Ride-3"},
         {kAvlBlackPearl, "59-SabianAAX20Ride-2"},
         {kAvlBlackPearl, "59-SabianAAX20Ride-1"}}); // "Ride Sabian"
    add(kRide, 1, 3,
        {{kAvlRedZeppelin, "59-ZildjianA24Ride-3"},
         {kAvlRedZeppelin, "59-ZildjianA24Ride-4"},
         {kAvlRedZeppelin, "59-ZildjianA24Ride-1"}}); // "Ride Zildjian"
    add(kRide, 1, 4,
        {{kForzee, "Ride-2.wav"},
         {kForzee, "Ride-1.wav"},
         {kForzee, "Ride-0.wav"},
         {kForzee, "CrashRide18-1.wav"}}); // "Ride 5"
    add(kRide, 1, 5,
        {{kBjaPacific, "RD2_05.aiff"},
         {kBjaPacific, "RD2_04.aiff"},
         {kBjaPacific, "RD2_03.aiff"},
         {kBjaPacific, "RD2_02.aiff"}});              // "Ride Monday"
    add(kRideBell, 0, 0, {{kMuseScore, "BellRide"}}); // "Ride Std."
    add(kRideBell, 0, 1,
        {{kBlackPearlH2, "PaisteBell-Hardest.wav"},
         {kBlackPearlH2, "PaisteBell-Hard.wav"},
         {kBlackPearlH2, "PaisteBell-Med.wav"}}); // "Ride Paiste"
    add(kRideBell, 0, 2,
        {{kAvlBlackPearl, "53-SabianAAX20Ride-3"},
         {kAvlBlackPearl, "53-SabianAAX20Ride-2"},
         {kAvlBlackPearl, "53-SabianAAX20Ride-1"}}); // "Ride Sabian"
    add(kRideBell, 0, 3,
        {{kAvlRedZeppelin, "53-ZildjianA24Ride-4"},
         {kAvlRedZeppelin, "53-ZildjianA24Ride-3"},
         {kAvlRedZeppelin, "53-ZildjianA24Ride-1"}}); // "Ride Zildjian"
    add(kRideBell, 0, 4,
        {{kForzee, "RideBell-3.wav"},
         {kForzee, "RideBell-2.wav"},
         {kForzee, "RideBell-1.wav"},
         {kForzee, "RideBell-0.wav"}}); // "Ride 5"
    add(kRideBell, 0, 5,
        {{kBjaPacific, "BL_04.aiff"},
         {kBjaPacific, "BL_03.aiff"},
         {kBjaPacific, "BL_02.aiff"},
         {kBjaPacific, "BL_01.aiff"}}); // "Ride Monday"
    // kChina has one instrument and kSplash two, each a single one-take set.
    add(kChina, 0, 0, {{kForzee, "China-4.wav"}});
    add(kSplash, 0, 0, {{kAvlBlackPearl, "55-ZildjianA10Spla-4"}});
    add(kSplash, 1, 0, {{kForzee, "Splash10-3.wav"}});
    // Build is reachable only from this file and is called only by Catalogue, so the vector is
    // built once per process.
    return c;
}

} // namespace

// The static is built on the first call, C++ makes that first initialisation thread-safe, and the
// returned reference stays valid until the program exits.
const std::vector<SetSource>& Catalogue()
{
    static const std::vector<SetSource> c = Build();
    return c;
}

// Returns the first entry with the set's kind, instrument and variation. A match whose take count
// differs from set.count ends the search at once, so the call throws rather than looking further,
// and no match throws the same error. For example, a set asking for 4 takes of kHiHat instrument 0
// variation 3 finds the three-take entry and throws, with a message naming the count 4 and the
// three indexes.
const SetSource& SourceOf(const drumbank::Set& set)
{
    // Each call scans the whole catalogue from the start, so callers that look up many sets pay
    // that scan every time.
    for (const SetSource& s : Catalogue())
        if (s.kind == set.kind && s.instrument == set.instrument && s.variation == set.variation) {
            if (static_cast<int>(s.takes.size()) != set.count)
                break;
            return s;
        }
    // The kind is printed as its number through std::to_string, not by name.
    throw std::runtime_error("the catalogue has no " + std::to_string(set.count) + " takes for set kind " +
                             std::to_string(set.kind) + " instrument " + std::to_string(set.instrument) +
                             " variation " + std::to_string(set.variation));
}

// Builds a one-line label: the kit's name, a slash and the take name, then " + " and the second
// name if there is one, then the pitch shift if it is nonzero.
std::string Describe(const Take& t)
{
    std::string d = std::string(KitOf(t.kit).name) + "/" + t.name;
    // A null right marks a take with a single source, which adds nothing here.
    if (t.right)
        d += " + " + std::string(t.right);
    // std::to_string gives six decimals and substr keeps four characters, with the sign added
    // outside the cut. So -3 prints as "-3.0", 3 as "+3.00" and 12 as "+12.0".
    if (t.semitones != 0.0)
        d += " (" + std::string(t.semitones > 0 ? "+" : "") + std::to_string(t.semitones).substr(0, 4) +
             " semitones)";
    return d;
}

} // namespace drumgen
