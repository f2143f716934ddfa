#pragma once

#include "ZelkCompress/source/plugcore.h"

// The bypassed signal: the input delayed as much as the engine's ring delays
// it (CoreDelayFrames), so that in a host that compensates the reported
// latency, switching the bypass moves nothing in time. It hears every block,
// active or bypassed, so it holds the latest input when the bypass comes on.
class BypassDelay {
public:
    void clear();
    // An active block's input, taken before the engine writes any output.
    void feed(float* const* in, long frames, long channels);
    // A bypassed block: replaces `io`, which holds the input, by the delayed input.
    void pass(float* const* io, long frames, long channels);

private:
    // out null: the input only goes in.
    void run(float* const* in, float* const* out, long frames, long channels);
    template <long Ch> void run(float* const* in, float* const* out, long frames);

    // Frames in the engine ring's order: one float in mono, two in stereo.
    float ring[kCoreRingFloats] = {};
    long pos = 0;
};
