#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"

namespace Zelk {

// A block with frames and a main input and output bus to process; any other
// block only carries parameter changes.
inline bool hasMainAudio(const Steinberg::Vst::ProcessData& data)
{
    return data.numInputs != 0 && data.numOutputs != 0 && data.numSamples > 0 && data.inputs && data.outputs;
}

// The channels the engine runs: stereo in to mono out would make it write a
// channel that is not there.
inline Steinberg::int32 mainChannels(const Steinberg::Vst::AudioBusBuffers& in,
                                     const Steinberg::Vst::AudioBusBuffers& out)
{
    return in.numChannels < out.numChannels ? in.numChannels : out.numChannels;
}

} // namespace Zelk
