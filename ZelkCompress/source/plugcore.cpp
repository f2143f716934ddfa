#include "ZelkCompress/source/plugcore.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "dsp/waveformrun.h"
#include "ZelkCompress/source/corepaths.h"
#include "ZelkCompress/source/followlanes.h"
#include "ZelkCompress/source/gainfollower.h"
#include "ZelkCompress/source/movingsum.h"
#include "ZelkCompress/source/powerlanes.h"

#include <emmintrin.h>

namespace {

using compresscore::FollowMovingSum;
using compresscore::GainFollower;
using compresscore::kNoTarget;
using compresscore::Law;
using compresscore::Ring;

// The library's powf.
struct LibraryPower {
    static float Of(float x, float y) { return std::pow(x, y); }
};

// Floats of sample memory for a setup: bufferFrames x channels, but never
// fewer than the delay ring needs. False when the product does not fit.
bool SampleMemoryFloats(int64_t bufferFrames, int64_t channels, size_t* count)
{
    int64_t floats = 0;
    if (bufferFrames > 0 && channels > 0 && __builtin_mul_overflow(bufferFrames, channels, &floats))
        return false;
    *count = static_cast<size_t>(floats > kCoreRingFloats ? floats : kCoreRingFloats);
    return true;
}

// Ring spanned right after creation: bufferFrames floats, kept inside the
// sample memory and to a whole number of stereo frames.
int64_t InitialRingFloats(int64_t bufferFrames, size_t memoryFloats)
{
    int64_t ring = bufferFrames;
    if (ring < kCoreRingFloats)
        ring = kCoreRingFloats;
    if (ring > static_cast<int64_t>(memoryFloats))
        ring = static_cast<int64_t>(memoryFloats);
    return ring & ~int64_t{1};
}

bool ChannelsPresent(float** out, float** in, long channels)
{
    if (!out || !in)
        return false;
    for (long c = 0; c < channels; ++c)
        if (!out[c] || !in[c])
            return false;
    return true;
}

// Frames per pass; the scratch of a pass lives on the stack.
constexpr long kSpan = 256;

// Lane positions of the set bits of a 4-bit mask, packed to the front.
struct LaneList {
    int32_t lane[4];
    int32_t count;
};

constexpr LaneList LaneListOf(int mask)
{
    LaneList list{};
    for (int bit = 0; bit < 4; ++bit)
        if (mask & (1 << bit))
            list.lane[list.count++] = bit;
    return list;
}

constexpr LaneList kLaneLists[16] = {LaneListOf(0),  LaneListOf(1),  LaneListOf(2),  LaneListOf(3),
                                     LaneListOf(4),  LaneListOf(5),  LaneListOf(6),  LaneListOf(7),
                                     LaneListOf(8),  LaneListOf(9),  LaneListOf(10), LaneListOf(11),
                                     LaneListOf(12), LaneListOf(13), LaneListOf(14), LaneListOf(15)};

// Appends the frames first..first+3 picked by mask to list (4 slots are
// written, count advances by the picked ones).
inline void AppendLanes(int32_t* list, long& count, long first, int mask)
{
    const LaneList& lanes = kLaneLists[mask];
    const __m128i picked = _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes.lane)),
                                         _mm_set1_epi32(static_cast<int32_t>(first)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(list + count), picked);
    count += lanes.count;
}

