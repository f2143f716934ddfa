#pragma once

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/vsttypes.h"

namespace Steinberg {
namespace Vst {
namespace ZelkDrums {

static const FUID MyProcessorUID(0xE156CD7A, 0x821F4A40, 0x924425E8, 0x2CC113BE);
static const FUID MyControllerUID(0x92728F3F, 0x77A9490F, 0xB52646B4, 0x97F1FF7B);

enum : ParamID {
    kKitId = 101,
    kKickId = 102,
    kSnareId = 103,
    kTomsId = 104,
    kCrashId = 105,
    kRideId = 106,
    kHihatId = 107,
    kSpareId = 108, // stored and saved, drives nothing
    kVelocityId = 201,
    kSpareTag = 202,
};

// Parameters the processor keeps: 101 to 108.
constexpr int kStoredParams = 8;
constexpr ParamID kFirstParam = kKitId;

} // namespace ZelkDrums
} // namespace Vst
} // namespace Steinberg
