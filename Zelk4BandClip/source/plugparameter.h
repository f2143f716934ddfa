#pragma once

#include "shell/parametertable.h"

#include <span>

namespace Steinberg {
namespace Vst {
namespace Zelk4BandClip {

// Display converters: the text of a normalized value, at most 31 characters.
bool percentStringConvert(float value, char* text, void* user);
bool GainStringConvert(float value, char* text, void* user);
bool LimitStringConvert(float value, char* text, void* user);
bool SoftStringConvert(float value, char* text, void* user);
bool OutStringConvert(float value, char* text, void* user);
bool ModeStringConvert(float value, char* text, void* user);
bool DisplayStringConvert(float value, char* text, void* user);
bool OnOffStringConvert(float value, char* text, void* user);

// The processor's values after initialize, and the registered defaults: near
// 0 dB of gain, limits of 80 %, a soft knee of 50 %.
constexpr double kInitialGain = 0.3333333;
constexpr double kInitialLimit = 0.755;
constexpr double kInitialSoft = 0.5;

// The parameters the controller registers, in registration order.
std::span<const Zelk::ParameterEntry> parameterTable();
// The band meters, registered read-only after them.
std::span<const Zelk::ParameterEntry> meterTable();

// Normalized values to engine units.
float gainFromNormalized(double value);  // 0.25 .. 16, 6 dB per doubling
float limitFromNormalized(double value); // 0.2 .. 1.0
long bandFromNormalized(double value);   // 0 all bands, 1 .. 4 solo
float learnedLimit(float learnedPeak);   // a band's learned limit value, 0 .. 1

} // namespace Zelk4BandClip
} // namespace Vst
} // namespace Steinberg
