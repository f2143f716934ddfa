/*
 * Turns command-line text into numbers. A value is accepted only when the whole string converts
 * and lies in range; otherwise UsageError is thrown naming the argument and the expected range.
 */
#include "host/cli/arguments.h"
#include "host/cli/commands.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace zelk::cli {

long parseInteger(const std::string& text, long min, long max, const std::string& what)
{
    if (text.empty())
        throw UsageError(what + " is empty");
    errno = 0;
    char* end = nullptr;
    // Base 10, so "0x10" stops at 'x' and the end check refuses it; leading blanks are skipped by
    // strtol, trailing ones are refused.
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0' || value < min || value > max)
        throw UsageError(what + " must be a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", got \"" + text + "\"");
    return value;
}

uint32_t parseId(const std::string& text, const std::string& what)
{
    // The range check keeps the cast exact, so 4294967296 is refused rather than wrapping to 0.
    return static_cast<uint32_t>(parseInteger(text, 0, 0xFFFFFFFFL, what));
}

double parseNormalized(const std::string& text, const std::string& what)
{
    errno = 0;
    char* end = nullptr;
    const double value = text.empty() ? NAN : std::strtod(text.c_str(), &end);
    if (text.empty() || errno != 0 || !end || *end != '\0' || !std::isfinite(value) || value < 0.0 ||
        value > 1.0)
        throw UsageError(what + " must be a normalized value from 0 to 1, got \"" + text + "\"");
    return value;
}

} // namespace zelk::cli