// Targets of a span of levels (on the lane path all but the hard law's, which
// FollowHardLanes forms). The quotients are formed for the whole span
// at once; the frames of each law are gathered first so the power calls run
// without a mispredicted branch between them, and a level equal to the one
// before reuses its result (the law is a pure function).
void Targets(const Law& law, const float* level, long n, float* target)
{
    int32_t hard[kSpan + 4];
    int32_t soft[kSpan + 4];
    long hardCount = 0;
    long softCount = 0;
    const __m128 hardFrom = _mm_set1_ps(law.hardFrom);
    const __m128 kneeLow = _mm_set1_ps(law.kneeLow);
    const int kneeMask = law.knee ? 15 : 0;
    long i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 l = _mm_loadu_ps(level + i);
        _mm_storeu_ps(target + i, _mm_set1_ps(kNoTarget));
        const int isHard = _mm_movemask_ps(_mm_cmpgt_ps(l, hardFrom));
        const int isSoft = _mm_movemask_ps(_mm_cmpgt_ps(l, kneeLow)) & ~isHard & kneeMask;
        AppendLanes(hard, hardCount, i, isHard);
        AppendLanes(soft, softCount, i, isSoft);
    }
    for (; i < n; ++i) {
        const float l = level[i];
        target[i] = kNoTarget;
        const bool isHard = l > law.hardFrom;
        hard[hardCount] = static_cast<int32_t>(i);
        soft[softCount] = static_cast<int32_t>(i);
        hardCount += isHard;
        softCount += !isHard & law.knee & (l > law.kneeLow);
    }

    float below[kSpan];
    float above[kSpan];
    if (hardCount > 0 && !law.lanes) {
        for (long i = 0; i < n; ++i) {
            below[i] = law.threshold / level[i];
            above[i] = level[i] / law.threshold;
        }
        float last = -1.0f; // levels here are above a positive knee point
        float lastTarget = kNoTarget;
        for (long k = 0; k < hardCount; ++k) {
            const int32_t i = hard[k];
            if (level[i] != last) {
                last = level[i];
                lastTarget = below[i] * std::pow(above[i], law.slope);
            }
            target[i] = lastTarget;
        }
    }
    if (softCount > 0) {
        for (long i = 0; i < n; ++i) {
            below[i] = law.kneeLow / level[i];
            above[i] = level[i] / law.kneeLow;
        }
        const double exponent = 2.0 * static_cast<double>(law.slope);
        float last = -1.0f;
        float lastTarget = kNoTarget;
        for (long k = 0; k < softCount; ++k) {
            const int32_t i = soft[k];
            if (level[i] != last) {
                last = level[i];
                lastTarget = static_cast<float>(static_cast<double>(below[i]) *
                                                std::pow(static_cast<double>(above[i]), exponent));
            }
            target[i] = lastTarget;
        }
    }
}

GainFollower FollowerOf(const CORE& c)
{
    return {c.currentGain,
            c.attackStep,
            c.decayStep,
            c.targetGain,
            static_cast<double>(c.attackSamples),
            static_cast<double>(c.decaySamples),
            1.0 / static_cast<double>(c.attackSamples),
            1.0 / static_cast<double>(c.decaySamples)};
}

void StoreFollower(CORE& c, const GainFollower& g)
{
    c.currentGain = g.current;
    c.attackStep = g.attackStep;
    c.decayStep = g.decayStep;
    c.targetGain = g.target;
}

// Peak detector: the gain factor depends only on the targets. applied[i] is
// the factor frame i enters the ring with, applied[n] the one left after.
void FollowTargets(GainFollower& g, const float* target, long n, float* applied)
{
    GainFollower f = g;
    f.Follow(target, 0, n, applied);
    applied[n] = f.current;
    g = f;
}

// Peak detector: writes the reduced frames into the ring and reads the
// delayed ones, in runs that do not wrap (each slot is read before it is
// written, as frame by frame).
template <long Ch>
void PassRing(Ring& ring, const float* applied, const float* const* scaled, float* const* delayed, long n)
{
    long i = 0;
    while (i < n) {
        const int64_t room = (ring.length - ring.pos) / Ch;
        const long run = room < n - i ? static_cast<long>(room) : n - i;
        float* __restrict p = ring.base + ring.pos;
        for (long ch = 0; ch < Ch; ++ch) {
            const float* __restrict a = applied + i;
            const float* __restrict x = scaled[ch] + i;
            float* __restrict d = delayed[ch] + i;
            for (long k = 0; k < run; ++k) {
                d[k] = p[Ch * k + ch];
                p[Ch * k + ch] = a[k] * x[k];
            }
        }
        ring.pos += Ch * run;
        if (ring.pos > ring.length - Ch)
            ring.pos = 0;
        i += run;
    }
}

