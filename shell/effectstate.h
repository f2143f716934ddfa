#pragma once

#include "shell/statestream.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <array>
#include <cstddef>
#include <span>

namespace Zelk {

// The effects' processor state: the bypass flag, then one float per saved
// value. All or nothing: a stream that is not a whole state as the effect
// writes it changes none of the outputs and returns false.
template <std::size_t N>
bool readEffectState(Steinberg::IBStream* stream, bool& bypass, std::array<double, N>& values)
{
    std::array<double, N + 1> fields{};
    if (!readWholeState(stream, StateLayout::BypassThenValues, fields))
        return false;
    bypass = fields[0] > 0.5;
    for (std::size_t i = 0; i < N; ++i)
        values[i] = fields[i + 1];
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

// The controller's view of a stream in `layout`: every field reaches the
// controller's own setParamNormalized under its id in `ids` (stream order),
// or, when the processor would refuse the stream, none does.
template <std::size_t N>
Steinberg::tresult applyWholeState(Steinberg::IBStream* stream, Steinberg::Vst::IEditController& controller,
                                   StateLayout layout, const std::array<Steinberg::Vst::ParamID, N>& ids)
{
    std::array<double, N> fields{};
    if (!readWholeState(stream, layout, fields))
        return Steinberg::kResultFalse;
    for (std::size_t i = 0; i < N; ++i)
        controller.setParamNormalized(ids[i], fields[i]);
    return Steinberg::kResultOk;
}

} // namespace Zelk
