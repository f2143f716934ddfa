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

// The parameters the controller registers, in registration order.
std::span<const Zelk::ParameterEntry> parameterTable();

} // namespace ZelkCompress
} // namespace Vst
} // namespace Steinberg
