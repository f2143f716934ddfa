#pragma once

#include "pluginterfaces/base/ftypes.h"

#include <cstddef>

namespace zelk::vst3 {

// Whether every surrogate in the NUL-terminated text is half of a proper pair.
// The SDK's own conversions throw on anything else.
bool isWellFormedUtf16(const Steinberg::char16* text);

// Well-formed NUL-terminated text as NUL-terminated UTF-8 in `size` bytes.
// False, with `out` empty, when the text is not well formed or does not fit.
// Allocates nothing: messages may arrive on the audio thread.
bool utf16ToUtf8(const Steinberg::char16* text, char* out, std::size_t size);

} // namespace zelk::vst3
