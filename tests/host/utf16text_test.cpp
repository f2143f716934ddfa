/*
 * Checks isWellFormedUtf16 and utf16ToUtf8 against a table of cases and against buffer limits.
 * Well-formed text, surrogate pairs included up to the highest pair, must convert fully. Text with
 * an unpaired or misordered surrogate is refused, and a refusal leaves an empty string in the
 * output. A conversion that would not fit, terminator included, is refused without writing past
 * the stated size, and a null input is neither well formed nor converted.
 */
#include "vst3/utf16text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using zelk::vst3::isWellFormedUtf16;
using zelk::vst3::utf16ToUtf8;

namespace {

struct Case {
    const char* what;
    std::u16string text;
    bool wellFormed;
    std::string utf8; // empty when refused
};

// Each broken case holds a surrogate out of place: a high one not followed by a low one, or a low
// one with no high one before it.
const Case kCases[] = {
    {"empty", u"", true, ""},
    {"ascii", u"Gain 3 dB", true, "Gain 3 dB"},
    {"two bytes", u"\u00e9t\u00e9", true, "\xc3\xa9t\xc3\xa9"},
    {"three bytes", u"\u20ac\uffff", true, "\xe2\x82\xac\xef\xbf\xbf"},
    {"a pair", {u'x', 0xD83D, 0xDE00}, true, "x\xf0\x9f\x98\x80"},
    {"the highest pair", {0xDBFF, 0xDFFF}, true, "\xf4\x8f\xbf\xbf"},
    {"lone high", {0xD800, u'1'}, false, ""},
    {"lone high at the end", {u'1', 0xDBFF}, false, ""},
    {"lone low", {0xDC00}, false, ""},
    {"reversed pair", {0xDC00, 0xD800}, false, ""},
    {"high then high", {0xD800, 0xD800, 0xDC00}, false, ""},
};

} // namespace

TEST(Utf16Text, WellFormedTextBecomesUtf8AndBrokenSurrogatesAreRefused)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isWellFormedUtf16(c.text.c_str()), c.wellFormed);
        char out[64];
        // A non-terminator first byte makes the string comparison fail unless the call writes a
        // terminator even when it refuses.
        out[0] = 'z';
        EXPECT_EQ(utf16ToUtf8(c.text.c_str(), out, sizeof out), c.wellFormed);
        EXPECT_EQ(std::string(out), c.utf8);
    }
}

TEST(Utf16Text, TextThatDoesNotFitIsRefusedWithoutWritingPastTheBuffer)
{
    char out[8];
    std::fill(std::begin(out), std::end(out), 'z');
    // Seven characters plus the terminator fill all 8 bytes exactly.
    EXPECT_TRUE(utf16ToUtf8(u"1234567", out, 8));
    EXPECT_STREQ(out, "1234567");

    // Four bytes past the size given to the call act as a guard checked at the end.
    char guarded[8 + 4];
    std::fill(std::begin(guarded), std::end(guarded), 'z');
    // Eight characters need 9 bytes, so the call refuses and leaves an empty string.
    EXPECT_FALSE(utf16ToUtf8(u"12345678", guarded, 8));
    EXPECT_STREQ(guarded, "");
    // a three-byte character may not be split at the end either
    EXPECT_FALSE(utf16ToUtf8(u"12345\u20ac", guarded, 8));
    // Five bytes, a three-byte character and the terminator make 9, one more than allowed, and the
    // guard bytes stay untouched.
    EXPECT_EQ(std::string(guarded + 8, 4), "zzzz");
}

TEST(Utf16Text, NoTextIsNeitherWellFormedNorConverted)
{
    char out[4] = "abc";
    EXPECT_FALSE(isWellFormedUtf16(nullptr));
    EXPECT_FALSE(utf16ToUtf8(nullptr, out, sizeof out));
    // Even with a null input, the output is reset to an empty string.
    EXPECT_STREQ(out, "");
    EXPECT_FALSE(utf16ToUtf8(u"a", nullptr, 4));
    EXPECT_FALSE(utf16ToUtf8(u"a", out, 0));
}
