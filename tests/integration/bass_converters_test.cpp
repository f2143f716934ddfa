// ZelkBass's display converters, also those the controller does not call.
#include "ZelkBass/source/plugparameter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

using namespace Steinberg::Vst::ZelkBass;

namespace {

using Converter = bool (*)(float, char*, void*);

// Runs one converter into a zeroed 32-byte buffer, expects it to report success and to leave a
// zero byte somewhere in the buffer, then returns the text up to that zero. If all 32 bytes were
// written non-zero, the memchr check fails before the string is built.
std::string convert(Converter converter, float value, void* user = nullptr)
{
    char text[32] = {};
    EXPECT_TRUE(converter(value, text, user));
    EXPECT_NE(std::memchr(text, 0, sizeof text), nullptr);
    return text;
}

} // namespace

TEST(BassConverters, NumbersOfEveryConverter)
{
    struct Case {
        Converter converter;
        float value;
        const char* text;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The expected texts fit straight lines between the ends. For example, MidLowFreq at 0.5 gives
    // 200 + 0.5 × 800 = 600 Hz, MidHiFreq at 0.25 gives 1.0 + 0.25 × 2 = 1.5 kHz, and Mic at 0.5
    // gives 10. Percent rounds to the nearest whole number, so 0.005 becomes 1% and 0.994 stays
    // 99%.
    const Case cases[] = {
        {PercentStringConvert, 0.0f, "0%"},
        {PercentStringConvert, 0.005f, "1%"},
        {PercentStringConvert, 0.994f, "99%"},
        {PercentStringConvert, 0.995f, "100%"},
        {CabinetStringConvert, 0.5f, "50"},
        {CabinetStringConvert, 0.99f, "99"},
        {CabinetStringConvert, 1.0f, "100"},
        {GainStringConvert, 0.25f, "25"},
        {TypeStringConvert, 0.333f, "33"},
        {ProfileStringConvert, 1.0f, "100"},
        {ElseStringConvert, 0.125f, "13"},
        {MicStringConvert, 0.5f, "10"},
        {MicStringConvert, 1.0f, "20"},
        {MidLowFreqStringConvert, 0.0f, "200 Hz"},
        {MidLowFreqStringConvert, 0.5f, "600 Hz"},
        {MidLowFreqStringConvert, 1.0f, "1000 Hz"},
        {MidHiFreqStringConvert, 0.0f, "1.0 kHz"},
        {MidHiFreqStringConvert, 0.25f, "1.5 kHz"},
        {MidHiFreqStringConvert, 1.0f, "3.0 kHz"},
        // outside the range and NaN: the nearest end
        {PercentStringConvert, nan, "0%"},
        {MicStringConvert, 5.0f, "20"},
        {MidLowFreqStringConvert, -1.0f, "200 Hz"},
        {MidHiFreqStringConvert, std::numeric_limits<float>::infinity(), "3.0 kHz"},
    };
    for (const Case& c : cases) {
        // The expected text labels the case, since one loop runs every converter.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(convert(c.converter, c.value), c.text);
    }
}

TEST(BassConverters, FileNameFromAPath)
{
    struct Case {
        const char* path;
        const char* text;
    };
    const Case cases[] = {
        {"C:\\cabinets\\warm.wav", "warm"},
        {"plain.wav", "plain"},
        {"dir\\.wav", ""},
        {".wav", ""},
        {"ab", ""}, // shorter than an extension
        {"", ""},
        // longer than the text buffer: cut to 31 characters
        {"x\\abcdefghijklmnopqrstuvwxyz0123456789.wav", "abcdefghijklmnopqrstuvwxyz01234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The path comes in through the user pointer, which the converter type declares as
        // non-const void*. The expected name is what lies after the last backslash, with a
        // four-character extension dropped. Paths no longer than the extension give an empty name.
        EXPECT_EQ(convert(FileStringConvert, 0.5f, const_cast<char*>(c.path)), c.text);
    }
    // A null user pointer still succeeds, with empty text.
    EXPECT_EQ(convert(FileStringConvert, 0.5f, nullptr), "");
}

TEST(BassConverters, PathIsCopiedWithinTheBuffer)
{
    EXPECT_EQ(convert(PathStringConvert, 0.0f, const_cast<char*>("C:\\a\\b.wav")), "C:\\a\\b.wav");
    EXPECT_EQ(convert(PathStringConvert, 0.0f, nullptr), "");
    const std::string longPath(600, 'p'); // beyond the longest path looked at, too
    // The 600-character path is cut to 31 characters, because the 32-byte buffer keeps one byte
    // for the terminating zero.
    EXPECT_EQ(convert(PathStringConvert, 0.0f, const_cast<char*>(longPath.c_str())), std::string(31, 'p'));
}
