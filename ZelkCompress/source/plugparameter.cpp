/*
 * Holds the parameter and meter tables the controller registers, and the converters that turn a
 * normalized 0..1 value into display text. Each numeric converter maps the value linearly onto its
 * span through the shell's unit and whole helpers, then writes it with a shell formatter or
 * snprintf. Each table row gives an ID with its name, unit, default and flags.
 */
#include "plugparameter.h"

#include "../include/plugids.h"
#include "shell/converterformat.h"

#include <cmath>
#include <cstdio>

namespace Steinberg {
namespace Vst {
namespace ZelkCompress {

namespace {

using namespace Zelk::converterformat;

bool writeMilliseconds(char* text, int ms)
{
    // snprintf is bounded by kConverterTextSize, so a longer text is cut rather than overrunning
    // the buffer. The result is true in every case.
    std::snprintf(text, Zelk::kConverterTextSize, "%d ms", ms);
    return true;
}

const Zelk::ParameterEntry kParameters[] = {
    {kBypassId, u"Bypass", nullptr, 1, 0.0, Zelk::kBypassFlags, nullptr},
    {kGainId, u"Gain", u"dB", 0, kInitialGain, Zelk::kAutomate, u"Gain"},
    {kLimitId, u"Limit", u"dB", 0, kInitialLimit, Zelk::kAutomate, u"Limit"},
    {kRatioId, u"Ratio", u"%", 0, kInitialRatio, Zelk::kAutomate, u"Ratio"},
    {kAttackId, u"Attack", u"%", 0, kInitialAttack, Zelk::kAutomate, u"Attack"},
    {kDecayId, u"Decay", u"%", 0, kInitialDecay, Zelk::kAutomate, u"Decay"},
    {kKneeId, u"Knee", nullptr, 1, 0.0, Zelk::kAutomate, nullptr},
    {kRmsId, u"Rms", nullptr, 1, 0.0, Zelk::kAutomate, nullptr},
    {kPeekId, u"Peek", nullptr, 1, kInitialPeek, Zelk::kAutomate, nullptr},
    {kDisplayId, u"Display", nullptr, 1, 0.0, Zelk::kAutomate, nullptr},
};

const Zelk::ParameterEntry kMeters[] = {
    {kInputLevelMeterId, u"In Level", u"dB", 0, 0.0, Zelk::kMeterFlags, u"In"},
    {kOutputLevelMeterId, u"Out Level", u"dB", 0, 0.0, Zelk::kMeterFlags, u"Out"},
    {kGainReductionMeterId, u"Gain Reduction", u"dB", 0, 0.0, Zelk::kMeterFlags, u"GR"},
};

} // namespace

bool GainStringConvert(float value, char* text, void*)
{
    // The span is 18 dB from -6. With the default 0.335, 0.335 * 18 - 6 = 0.03, about 0 dB.
    return writeDecibels(text, unit(value) * 18.0f - 6.0f);
}

bool LimitStringConvert(float value, char* text, void*)
{
    // The default 0.75 gives 0.75 * 24 - 24 = -6 dB. A value of 1 gives 0 dB.
    return writeDecibels(text, unit(value) * 24.0f - 24.0f);
}

bool RatioStringConvert(float value, char* text, void*)
{
    // A value of 0 gives 1:1 and a value of 1 gives 9 + 1 = 10:1.
    std::snprintf(text, Zelk::kConverterTextSize, "%d:1", whole(unit(value) * 9.0f) + 1);
    return true;
}

bool AttackStringConvert(float value, char* text, void*)
{
    // The shown range is 1 ms at 0 up to 55 ms at 1.
    return writeMilliseconds(text, whole(unit(value) * 54.0f) + 1);
}

bool DecayStringConvert(float value, char* text, void*)
{
    // The default 0.705 gives 190.35. That is 190 whether rounded or truncated, so the text is 200
    // ms.
    return writeMilliseconds(text, whole(unit(value) * 270.0f) + 10);
}

bool DisplayStringConvert(float value, char* text, void*)
{
    return writeChoice(text, value, "Curve", "Waveform");
}

bool LevelStringConvert(float value, char* text, void*)
{
    // Shared by the input and output meters. A value of 0.75 gives 0.75 * 48 - 36 = 0 dB.
    return writeDecibels(text, unit(value) * 48.0f - 36.0f);
}

bool ReductionStringConvert(float value, char* text, void*)
{
    return writeDecibels(text, unit(value) * 18.0f);
}

std::span<const Zelk::ParameterEntry> parameterTable()
{
    // The spans view static arrays, so they stay valid for the module's lifetime.
    return kParameters;
}

std::span<const Zelk::ParameterEntry> meterTable()
{
    return kMeters;
}

} // namespace ZelkCompress
} // namespace Vst
} // namespace Steinberg
