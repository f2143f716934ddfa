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

// The processor's values after initialize, and the registered defaults: the
// full direct signal, half octave and half processed path, no saturation, the
// contour at 1000 Hz and no cabinet.
constexpr double kInitialDirect = 1.0;
constexpr double kInitialSub = 0.5;
constexpr double kInitialDrive = 0.5;
constexpr double kInitialGain = 0.0;
constexpr double kInitialContur = 0.0;
constexpr double kInitialCabinet = 0.0;

// The parameters the controller registers, in registration order.
std::span<const Zelk::ParameterEntry> parameterTable();
// The input and output meters, registered read-only after them.
std::span<const Zelk::ParameterEntry> meterTable();

} // namespace ZelkBass
} // namespace Vst
} // namespace Steinberg
