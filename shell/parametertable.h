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
// Meters the processor reports: registered so that hosts pass them on to the
// controller, read-only so that nobody automates or writes them.
constexpr Steinberg::int32 kMeterFlags = Steinberg::Vst::ParameterInfo::kIsReadOnly;

inline bool inTable(std::span<const ParameterEntry> table, Steinberg::Vst::ParamID id)
{
    for (const ParameterEntry& p : table)
        if (p.id == id)
            return true;
    return false;
}

// Every parameter in the root unit, in the table's order.
inline void registerParameters(Steinberg::Vst::ParameterContainer& container,
                               std::span<const ParameterEntry> table)
{
    for (const ParameterEntry& p : table)
        container.addParameter(p.title, p.units, p.stepCount, p.defaultValue, p.flags, p.id,
                               Steinberg::Vst::kRootUnitId, p.shortTitle);
}

} // namespace Zelk
