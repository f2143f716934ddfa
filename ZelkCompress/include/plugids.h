/*
 * Identifiers that the processor and the controller share. There are two class IDs and the
 * ParamIDs: the knob and switch values at 100..108, the diagram and meter tags at 300..306, and
 * the display switch at 400.
 */
#pragma once

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/vsttypes.h"

namespace Steinberg {
namespace Vst {
namespace ZelkCompress {

static const FUID MyProcessorUID(0x8702FB51, 0xAAF54FF3, 0x8091AFF2, 0xBE150739);
static const FUID MyControllerUID(0xF39CD90C, 0x72CE4BEC, 0x8312F5ED, 0x8C2A0A12);

enum : ParamID {
    kBypassId = 100,
    kGainId = 101,
    kLimitId = 102,
    kRatioId = 103,
    kAttackId = 104,
    kDecayId = 105,
    kKneeId = 106,
    kRmsId = 107,
    kPeekId = 108,
    kDiagramTag = 300,
    kDiagramInputId = 301,
    kDiagramOutputId = 302,
    kDiagramGainId = 303,
    kInputLevelMeterId = 304,
    kOutputLevelMeterId = 305,
    kGainReductionMeterId = 306,
    kDisplayId = 400,
};

} // namespace ZelkCompress
} // namespace Vst
} // namespace Steinberg