// Runs the active path over one or two channels in spans of kSpan frames:
// input side (history, peak, gain), then the gain factor, then the ring and
// output side. Every value is formed as in the frame-by-frame order.
template <long Ch>
void ProcessChannels(CORE& c, float* const* out, const float* const* in, long frames, const Law& law)
{
    Ring ring{c.ringBase, c.ringEnd - c.ringBase, c.ringPos - c.ringBase};
    if (ring.pos < 0 || ring.pos > ring.length - Ch)
        ring.pos = 0;
    const long chunk = static_cast<long>(c.chunkLength);
    GainFollower follower = FollowerOf(c);

    float scaledData[Ch][kSpan];
    float delayedData[Ch][kSpan];
    float level[kSpan];
    float target[kSpan];
    float applied[kSpan + 1];
    float* scaled[Ch];
    float* delayed[Ch];
    for (long ch = 0; ch < Ch; ++ch) {
        scaled[ch] = scaledData[ch];
        delayed[ch] = delayedData[ch];
    }

    for (long start = 0; start < frames; start += kSpan) {
        const long n = frames - start < kSpan ? frames - start : kSpan;

        // Input side; everything is read before any output is written.
        const SampleRun input{in[0] + start, Ch == 2 ? in[Ch - 1] + start : nullptr};
        WaveformFeedRun(&c.inWave, input, Ch * n, Ch * chunk);
        c.inPeak = RunPeak(input, 0, Ch * n, c.inPeak);
        for (long ch = 0; ch < Ch; ++ch) {
            const float* __restrict x = in[ch] + start;
            float* __restrict y = scaled[ch];
            for (long i = 0; i < n; ++i)
                y[i] = c.gain * x[i];
        }

        if (c.rmsMode) {
            if (law.lanes)
                FollowMovingSumLanes(Ch, follower, c.rmsSum, ring, law, scaled, delayed, n, applied);
            else
                FollowMovingSum<Ch, LibraryPower>(follower, c.rmsSum, ring, law, scaled, delayed, n, applied);
        } else {
            for (long i = 0; i < n; ++i) {
                const float a = std::fabs(scaled[0][i]);
                const float b = std::fabs(scaled[Ch - 1][i]);
                level[i] = b > a ? b : a;
            }
            Targets(law, level, n, target);
            if (law.lanes) {
                for (long i = n; i % 4 != 0; ++i)
                    level[i] = 0.0f;
                FollowHardLanes(follower, law, level, target, n, applied);
            } else {
                FollowTargets(follower, target, n, applied);
            }
            PassRing<Ch>(ring, applied, scaled, delayed, n);
        }

        // Output side.
        for (long ch = 0; ch < Ch; ++ch)
            std::memcpy(out[ch] + start, delayed[ch], static_cast<size_t>(n) * sizeof(float));
        const SampleRun output{delayed[0], Ch == 2 ? delayed[Ch - 1] : nullptr};
        c.outPeak = RunPeak(output, 0, Ch * n, c.outPeak);
        WaveformFeedRun(&c.gainWave, SampleRun{applied + 1, nullptr}, n, chunk);
        WaveformFeedRun(&c.outWave, output, Ch * n, Ch * chunk);
    }
    StoreFollower(c, follower);
    c.ringPos = ring.base + ring.pos;
}

void ProcessBypass(CORE& c, float** out, float** in, long frames, long channels)
{
    const long chunk = static_cast<long>(c.chunkLength);
    if (frames > 0 && (channels == 1 || channels == 2)) {
        const SampleRun input{in[0], channels == 2 ? in[1] : nullptr};
        WaveformFeedRun(&c.inWave, input, channels * frames, channels * chunk);
        WaveformFeedConstant(&c.outWave, 0.0f, frames, chunk);
        WaveformFeedConstant(&c.gainWave, 1.0f, frames, chunk);
        // Frame by frame: an output may alias the other channel's input.
        for (long i = 0; i < frames; ++i) {
            const float l = in[0][i];
            const float r = in[channels - 1][i];
            out[0][i] = l;
            out[channels - 1][i] = r;
        }
    }
    c.gainMeter = 1.0f;
}

// The ring write and the moving sum of the active path, with the gain factor
// held and nothing read back.
template <long Ch> void FeedRing(CORE& c, const float* const* in, long frames)
{
    Ring ring{c.ringBase, c.ringEnd - c.ringBase, c.ringPos - c.ringBase};
    if (ring.pos < 0 || ring.pos > ring.length - Ch)
        ring.pos = 0;
    float sum = c.rmsSum;
    for (long i = 0; i < frames; ++i) {
        float* const p = ring.base + ring.pos;
        for (long ch = 0; ch < Ch; ++ch)
            p[ch] = c.currentGain * (c.gain * in[ch][i]);
        if (c.rmsMode) {
            int64_t w = ring.pos - 16 * Ch;
            if (w < 0)
                w += ring.length;
            for (long ch = 0; ch < Ch; ++ch)
                sum = sum - std::fabs(ring.base[w + ch]);
            for (long ch = 0; ch < Ch; ++ch)
                sum = sum + std::fabs(p[ch]);
        }
        ring.pos += Ch;
        if (ring.pos > ring.length - Ch)
            ring.pos = 0;
    }
    c.rmsSum = sum;
    c.ringPos = ring.base + ring.pos;
}

void ProcessActive(CORE& c, float** out, float** in, long frames, long channels, bool lanes)
{
    c.gainMeter = c.currentGain;
    if (channels != 1 && channels != 2)
        return;
    c.inPeak = 0.0f;
    c.outPeak = 0.0f;
    const float kneeLow = static_cast<float>(0.8 * static_cast<double>(c.threshold));
    const float kneeHigh = static_cast<float>(1.6 * static_cast<double>(c.threshold));
    if (frames <= 0)
        return;
    const Law law{c.threshold, c.slope, kneeLow, c.kneeMode ? kneeHigh : c.threshold, c.kneeMode != 0, lanes};
    if (channels == 1)
        ProcessChannels<1>(c, out, in, frames, law);
    else
        ProcessChannels<2>(c, out, in, frames, law);
}

} // namespace

