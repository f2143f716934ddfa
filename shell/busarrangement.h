#pragma once

#include "pluginterfaces/vst/vstspeaker.h"

namespace Zelk {

// The effects take one input and one output bus of the same layout, mono or
// stereo: the engines process one or two channels only.
inline bool isEffectArrangement(const Steinberg::Vst::SpeakerArrangement* inputs, Steinberg::int32 numIns,
                                const Steinberg::Vst::SpeakerArrangement* outputs, Steinberg::int32 numOuts)
{
    namespace SpeakerArr = Steinberg::Vst::SpeakerArr;
    if (numIns != 1 || numOuts != 1 || !inputs || !outputs || inputs[0] != outputs[0])
        return false;
    return inputs[0] == SpeakerArr::kMono || inputs[0] == SpeakerArr::kStereo;
}

} // namespace Zelk
