#pragma once

// How the instrument's kit and variation parameters map to engine variations:
// the index formulas, the kit table and the MIDI keys that switch them. Shared
// by the processor and the controller's display texts, so the host always
// shows the name of what plays.

namespace Steinberg {
namespace Vst {
namespace ZelkDrums {

constexpr int kKitCount = 5;

// Kit number of a normalized value: trunc(v x 4 + 0.5).
int KitOf(double normalized);

// Variation of parameter 102 to 107 for a normalized value, trunc(v x max + 0.1);
// -1 for any other id.
int VariationOf(int paramId, double normalized);

// Highest variation of parameter 102 to 107; 0 for any other id.
int VariationMax(int paramId);

// The engine's drum-group parameter (151 to 158) that parameter 102 to 107 drives.
long CoreGroupOf(int paramId);

// The variations a kit applies, in the engine parameter order 151 to 158.
struct KitRow {
    int kick, snare, kick2, snare2, toms, hihats, crashes, rides;
};
// Kit 0 stands in for every number outside 1 to 4.
const KitRow& KitRowOf(int kit);

// A control key's effect: the parameter it sets and its new normalized value.
struct KeyChange {
    int paramId; // 0: the note is no control key
    double value;
};
KeyChange ControlKeyOf(int pitch);

constexpr int kFirstDrumNote = 31;
constexpr int kLastDrumNote = 59;

} // namespace ZelkDrums
} // namespace Vst
} // namespace Steinberg
