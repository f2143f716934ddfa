#pragma once

// Test signals written into a host block's inputs.

#include "host/processblock.h"

#include <cmath>

namespace zelk::test {

// A sine on every input channel; channel c starts c x channelPhase radians on.
inline void fillSine(host::ProcessBlock& block, Steinberg::int32 n, float amplitude, float frequency,
                     double rate, double channelPhase = 1.0)
{
    for (Steinberg::int32 c = 0; c < block.inputChannels(0); ++c) {
        float* in = block.input32(0, c);
        for (Steinberg::int32 i = 0; i < n; ++i)
            in[i] = amplitude *
                    static_cast<float>(std::sin(2.0 * M_PI * frequency * i / rate + c * channelPhase));
    }
    block.setNumSamples(n);
}

} // namespace zelk::test
