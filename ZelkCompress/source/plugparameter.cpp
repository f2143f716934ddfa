#include "plugparameter.h"

#include "../include/plugids.h"

#include <cmath>
#include <cstdio>

namespace Steinberg {
namespace Vst {
namespace ZelkCompress {

namespace {

constexpr int kTextSize = 32;

// Host text requests may carry any double; keep the arithmetic defined.
float unit(float v)
{
    if (std::isnan(v))
        return 0.0f;
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// A whole number is formed by adding 0.5 and truncating toward zero.
int whole(float v) { return static_cast<int>(v + 0.5f); }

bool writeDecibels(char* text, float dB)
{
    std::snprintf(text, kTextSize, "%.1f dB", static_cast<double>(dB));
    return true;
}

bool writeMilliseconds(char* text, int ms)
{
    std::snprintf(text, kTextSize, "%d ms", ms);
    return true;
}

const Zelk::ParameterSpec kParameters[] = {
    {kBypassId, u"Bypass", nullptr, 1, 0.0, Zelk::kBypassFlags, nullptr},
    {kGainId, u"Gain", u"dB", 0, 0.5, Zelk::kAutomate, u"Gain"},
    {kLimitId, u"Limit", u"dB", 0, 0.5, Zelk::kAutomate, u"Limit"},
    {kRatioId, u"Ratio", u"%", 0, 0.5, Zelk::kAutomate, u"Ratio"},
    {kAttackId, u"Attack", u"%", 0, 0.5, Zelk::kAutomate, u"Attack"},
    {kDecayId, u"Decay", u"%", 0, 0.5, Zelk::kAutomate, u"Decay"},
    {kKneeId, u"Knee", nullptr, 1, 0.0, Zelk::kAutomate, nullptr},
    {kRmsId, u"Rms", nullptr, 1, 0.0, Zelk::kAutomate, nullptr},
    {kPeekId, u"Peek", nullptr, 1, 0.0, Zelk::kAutomate, nullptr},
    {kDisplayId, u"Display", nullptr, 1, 0.0, Zelk::kAutomate, nullptr},
};

} // namespace

bool GainStringConvert(float value, char* text, void*)
{
    return writeDecibels(text, unit(value) * 18.0f - 6.0f);
}

bool LimitStringConvert(float value, char* text, void*)
{
    return writeDecibels(text, unit(value) * 24.0f - 24.0f);
}

bool RatioStringConvert(float value, char* text, void*)
{
    std::snprintf(text, kTextSize, "%d:1", whole(unit(value) * 9.0f) + 1);
    return true;
}

bool AttackStringConvert(float value, char* text, void*)
{
    return writeMilliseconds(text, whole(unit(value) * 54.0f) + 1);
}

bool DecayStringConvert(float value, char* text, void*)
{
    return writeMilliseconds(text, whole(unit(value) * 270.0f) + 10);
}

bool DisplayStringConvert(float value, char* text, void*)
{
    std::snprintf(text, kTextSize, "%s", unit(value) > 0.5f ? "Curve" : "Waveform");
    return true;
}

std::span<const Zelk::ParameterSpec> parameterTable() { return kParameters; }

} // namespace ZelkCompress
} // namespace Vst
} // namespace Steinberg
