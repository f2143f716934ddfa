#pragma once

#include <cstdint>
#include <string>

namespace zelk::cli {

// Whole-string numeric parsing; throw UsageError naming what was expected.
uint32_t parseId(const std::string& text, const std::string& what);
long parseInteger(const std::string& text, long min, long max, const std::string& what);
double parseNormalized(const std::string& text, const std::string& what);

} // namespace zelk::cli
