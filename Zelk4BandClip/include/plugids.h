/*
 * Identifiers shared by the plug-in's processor and controller: the two class IDs that register
 * each component, and the parameter IDs both sides use to address the same values.
 */
#pragma once

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/vsttypes.h"

namespace Steinberg {
namespace Vst {
namespace Zelk4BandClip {

static const FUID MyProcessorUID(0x0E4EB2D8, 0x6264467B, 0xB8A7C0E1, 0x04D0D197);
static const FUID MyControllerUID(0x67E71F01, 0x114843FA, 0x9557663A, 0x9683DF20);

enum : ParamID {
    kBypassId = 100,
    kGainId = 101,
    kLowId = 102,
    kMidLowId = 103,
    kMidHiId = 104,
    kHighId = 105,
    kSoftId = 106,
    kBandId = 200,
    kDiagramTag = 300,
    // Each peak ID is its band's ID plus 200.
    kLowPeakId = 302,
    kMidLowPeakId = 303,
    kMidHiPeakId = 304,
    kHighPeakId = 305,
    kDisplayId = 400,
    kLearnId = 401,
};

} // namespace Zelk4BandClip
} // namespace Vst
} // namespace Steinberg
