#pragma once

#include "shell/parametertable.h"

#include <span>

namespace Steinberg {
namespace Vst {
namespace ZelkCompress {

// Display converters: the text of a normalized value, at most 31 characters.
bool GainStringConvert(float value, char* text, void* user);    // -6.0 .. 12.0 dB
bool LimitStringConvert(float value, char* text, void* user);   // -24.0 .. 0.0 dB
bool RatioStringConvert(float value, char* text, void* user);   // 1:1 .. 10:1
bool AttackStringConvert(float value, char* text, void* user);  // 1 .. 55 ms
bool DecayStringConvert(float value, char* text, void* user);   // 10 .. 280 ms
bool DisplayStringConvert(float value, char* text, void* user); // Waveform / Curve
bool LevelStringConvert(float value, char* text, void* user);     // meters: -36.0 .. 12.0 dB
bool ReductionStringConvert(float value, char* text, void* user); // meter: 0.0 .. 18.0 dB

// The processor's values after initialize, and the registered defaults:
// 0 dB of gain, -6 dB threshold, 3:1, 20 ms attack, 200 ms release, the hard
// knee, the peak detector and Peek on.
constexpr double kInitialGain = 0.335;
constexpr double kInitialLimit = 0.75;
constexpr double kInitialRatio = 0.175;
constexpr double kInitialAttack = 0.35;
constexpr double kInitialDecay = 0.705;
constexpr double kInitialPeek = 1.0;

// The parameters the controller registers, in registration order.
std::span<const Zelk::ParameterEntry> parameterTable();
// The level and reduction meters, registered read-only after them.
std::span<const Zelk::ParameterEntry> meterTable();

} // namespace ZelkCompress
} // namespace Vst
} // namespace Steinberg
