// The suite's common display converters that ZelkDrums carries unused, and
// the kit table.
#include "ZelkDrums/source/kittable.h"
#include "ZelkDrums/source/plugparameter.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace Steinberg::Vst::ZelkDrums;

// Each case runs one converter with a null last argument and compares its text; the Freq1 cases
// fix the ends and midpoint, 80 + 120 × 0.5 = 140 Hz.
TEST(DrumsConverters, CommonConverters)
{
    using Converter = bool (*)(float, char*, void*);
    struct Case {
        Converter convert;
        float value;
        const char* text;
    };
    // NaN is expected to read "0%", the same as a zero value.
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
        // The buffer is zeroed so that a converter writing nothing yields an empty string and
        // fails the comparison.
        char text[32] = {};
        EXPECT_TRUE(c.convert(c.value, text, nullptr));
        // The streamed value names the failing case.
        EXPECT_EQ(std::string(text), c.text) << c.value;
    }
}

TEST(DrumsKitTable, EveryColumnOfEveryKit)
{
    // kick, snare, kick 2, snare 2, toms, hi-hats, crashes, rides
    const int kits[5][8] = {
        {0, 0, 1, 1, 0, 0, 0, 0}, // Standard
        {1, 1, 2, 3, 2, 2, 1, 1}, // Rock
        {8, 7, 5, 5, 2, 1, 2, 2}, // Brush
        {3, 5, 4, 7, 3, 3, 3, 3}, // Jazz
        {5, 7, 4, 5, 3, 4, 3, 5}, // Room
    };
    // Kits -1, 0, 5 and 6 are outside 1 to 4 and must get the Standard row.
    for (int kit = -1; kit <= 6; ++kit) {
        const KitRow& row = KitRowOf(kit);
        // For example, kit 6 selects kits[0] and kit 3 selects kits[3], Jazz.
        const int* expected = kits[kit >= 1 && kit <= 4 ? kit : 0];
        // The fields follow the table's column order.
        const int got[8] = {row.kick, row.snare,  row.kick2,   row.snare2,
                            row.toms, row.hihats, row.crashes, row.rides};
        for (int column = 0; column < 8; ++column)
            EXPECT_EQ(got[column], expected[column]) << "kit " << kit << " column " << column;
    }
}
