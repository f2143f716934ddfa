#pragma once

#include "shell/parametertable.h"

#include <span>

namespace Steinberg {
namespace Vst {
namespace ZelkDrums {

// Display converters: the name of the kit or variation a normalized value
// selects, indexed as the processor indexes it; at most 31 characters.
bool SetStringConvert(float value, char* text, void* user);
bool KickStringConvert(float value, char* text, void* user);
bool SnareStringConvert(float value, char* text, void* user);
bool TomsStringConvert(float value, char* text, void* user);
bool CymbalStringConvert(float value, char* text, void* user);
bool RideStringConvert(float value, char* text, void* user);
bool HihatStringConvert(float value, char* text, void* user);

// Converters of the suite's common set that no drum parameter uses.
bool PercentStringConvert(float value, char* text, void* user);
bool Freq1StringConvert(float value, char* text, void* user);
bool Freq2StringConvert(float value, char* text, void* user);
bool OnOffStringConvert(float value, char* text, void* user);
bool ElseStringConvert(float value, char* text, void* user);

// The parameters the controller registers, in registration order.
std::span<const Zelk::ParameterEntry> parameterTable();
// The velocity meter, registered read-only after them and the program change.
std::span<const Zelk::ParameterEntry> meterTable();

} // namespace ZelkDrums
} // namespace Vst
} // namespace Steinberg
