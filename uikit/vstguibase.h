#pragma once

#include <cstdint>

// Basic scalar types of the UI kit.
namespace VSTGUI {

using int8 = int8_t;
using uint8 = uint8_t;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;

using CCoord = double;
using IdStringPtr = const char*;
using UTF8StringPtr = const char*;

enum CMessageResult : int32 { kMessageUnknown = 0, kMessageNotified = 1 };

} // namespace VSTGUI
