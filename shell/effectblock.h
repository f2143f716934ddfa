#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <cstring>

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

// For a block the engine refused (no buffers after a failed activation): the
// host hears silence, not whatever its output buffers held. Outputs may alias
// inputs; the block is lost either way.
inline void silenceMainOutput(const Steinberg::Vst::ProcessData& data)
{
    const Steinberg::Vst::AudioBusBuffers& out = data.outputs[0];
    if (!out.channelBuffers32)
        return;
    for (Steinberg::int32 c = 0; c < out.numChannels; ++c)
        if (float* channel = out.channelBuffers32[c])
            std::memset(channel, 0, static_cast<size_t>(data.numSamples) * sizeof(float));
}

} // namespace Zelk
