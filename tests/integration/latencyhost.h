#pragma once

// A host that compensates the latency a plug-in reports, as hosts built on
// JUCE do: it reads the latency once the plug-in is active and delays every
// other track by as much, so that it hears output frame t + latency together
// with input frame t.

#include "host/plugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

namespace zelk::test {

struct HostBlock {
    Steinberg::int32 frames;
    bool bypassed;
};

// Runs `input` (one vector per channel, as long as the blocks together)
// through the active `plugin`, sending the bypass with every block, and
// returns the output as the host lines it up with the input: the first
// `latency` frames are dropped.
inline std::vector<std::vector<float>> compensatedOutput(host::Plugin& plugin,
                                                         const std::vector<std::vector<float>>& input,
                                                         std::span<const HostBlock> blocks)
{
    using namespace Steinberg;
    Steinberg::int32 longest = 1;
    for (const HostBlock& b : blocks)
        longest = std::max(longest, b.frames);
    auto block = plugin.makeBlock(longest);
    std::vector<std::vector<float>> output(input.size());
    size_t at = 0;
    for (const HostBlock& b : blocks) {
        block->inputChanges.clear();
        block->inputChanges.add(100, b.bypassed ? 1.0 : 0.0);
        for (size_t c = 0; c < input.size(); ++c)
            std::memcpy(block->input32(0, static_cast<int32>(c)), input[c].data() + at,
                        b.frames * sizeof(float));
        block->setNumSamples(b.frames);
        EXPECT_EQ(plugin.process(*block), kResultOk);
        for (size_t c = 0; c < input.size(); ++c) {
            const float* out = block->output32(0, static_cast<int32>(c));
            output[c].insert(output[c].end(), out, out + b.frames);
        }
        at += static_cast<size_t>(b.frames);
    }
    const size_t latency = std::min<size_t>(plugin.processor()->getLatencySamples(), at);
    for (auto& channel : output)
        channel.erase(channel.begin(), channel.begin() + static_cast<std::ptrdiff_t>(latency));
    return output;
}

// Whether the block that played aligned frame t was bypassed, for every t.
inline std::vector<bool> bypassedFrames(std::span<const HostBlock> blocks, size_t latency)
{
    std::vector<bool> bypassed;
    for (const HostBlock& b : blocks)
        bypassed.insert(bypassed.end(), static_cast<size_t>(b.frames), b.bypassed);
    bypassed.erase(bypassed.begin(),
                   bypassed.begin() + static_cast<std::ptrdiff_t>(std::min(latency, bypassed.size())));
    return bypassed;
}

} // namespace zelk::test
