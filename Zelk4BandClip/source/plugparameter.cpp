/*
 * Defines the parameter and meter tables the controller registers, the text converters that show a
 * normalized value in display units, and the maps that turn normalized values into the engine
 * units the processor sends each block. Both tables are file-local arrays exposed as spans, so
 * their order is the registration order. The converters and the engine maps share the same scale
 * factors. Gain text and gain level both start from value * 36 - 12 dB, and limit text and limit
 * level both cover 20 to 100 percent of full scale.
 */
#include "plugparameter.h"

#include "../include/plugids.h"
#include "shell/converterformat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Steinberg {
namespace Vst {
namespace Zelk4BandClip {

namespace {

using namespace Zelk::converterformat;

// The defaults here are the same constants the processor stores in initialize. Band and Display
// default to 0, as the processor's bandValue and displayValue do.
const Zelk::ParameterEntry kParameters[] = {
    {kBypassId, u"Bypass", nullptr, 1, 0.0, Zelk::kBypassFlags, nullptr},
    {kLearnId, u"Learn", nullptr, 1, 0.0, Zelk::kAutomate, nullptr},
    {kGainId, u"Gain", u"dB", 0, kInitialGain, Zelk::kAutomate, u"Gain"},
    {kLowId, u"Low", u"dB", 0, kInitialLimit, Zelk::kAutomate, u"Limit"},
    {kMidLowId, u"Mid Low", u"dB", 0, kInitialLimit, Zelk::kAutomate, u"Mid Low"},
    {kMidHiId, u"Mid Hi", u"dB", 0, kInitialLimit, Zelk::kAutomate, u"Mid Hi"},
    {kHighId, u"Hight", u"dB", 0, kInitialLimit, Zelk::kAutomate, u"Hight"},
    {kSoftId, u"Soft", u"%", 0, kInitialSoft, Zelk::kAutomate, u"Soft"},
    {kBandId, u"Band", u"%", 0, 0.0, Zelk::kAutomate, u"Band"},
    {kDisplayId, u"Display", nullptr, 1, 0.0, Zelk::kAutomate, nullptr},
};

// Linear band peaks after makeup, shown as a share of full scale.
const Zelk::ParameterEntry kMeters[] = {
    {kLowPeakId, u"Low Peak", u"%", 0, 0.0, Zelk::kMeterFlags, u"Low Peak"},
    {kMidLowPeakId, u"Mid Low Peak", u"%", 0, 0.0, Zelk::kMeterFlags, u"Mid Low Peak"},
    {kMidHiPeakId, u"Mid Hi Peak", u"%", 0, 0.0, Zelk::kMeterFlags, u"Mid Hi Peak"},
    {kHighPeakId, u"High Peak", u"%", 0, 0.0, Zelk::kMeterFlags, u"High Peak"},
};

} // namespace

bool percentStringConvert(float value, char* text, void*)
{
    // The value is scaled to 0..100 before whole() and writePercent() format it.
    return writePercent(text, whole(unit(value) * 100.0f));
}

bool GainStringConvert(float value, char* text, void*)
{
    // Uses the same dB mapping as gainFromNormalized, so the text matches the applied gain. The
    // default 0.3333333 gives about 0 dB.
    return writeDecibels(text, unit(value) * 36.0f - 12.0f);
}

bool LimitStringConvert(float value, char* text, void*)
{
    // Covers the same 20..100 span as limitFromNormalized's 0.2..1.0. The default 0.755 is 60.4
    // before whole(), plus 20.
    return writePercent(text, whole(unit(value) * 80.0f) + 20);
}

bool SoftStringConvert(float value, char* text, void*)
{
    return writePercent(text, whole(unit(value) * 100.0f));
}

bool OutStringConvert(float value, char* text, void*)
{
    // This is a 24 dB span centred on 0 dB, unlike the 36 dB span of the gain converter.
    return writeDecibels(text, unit(value) * 24.0f - 12.0f);
}

bool ModeStringConvert(float value, char* text, void*)
{
    return writeChoice(text, value, "RMS", "PEEK");
}

bool DisplayStringConvert(float value, char* text, void*)
{
    return writeChoice(text, value, "Curve", "Waveform");
}

bool OnOffStringConvert(float value, char* text, void*)
{
    return writeChoice(text, value, "ON", "OFF");
}

std::span<const Zelk::ParameterEntry> parameterTable()
{
    return kParameters;
}

std::span<const Zelk::ParameterEntry> meterTable()
{
    return kMeters;
}

// 6 dB per doubling: exponent = dB / 6. Value 0 gives -12 dB, so 2^-2 = 0.25. Value 1 gives 24 dB,
// so 2^4 = 16. The default 0.3333333 gives about 0 dB, so 1.0.
float gainFromNormalized(double value)
{
    return static_cast<float>(std::pow(2.0, (value * 36.0 - 12.0) / 6.0));
}

float limitFromNormalized(double value)
{
    // Linear map. The default 0.755 gives 0.755 * 0.8 + 0.2 = 0.804.
    return static_cast<float>(value * 0.8 + 0.2);
}

long bandFromNormalized(double value)
{
    // Truncates toward zero. 0..0.2499 gives 0, 0.25 gives 1, 0.5 gives 2, 0.75 gives 3, and only
    // exactly 1.0 gives 4.
    return static_cast<long>(value * 4.0);
}

float learnedLimit(float learnedPeak)
{
    // The result is stored back as a normalized limit value. A peak of 0.5 gives 0.4, and any peak
    // of 1.25 or more gives 1.0.
    return std::min(learnedPeak * 0.8f, 1.0f);
}

} // namespace Zelk4BandClip
} // namespace Vst
} // namespace Steinberg
