/*
 * Stores a node's attributes as strings and converts them on request: each typed getter looks the
 * text up, parses it with strtod or strtol and writes its output only on success.
 */
#include "uikit/uiattributes.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace VSTGUI {
namespace {

// Lets trailing whitespace follow a number, so "12 " parses while "12px" does not.
bool onlySpaces(const char* p)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        ++p;
    return *p == 0;
}

} // namespace

const std::string* UIAttributes::getAttributeValue(const std::string& name) const
{
    auto it = values.find(name);
    return it == values.end() ? nullptr : &it->second;
}

bool UIAttributes::parseDouble(const std::string& text, double& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod skips leading whitespace; isfinite turns away "inf" and "nan", which strtod accepts.
    const double v = std::strtod(begin, &end);
    if (end == begin || !onlySpaces(end) || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool UIAttributes::parseInteger(const std::string& text, int32& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // Cleared first so an ERANGE left by an earlier call cannot reject this text.
    errno = 0;
    const long v = std::strtol(begin, &end, 10);
    // The explicit bounds matter where long is 64-bit: "3000000000" fits a long but not an int32.
    if (end == begin || !onlySpaces(end) || errno == ERANGE || v < std::numeric_limits<int32>::min() ||
        v > std::numeric_limits<int32>::max())
        return false;
    value = static_cast<int32>(v);
    return true;
}

bool UIAttributes::getPointAttribute(const std::string& name, CPoint& point) const
{
    const std::string* text = getAttributeValue(name);
    if (!text)
        return false;
    // Splits at the first comma: "10, 20" gives 10 and 20, the space being skipped by strtod;
    // "1,2,3" fails because ",3" follows the second number.
    const auto comma = text->find(',');
    CPoint p;
    if (comma == std::string::npos || !parseDouble(text->substr(0, comma), p.x) ||
        !parseDouble(text->substr(comma + 1), p.y))
        return false;
    point = p;
    return true;
}

bool UIAttributes::getDoubleAttribute(const std::string& name, double& value) const
{
    const std::string* text = getAttributeValue(name);
    return text && parseDouble(*text, value);
}

bool UIAttributes::getIntegerAttribute(const std::string& name, int32& value) const
{
    const std::string* text = getAttributeValue(name);
    return text && parseInteger(*text, value);
}

bool UIAttributes::getBooleanAttribute(const std::string& name, bool& value) const
{
    const std::string* text = getAttributeValue(name);
    // Only the exact lowercase words count; "True" or "1" fails.
    if (!text || (*text != "true" && *text != "false"))
        return false;
    value = *text == "true";
    return true;
}

} // namespace VSTGUI
