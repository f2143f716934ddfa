#pragma once

#include "shell/parametertable.h"

#include <span>

namespace Steinberg {
namespace Vst {
namespace ZelkBass {

// Display converters: the text of a normalized value, at most 31 characters.
bool PercentStringConvert(float value, char* text, void* user);    // 0% .. 100%
bool CabinetStringConvert(float value, char* text, void* user);    // 0 .. 100
bool GainStringConvert(float value, char* text, void* user);       // 0 .. 100
bool TypeStringConvert(float value, char* text, void* user);       // 0 .. 100
bool ProfileStringConvert(float value, char* text, void* user);    // 0 .. 100
bool ElseStringConvert(float value, char* text, void* user);       // 0 .. 100
bool MicStringConvert(float value, char* text, void* user);        // 0 .. 20
bool MidLowFreqStringConvert(float value, char* text, void* user); // 200 Hz .. 1000 Hz
bool MidHiFreqStringConvert(float value, char* text, void* user);  // 1.0 kHz .. 3.0 kHz
// These two ignore the value and take user as a zero-terminated path: the
// file's name without its four-character extension, or the whole path.
bool FileStringConvert(float value, char* text, void* user);
bool PathStringConvert(float value, char* text, void* user);

// The parameters the controller registers, in registration order.
std::span<const Zelk::ParameterEntry> parameterTable();

} // namespace ZelkBass
} // namespace Vst
} // namespace Steinberg
