#pragma once

#include "public.sdk/source/vst/vstparameters.h"

#include <span>

namespace Zelk {

// One registered parameter, in the order of ParameterContainer::addParameter.
struct ParameterEntry {
    Steinberg::Vst::ParamID id;
    const Steinberg::Vst::TChar* title;
    const Steinberg::Vst::TChar* units;
    Steinberg::int32 stepCount;
    Steinberg::Vst::ParamValue defaultValue;
    Steinberg::int32 flags;
    const Steinberg::Vst::TChar* shortTitle;
};

constexpr Steinberg::int32 kAutomate = Steinberg::Vst::ParameterInfo::kCanAutomate;
constexpr Steinberg::int32 kBypassFlags =
    Steinberg::Vst::ParameterInfo::kCanAutomate | Steinberg::Vst::ParameterInfo::kIsBypass;

// Every parameter in the root unit, in the table's order.
inline void registerParameters(Steinberg::Vst::ParameterContainer& container,
                               std::span<const ParameterEntry> table)
{
    for (const ParameterEntry& p : table)
        container.addParameter(p.title, p.units, p.stepCount, p.defaultValue, p.flags, p.id,
                               Steinberg::Vst::kRootUnitId, p.shortTitle);
}

} // namespace Zelk
