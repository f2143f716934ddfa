#pragma once

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/vsttypes.h"

namespace Zelk {

// A display converter writes a parameter's text into a 32-byte buffer.
using StringConverter = bool (*)(float value, char* text, void* user);
constexpr int kConverterTextSize = 32;

// Runs a converter on a zeroed buffer, with the value clamped into 0..1 (NaN
// reads as 0), and hands the text to the host's string. kInvalidArgument when
// the host gives no string.
Steinberg::tresult convertToString(StringConverter converter, double normalized,
                                   Steinberg::Vst::String128 string);

} // namespace Zelk
