// The suite's common display converters that ZelkDrums carries unused.
#include "ZelkDrums/source/plugparameter.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace Steinberg::Vst::ZelkDrums;

TEST(DrumsConverters, CommonConverters)
{
    using Converter = bool (*)(float, char*, void*);
    struct Case {
        Converter convert;
        float value;
        const char* text;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {PercentStringConvert, 0.0f, "0%"},    {PercentStringConvert, 0.555f, "56%"},
        {PercentStringConvert, 1.0f, "100%"},  {PercentStringConvert, nan, "0%"},
        {Freq1StringConvert, 0.0f, "80 Hz"},   {Freq1StringConvert, 0.5f, "140 Hz"},
        {Freq1StringConvert, 1.0f, "200 Hz"},  {Freq2StringConvert, 0.0f, "3.0 kHz"},
        {Freq2StringConvert, 0.5f, "6.5 kHz"}, {Freq2StringConvert, 1.0f, "10.0 kHz"},
        {OnOffStringConvert, 0.5f, "OFF"},     {OnOffStringConvert, 0.51f, "ON"},
        {ElseStringConvert, 0.0f, "Else 1"},   {ElseStringConvert, 0.99f, "Else 1"},
        {ElseStringConvert, 1.0f, "Else 2"},   {ElseStringConvert, 1e30f, "Else 2"},
    };
    for (const Case& c : cases) {
        char text[32] = {};
        EXPECT_TRUE(c.convert(c.value, text, nullptr));
        EXPECT_EQ(std::string(text), c.text) << c.value;
    }
}
