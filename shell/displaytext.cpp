#include "shell/displaytext.h"

#include "pluginterfaces/base/ustring.h"

namespace Zelk {

void convertToString(StringConverter converter, double normalized, Steinberg::Vst::String128 string)
{
    char text[kConverterTextSize] = {};
    converter(static_cast<float>(normalized), text, nullptr);
    text[kConverterTextSize - 1] = 0;
    Steinberg::UString(string, 128).fromAscii(text);
}

} // namespace Zelk
