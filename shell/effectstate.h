#pragma once

#include "shell/statestream.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <array>
#include <cstddef>
#include <span>

namespace Zelk {

// The effects' processor state: the bypass flag, then one float per saved
// value. All or nothing: a short or invalid stream changes none of the
// outputs and returns false.
template <std::size_t N>
bool readEffectState(Steinberg::IBStream* stream, bool& bypass, std::array<double, N>& values)
{
    if (!stream)
        return false;
    StateReader reader(stream);
    double flag = 0;
    std::array<double, N> read{};
    if (!reader.readSwitch(flag))
        return false;
    for (double& value : read)
        if (!reader.readValue(value))
            return false;
    bypass = flag > 0.5;
    values = read;
    return true;
}

inline bool writeEffectState(Steinberg::IBStream* stream, bool bypass, std::span<const double> values)
{
    if (!stream)
        return false;
    StateWriter writer(stream);
    writer.writeSwitch(bypass);
    for (double value : values)
        writer.writeValue(value);
    return true;
}

// The controller's view of the same stream: every field read is handed to the
// controller's own setParamNormalized at once, so a short stream keeps the
// fields before it.
inline Steinberg::tresult applyEffectState(Steinberg::IBStream* stream,
                                           Steinberg::Vst::IEditController& controller,
                                           Steinberg::Vst::ParamID bypassId,
                                           std::span<const Steinberg::Vst::ParamID> ids)
{
    if (!stream)
        return Steinberg::kResultFalse;
    StateReader reader(stream);
    double value = 0;
    if (!reader.readSwitch(value))
        return Steinberg::kResultFalse;
    controller.setParamNormalized(bypassId, value);
    for (Steinberg::Vst::ParamID id : ids) {
        if (!reader.readValue(value))
            return Steinberg::kResultFalse;
        controller.setParamNormalized(id, value);
    }
    return Steinberg::kResultOk;
}

} // namespace Zelk
