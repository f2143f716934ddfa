#pragma once

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/vsttypes.h"

#include <array>
#include <cstdint>
#include <string>

namespace zelk::host {

// UTF-16 (NUL-terminated or at most maxUnits long) to UTF-8.
std::string toUtf8(const Steinberg::Vst::TChar* text, size_t maxUnits = SIZE_MAX);

// 8-bit text field of at most size bytes, not necessarily NUL-terminated.
std::string fromField(const char* field, size_t size);

using ClassId = std::array<uint8_t, 16>;

ClassId toClassId(const Steinberg::TUID tuid);
ClassId toClassId(const Steinberg::FUID& fuid);

// "0E 4E B2 D8 ..." (16 bytes, upper case, space separated).
std::string toHex(const ClassId& cid);

} // namespace zelk::host