long CoreCreate(CORE* core, long /*maxBlock*/, long channels, long sampleRate)
{
    if (!core)
        return -1;
    core->bufferFrames = sampleRate / 8;
    size_t floats = 0;
    core->buffer = nullptr;
    if (SampleMemoryFloats(core->bufferFrames, channels, &floats))
        core->buffer = static_cast<float*>(std::calloc(floats, sizeof(float)));
    core->ringBase = core->buffer;
    core->ringPos = core->buffer;
    core->ringEnd = core->buffer ? core->buffer + InitialRingFloats(core->bufferFrames, floats) : nullptr;

    core->channels = channels;
    core->sampleRate = sampleRate;
    core->gain = 1.0f;
    core->threshold = 1.0f;
    core->currentGain = 1.0f;
    core->gainMeter = 1.0f;
    core->attackSamples = sampleRate / 100;
    core->decaySamples = sampleRate / 10;
    core->bypass = 0;
    core->rmsMode = 0;
    core->kneeMode = 0;
    core->rmsSum = 0.0f;
    core->chunkLength = sampleRate / 200;
    core->reserved = 0;
    WaveformInit(&core->inWave);
    WaveformInit(&core->outWave);
    WaveformInit(&core->gainWave);
    return core->buffer ? 0 : -3;
}

long CoreParameter(CORE* core, long bypass, long rmsMode, long kneeMode, float gain, float threshold,
                   float slope, long attackSamples, long decaySamples)
{
    if (!core)
        return -1;
    core->bypass = bypass;
    core->rmsMode = rmsMode;
    core->kneeMode = kneeMode;
    core->gain = gain;
    core->threshold = threshold <= 0.0f ? 0.05f : threshold;
    core->slope = slope;
    core->attackSamples = attackSamples > 0 ? attackSamples : 1;
    core->decaySamples = decaySamples > 0 ? decaySamples : 1;
    // Without sample memory there is no ring to span.
    core->ringEnd = core->ringBase ? core->ringBase + kCoreRingFloats : nullptr;
    return 0;
}

bool CoreLanesUsable()
{
    return PowerLanesUsable();
}

CorePath CoreBestPath()
{
    return CoreLanesUsable() ? CorePath::Lanes : CorePath::Scalar;
}

long CoreProcess(CORE* core, float** out, float** in, long frames, long channels)
{
    return CoreProcessOn(CoreBestPath(), core, out, in, frames, channels);
}

long CoreProcessOn(CorePath path, CORE* core, float** out, float** in, long frames, long channels)
{
    if (!core)
        return -1;
    if (!core->buffer)
        return -3;
    if ((channels == 1 || channels == 2) && frames > 0 && !ChannelsPresent(out, in, channels))
        return -2;

    WaveformStart(&core->inWave);
    WaveformStart(&core->outWave);
    WaveformStart(&core->gainWave);

    if (core->bypass)
        ProcessBypass(*core, out, in, frames, channels);
    else
        ProcessActive(*core, out, in, frames, channels, path == CorePath::Lanes && CoreLanesUsable());
    return 0;
}

long CoreFeedRing(CORE* core, float** in, long frames, long channels)
{
    if (!core)
        return -1;
    if (!core->buffer)
        return -3;
    if ((channels != 1 && channels != 2) || frames <= 0)
        return 0;
    if (!ChannelsPresent(in, in, channels))
        return -2;
    if (channels == 1)
        FeedRing<1>(*core, in, frames);
    else
        FeedRing<2>(*core, in, frames);
    return 0;
}

long CoreClear(CORE* core)
{
    if (!core)
        return -1;
    if (!core->buffer)
        return -2;
    size_t floats = 0;
    SampleMemoryFloats(core->bufferFrames, core->channels, &floats);
    std::memset(core->buffer, 0, floats * sizeof(float));
    core->rmsSum = 0.0f;
    core->ringBase = core->buffer;
    core->ringPos = core->buffer;
    core->ringEnd = core->buffer + kCoreRingFloats;
    return 0;
}

long CoreDestroy(CORE* core)
{
    if (!core)
        return -1;
    std::free(core->buffer);
    core->buffer = nullptr;
    core->bufferFrames = 0;
    core->channels = 0;
    core->sampleRate = 0;
    core->attackSamples = 0;
    core->decaySamples = 0;
    core->ringBase = nullptr;
    core->ringEnd = nullptr;
    core->ringPos = nullptr;
    core->gainMeter = 1.0f;
    core->rmsSum = 0.0f;
    return 0;
}
