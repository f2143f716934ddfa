#pragma once

#include "pluginterfaces/vst/vsttypes.h"

namespace Zelk {

// A display converter writes a parameter's text into a 32-byte buffer.
using StringConverter = bool (*)(float value, char* text, void* user);
constexpr int kConverterTextSize = 32;

// Runs a converter on a zeroed buffer and hands the text to the host's string.
void convertToString(StringConverter converter, double normalized, Steinberg::Vst::String128 string);

} // namespace Zelk
