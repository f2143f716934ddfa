/*
 * Bridges the 8-bit display converters to the host's UTF-16 string.
 */
#include "shell/displaytext.h"

#include "shell/normalized.h"

#include "pluginterfaces/base/ustring.h"

namespace Zelk {

Steinberg::tresult convertToString(StringConverter converter, double normalized,
                                   Steinberg::Vst::String128 string)
{
    if (!string)
        return Steinberg::kInvalidArgument;
    char text[kConverterTextSize] = {};
    converter(static_cast<float>(clampNormalized(normalized)), text, nullptr);
    // Forcing the last byte to zero ends the text even when a converter fills the whole buffer.
    text[kConverterTextSize - 1] = 0;
    Steinberg::UString(string, 128).fromAscii(text);
    return Steinberg::kResultOk;
}

} // namespace Zelk
