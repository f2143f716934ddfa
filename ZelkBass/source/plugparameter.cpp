/*
 * Turns normalized values and paths into display text and holds the parameter and meter tables the
 * controller registers. Numeric converters scale the value through unit and whole and print it.
 * The two path converters read the user pointer as a path, bound its length, and copy at most one
 * text buffer's worth, so each result fits kTextSize with its terminator.
 */
#include "plugparameter.h"

#include "../include/plugids.h"

#include "shell/converterformat.h"

#include <cstdio>
#include <cstring>

namespace Steinberg {
namespace Vst {
namespace ZelkBass {

namespace {

using namespace Zelk::converterformat;

constexpr int kTextSize = Zelk::kConverterTextSize;
// The longest path the path converters look at.
constexpr size_t kMaxPath = 519;
// FileStringConvert drops this many trailing characters as the extension.
constexpr size_t kExtensionLength = 4;

bool writeWhole(char* text, float scale, float value)
{
    std::snprintf(text, kTextSize, "%d", whole(unit(value) * scale));
    return true;
}

// Copies at most the text buffer's worth: a path can be far longer.
bool writeTruncated(char* text, const char* from, size_t length)
{
    // Longer text keeps its first kTextSize - 1 characters so the terminator still fits.
    if (length >= static_cast<size_t>(kTextSize))
        length = kTextSize - 1;
    std::memcpy(text, from, length);
    text[length] = 0;
    return true;
}

const char* userPath(void* user, size_t& length)
{
    const char* path = static_cast<const char*>(user);
    // strnlen stops at kMaxPath, so a longer or unterminated path is never read past that bound; a
    // null user gives length 0.
    length = path ? strnlen(path, kMaxPath) : 0;
    return path;
}

// Bypass comes first with its own flags; the six mix values follow, each starting at the
// processor's initial value.
const Zelk::ParameterEntry kParameters[] = {
    {kBypassId, u"Bypass", nullptr, 1, 0.0, Zelk::kBypassFlags, nullptr},
    {kDirectId, u"Direct", u"", 0, kInitialDirect, Zelk::kAutomate, u"Direct"},
    {kSubId, u"Sub", u"", 0, kInitialSub, Zelk::kAutomate, u"Sub"},
    {kDriveId, u"Drive", u"", 0, kInitialDrive, Zelk::kAutomate, u"Drive"},
    {kGainId, u"Gain", u"", 0, kInitialGain, Zelk::kAutomate, u"Gain"},
    {kConturId, u"Contur", u"", 0, kInitialContur, Zelk::kAutomate, u"Contur"},
    {kCabinetId, u"Cabinet", u"", 0, kInitialCabinet, Zelk::kAutomate, u"Cabinet"},
};

// Linear block peaks, shown as a share of full scale.
const Zelk::ParameterEntry kMeters[] = {
    {kPeakMeterAId, u"In Level", u"%", 0, 0.0, Zelk::kMeterFlags, u"In"},
    {kPeakMeterBId, u"Out Level", u"%", 0, 0.0, Zelk::kMeterFlags, u"Out"},
};

} // namespace

bool PercentStringConvert(float value, char* text, void*)
{
    return writePercent(text, whole(unit(value) * 100.0f));
}

bool CabinetStringConvert(float value, char* text, void*)
{
    return writeWhole(text, 100.0f, value);
}
bool GainStringConvert(float value, char* text, void*)
{
    return writeWhole(text, 100.0f, value);
}
bool TypeStringConvert(float value, char* text, void*)
{
    return writeWhole(text, 100.0f, value);
}
bool ProfileStringConvert(float value, char* text, void*)
{
    return writeWhole(text, 100.0f, value);
}
bool ElseStringConvert(float value, char* text, void*)
{
    return writeWhole(text, 100.0f, value);
}
bool MicStringConvert(float value, char* text, void*)
{
    return writeWhole(text, 20.0f, value);
}

bool MidLowFreqStringConvert(float value, char* text, void*)
{
    // A unit result u shows as whole(u x 800) + 200 Hz, so u = 1 reaches the header's 1000 Hz.
    std::snprintf(text, kTextSize, "%d Hz", whole(unit(value) * 800.0f) + 200);
    return true;
}

bool MidHiFreqStringConvert(float value, char* text, void*)
{
    // One decimal of u x 2 + 1 kHz: u = 0.5 shows as "2.0 kHz".
    std::snprintf(text, kTextSize, "%.1f kHz", static_cast<double>(unit(value)) * 2.0 + 1.0);
    return true;
}

bool FileStringConvert(float, char* text, void* user)
{
    size_t length = 0;
    const char* path = userPath(user, length);
    // A path shorter than the extension, or no path at all, shows as empty text.
    if (length < kExtensionLength)
        return writeTruncated(text, "", 0);
    length -= kExtensionLength;
    size_t start = length;
    // Scans back from the extension for the last backslash. For "a\b.wav" the length 7 drops to 3,
    // the scan stops at start 2, and "b" is shown; with no backslash the whole stem is kept.
    while (start > 0 && path[start - 1] != '\\')
        --start;
    return writeTruncated(text, path + start, length - start);
}

bool PathStringConvert(float, char* text, void* user)
{
    size_t length = 0;
    const char* path = userPath(user, length);
    return writeTruncated(text, path ? path : "", length);
}

std::span<const Zelk::ParameterEntry> parameterTable()
{
    return kParameters;
}

std::span<const Zelk::ParameterEntry> meterTable()
{
    return kMeters;
}

} // namespace ZelkBass
} // namespace Vst
} // namespace Steinberg
