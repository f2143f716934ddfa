#pragma once

// Helpers shared by the ZelkBass bundle tests.
#include "bundles.h"

namespace zelk::test {

constexpr const char* kBassBundle = "ZelkBass";

} // namespace zelk::test
