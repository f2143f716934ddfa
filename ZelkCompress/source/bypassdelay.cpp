/*
 * The delay line behind the bypass. Both feed and pass go through run, which checks the channel
 * pointers and picks a mono or stereo loop over one interleaved ring. feed only writes the input
 * into the ring. pass replaces each input frame with the frame stored in the same slot one trip
 * around the ring earlier.
 */
#include "ZelkCompress/source/bypassdelay.h"

#include <algorithm>
#include <iterator>

namespace {

// This returns false for a null array or any null channel, and run then leaves everything
// untouched.
bool Present(float* const* channels, long count)
{
    return channels && std::all_of(channels, channels + count, [](const float* c) { return c != nullptr; });
}

} // namespace

void BypassDelay::clear()
{
    std::fill(std::begin(ring), std::end(ring), 0.0f);
    pos = 0;
}

void BypassDelay::feed(float* const* in, long frames, long channels)
{
    run(in, nullptr, frames, channels);
}

void BypassDelay::pass(float* const* io, long frames, long channels)
{
    run(io, io, frames, channels);
}

void BypassDelay::run(float* const* in, float* const* out, long frames, long channels)
{
    if (!Present(in, channels))
        return;
    // Channel counts other than 1 and 2 do nothing.
    if (channels == 1)
        run<1>(in, out, frames);
    else if (channels == 2)
        run<2>(in, out, frames);
}

template <long Ch> void BypassDelay::run(float* const* in, float* const* out, long frames)
{
    // pos may have been left by another channel count, so this keeps a whole frame of Ch floats
    // inside the ring before the first write.
    if (pos > kCoreRingFloats - Ch)
        pos = 0;
    for (long i = 0; i < frames; ++i) {
        // the whole frame is read first: a host may hand one buffer to both channels
        float x[Ch];
        for (long ch = 0; ch < Ch; ++ch)
            x[ch] = in[ch][i];
        if (out)
            for (long ch = 0; ch < Ch; ++ch)
                out[ch][i] = ring[pos + ch];
        for (long ch = 0; ch < Ch; ++ch)
            ring[pos + ch] = x[ch];
        pos += Ch;
        // The ring wraps as soon as a whole frame no longer fits, so any leftover float at the end
        // of the ring is skipped.
        if (pos > kCoreRingFloats - Ch)
            pos = 0;
    }
}
