/*
 * Converts between the SDK's text and id types and std::string. UTF-16 units are decoded, with
 * surrogate pairs joined, and re-encoded as UTF-8. Fixed-size char fields are cut at their first
 * NUL. 16-byte class ids are copied out of a TUID or FUID and printed as hex.
 */
#include "host/strings.h"

#include <cstdio>
#include <cstring>

namespace zelk::host {

std::string toUtf8(const Steinberg::Vst::TChar* text, size_t maxUnits)
{
    std::string out;
    if (!text)
        return out;
    for (size_t i = 0; i < maxUnits && text[i] != 0; ++i) {
        uint32_t code = static_cast<uint16_t>(text[i]);
        // A high surrogate followed, within maxUnits, by a low one joins into one code point: D83D
        // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. An unpaired surrogate falls through
        // and is encoded alone as three bytes.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < maxUnits) {
            const uint32_t low = static_cast<uint16_t>(text[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (code < 0x80)
            out += static_cast<char>(code);
        else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::string fromField(const char* field, size_t size)
{
    if (!field)
        return {};
    // strnlen stops at size, so a field filled to its end without a NUL is read no further.
    return std::string(field, strnlen(field, size));
}

ClassId toClassId(const Steinberg::TUID tuid)
{
    ClassId cid{};
    std::memcpy(cid.data(), tuid, cid.size());
    return cid;
}

ClassId toClassId(const Steinberg::FUID& fuid)
{
    Steinberg::TUID tuid;
    fuid.toTUID(tuid);
    return toClassId(tuid);
}

std::string toHex(const ClassId& cid)
{
    std::string out;
    char byte[4];
    for (size_t i = 0; i < cid.size(); ++i) {
        std::snprintf(byte, sizeof byte, i ? " %02X" : "%02X", cid[i]);
        out += byte;
    }
    return out;
}

} // namespace zelk::host
