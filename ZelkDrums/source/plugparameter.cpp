/*
 * Supplies the controller's parameter tables and display texts. Each drum converter runs the
 * normalized value through KitOf or VariationOf, the same index the processor uses. writeLabel
 * then copies the matching name into the host's text buffer.
 */
#include "plugparameter.h"

#include "kittable.h"
#include "../include/plugids.h"
#include "shell/converterformat.h"

#include <cstdio>
#include <span>

namespace Steinberg {
namespace Vst {
namespace ZelkDrums {

namespace {

using namespace Zelk::converterformat;

constexpr int kTextSize = Zelk::kConverterTextSize;

// Each name array has one entry per index its function can return: five kits for KitOf's 0 to 4,
// and max + 1 variations per group, such as nine kick names for max 8.
constexpr const char* kKitNames[] = {"Standard", "Rock", "Brush", "Jazz", "Room"};
constexpr const char* kKickNames[] = {"Kick Drum 1", "Kick Drum 2", "Kick Optic", "Kick Hip", "Kick LoFi",
                                      "Kick Drum 4", "Kick Turbo",  "Kick Video", "Kick West"};
constexpr const char* kSnareNames[] = {"Snare Drum 1", "Snare Drum 2", "Snare LoFi",  "Snare Hash",
                                       "Snare DJ",     "Snare RnB",    "Snare Macho", "Snare BrushTap"};
constexpr const char* kTomNames[] = {"Tom Std.", "Tom Clean", "Tom Pure", "Tom Room"};
constexpr const char* kCrashNames[] = {"Crash Std.", "Crash Paiste 1,2", "Crash Paiste 3,4", "Crash 2002"};
constexpr const char* kRideNames[] = {"Ride Std.",     "Ride Paiste", "Ride Sabian",
                                      "Ride Zildjian", "Ride 5",      "Ride Monday"};
constexpr const char* kHihatNames[] = {"HiHat Std.", "HiHat Brush", "HiHat Brush 2", "HiHat QV",
                                       "HiHat Monday"};

bool writeLabel(char* text, std::span<const char* const> labels, int index)
{
    // An index outside the array, including VariationOf's -1 for a foreign id, writes an empty
    // string; the result is always true.
    const char* label = index >= 0 && static_cast<size_t>(index) < labels.size() ? labels[index] : "";
    // The %s format copies the label as text, truncated to kTextSize including the terminator.
    std::snprintf(text, kTextSize, "%s", label);
    return true;
}

bool writeVariation(char* text, std::span<const char* const> labels, ParamID id, float value)
{
    return writeLabel(text, labels, VariationOf(static_cast<int>(id), static_cast<double>(value)));
}

// Registration order is the kit first, then the six groups in id order; only the kit entry carries
// a short title.
const Zelk::ParameterEntry kParameters[] = {
    {kKitId, u"Set", u"", 0, 0.0, Zelk::kAutomate, u"Set"},
    {kKickId, u"Base", u"", 0, 0.0, Zelk::kAutomate, u""},
    {kSnareId, u"Snare", u"", 0, 0.0, Zelk::kAutomate, u""},
    {kTomsId, u"Toms", u"", 0, 0.0, Zelk::kAutomate, u""},
    {kCrashId, u"Crash", u"", 0, 0.0, Zelk::kAutomate, u""},
    {kRideId, u"Ride", u"", 0, 0.0, Zelk::kAutomate, u""},
    {kHihatId, u"HiHat", u"", 0, 0.0, Zelk::kAutomate, u""},
};

// The latest note's velocity.
const Zelk::ParameterEntry kMeters[] = {
    {kVelocityId, u"Velocity", u"%", 0, 0.0, Zelk::kMeterFlags, u"Velocity"},
};

} // namespace

bool SetStringConvert(float value, char* text, void*)
{
    return writeLabel(text, kKitNames, KitOf(static_cast<double>(value)));
}

bool KickStringConvert(float value, char* text, void*)
{
    return writeVariation(text, kKickNames, kKickId, value);
}
bool SnareStringConvert(float value, char* text, void*)
{
    return writeVariation(text, kSnareNames, kSnareId, value);
}
bool TomsStringConvert(float value, char* text, void*)
{
    return writeVariation(text, kTomNames, kTomsId, value);
}
bool CymbalStringConvert(float value, char* text, void*)
{
    return writeVariation(text, kCrashNames, kCrashId, value);
}
bool RideStringConvert(float value, char* text, void*)
{
    return writeVariation(text, kRideNames, kRideId, value);
}
bool HihatStringConvert(float value, char* text, void*)
{
    return writeVariation(text, kHihatNames, kHihatId, value);
}

bool PercentStringConvert(float value, char* text, void*)
{
    return writePercent(text, whole(unit(value) * 100.0f));
}

bool Freq1StringConvert(float value, char* text, void*)
{
    // The unit value times 120, made whole, plus 80 gives the frequency text in Hz.
    std::snprintf(text, kTextSize, "%d Hz", whole(unit(value) * 120.0f) + 80);
    return true;
}

bool Freq2StringConvert(float value, char* text, void*)
{
    // Scales the unit value by 7 and adds 3, shown with one decimal.
    std::snprintf(text, kTextSize, "%.1f kHz", static_cast<double>(unit(value)) * 7.0 + 3.0);
    return true;
}

bool OnOffStringConvert(float value, char* text, void*)
{
    return writeChoice(text, value, "ON", "OFF");
}

bool ElseStringConvert(float value, char* text, void*)
{
    // The cast truncates toward zero before the 1 is added, so any unit value below 1 reads Else
    // 1.
    std::snprintf(text, kTextSize, "Else %d", static_cast<int>(unit(value)) + 1);
    return true;
}

// Both tables return spans over static arrays, so they stay valid for the whole run.
std::span<const Zelk::ParameterEntry> parameterTable()
{
    return kParameters;
}

std::span<const Zelk::ParameterEntry> meterTable()
{
    return kMeters;
}

} // namespace ZelkDrums
} // namespace Vst
} // namespace Steinberg
