#pragma once

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/vsttypes.h"

namespace Steinberg {
namespace Vst {
namespace ZelkBass {

static const FUID MyProcessorUID(0x5E280855, 0xCA59469B, 0xB5EE4541, 0xAA2784A5);
static const FUID MyControllerUID(0xA8E009C4, 0xD8474BFF, 0xBA5A721C, 0x899FCF4D);

enum : ParamID {
    kBypassId = 100,
    kDirectId = 101,
    kSubId = 102,
    kDriveId = 103,
    kGainId = 104,
    kConturId = 105,
    kCabinetId = 106,
    kPeakMeterAId = 401, // block peak of the input
    kPeakMeterBId = 402, // block peak of the output
};

} // namespace ZelkBass
} // namespace Vst
} // namespace Steinberg
