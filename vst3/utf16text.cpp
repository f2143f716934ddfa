/*
 * Walks NUL-terminated UTF-16 one code point at a time through codePointAt, which reports an
 * unpaired surrogate as a value above 0x10FFFF. isWellFormedUtf16 only checks the text, while
 * utf16ToUtf8 also encodes each code point into the caller's buffer and ends with an empty result
 * on malformed or overlong text.
 */
#include "vst3/utf16text.h"

namespace zelk::vst3 {

namespace {

bool isHigh(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLow(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The code point starting at text, or a value past the Unicode range when the
// surrogates there do not pair. `units` is how many units it took.
char32_t codePointAt(const Steinberg::char16* text, int& units)
{
    // Casting through char16_t keeps the unit in 0 to 0xFFFF before widening.
    const char32_t first = static_cast<char16_t>(text[0]);
    units = 1;
    if (isLow(first))
        return 0x110000;
    if (!isHigh(first))
        return first;
    // A high surrogate right before the terminator reads the NUL here, which is not a low
    // surrogate, so the pair fails.
    const char32_t second = static_cast<char16_t>(text[1]);
    if (!isLow(second))
        return 0x110000;
    units = 2;
    // For D83D DE00 this gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
}

} // namespace

bool isWellFormedUtf16(const Steinberg::char16* text)
{
    if (!text)
        return false;
    for (int units = 0; *text; text += units)
        if (codePointAt(text, units) > 0x10FFFF)
            return false;
    return true;
}

bool utf16ToUtf8(const Steinberg::char16* text, char* out, std::size_t size)
{
    if (!out || size == 0)
        return false;
    out[0] = 0;
    if (!text)
        return false;
    std::size_t n = 0;
    for (int units = 0; *text; text += units) {
        const char32_t c = codePointAt(text, units);
        if (c > 0x10FFFF)
            break;
        const std::size_t length = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        // Using >= keeps one byte for the terminator: with size 4, n of 1 and a 3-byte character,
        // 1 + 3 >= 4 stops the loop.
        if (n + length >= size)
            break;
        if (length == 1) {
            out[n++] = static_cast<char>(c);
            continue;
        }
        constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
        // For U+00E9, length is 2: the lead byte is 0xC0 | (0xE9 >> 6) = 0xC3, then the loop adds
        // 0x80 | (0xE9 & 0x3F) = 0xA9.
        out[n++] = static_cast<char>(kLead[length] | (c >> (6 * (length - 1))));
        for (std::size_t k = length - 1; k-- > 0;)
            out[n++] = static_cast<char>(0x80 | ((c >> (6 * k)) & 0x3F));
    }
    // Either break leaves text on a non-NUL unit, so this one test catches both a bad pair and a
    // full buffer.
    if (*text) {
        out[0] = 0;
        return false;
    }
    out[n] = 0;
    return true;
}

} // namespace zelk::vst3
