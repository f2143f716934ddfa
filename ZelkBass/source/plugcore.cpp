#include "ZelkBass/source/plugcore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ZelkBass/source/cabinet.h"
#include "ZelkBass/source/filterstep.h"
#include "ZelkBass/source/modstatus.h"
#include "ZelkBass/source/samplestore.h"

namespace {

// The lowest rate that still leaves a 1 Hz design well below half the rate.
constexpr long kMinSampleRate = 3;

constexpr long kHighPassFrequency = 80;
constexpr float kHighPassQ = 0.3f;
constexpr float kContourQ = 0.4f;
constexpr float kCabinetLevel = 0.7f;

// Host values are untrusted: NaN counts as 0, the rest is held to 0 .. 1.
float Unit(float v)
{
    if (!(v >= 0.0f))
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

// Frequencies at or above half the rate would put the poles on or outside
// the unit circle, and designs just below it leave poles and zeros so close
// to -1 that single precision turns them into a resonance. Low rates (below
// 24445 Hz for the 11 kHz contour) therefore design at most at 0.45 x rate.
long DesignFrequency(long frequency, int64_t sampleRate)
{
    const long highest = std::max(static_cast<long>(sampleRate * 45 / 100), 1L);
    return std::clamp(frequency, 1L, highest);
}

void SelectCabinet(CORE* c, int32_t count, const int64_t* delays, const float* gains)
{
    // Convert on a copy so the tables keep their 44100 Hz values. A delay of
    // 0 would read the oldest sample of the ring, so the shortest is 1.
    int64_t converted[32];
    for (int32_t j = 0; j < count; ++j)
        converted[j] = std::max<int64_t>(delays[j] * c->sampleRate / kCabinetTableRate, 1);
    MultidelaylineParameter(&c->cabinetLine, kCabinetLevel, count, converted, gains);
}

void ReleaseEngine(CORE* c)
{
    OctaverDestroy(&c->octaver);
    MultidelaylineDestroy(&c->cabinetLine);
    ReleaseSamples(c->subBuffer);
    ReleaseSamples(c->filterBuffer);
    ReleaseSamples(c->driveBuffer);
}

bool HasBuffers(const CORE* c)
{
    return c->maxBlock > 0 && c->subBuffer && c->filterBuffer && c->driveBuffer && c->octaver.storage &&
           c->cabinetLine.storage;
}

void Copy(float* to, const float* from, long n)
{
    if (to != from)
        std::memmove(to, from, static_cast<size_t>(n) * sizeof(float));
}

// Largest |x| over the block, starting from peak. Each SSE lane keeps its
// own "greater than" maximum, which ignores NaN exactly as one running
// maximum does, and the lanes end up in the same largest value.
float BlockPeak(const float* x, long n, float peak)
{
    long i = 0;
#if defined(__SSE2__)
    const __m128 sign = _mm_set1_ps(-0.0f);
    __m128 low = _mm_set1_ps(peak);
    __m128 high = low;
    for (; i + 8 <= n; i += 8) {
        low = _mm_max_ps(_mm_andnot_ps(sign, _mm_loadu_ps(x + i)), low);
        high = _mm_max_ps(_mm_andnot_ps(sign, _mm_loadu_ps(x + i + 4)), high);
    }
    float lanes[8];
    _mm_storeu_ps(lanes, low);
    _mm_storeu_ps(lanes + 4, high);
    for (const float a : lanes)
        if (a > peak)
            peak = a;
#endif
    for (; i < n; ++i) {
        const float a = std::fabs(x[i]);
        if (a > peak)
            peak = a;
    }
    return peak;
}

// Copies every input channel to its output channel. Each frame's inputs are
// read before any of its outputs is written, so an output that is another
// channel's input (a host processing in place) cannot be read back.
void CopyThrough(float* const* out, const float* const* in, long n, long channels)
{
    constexpr long kGroup = 8;
    for (long first = 0; first < channels; first += kGroup) {
        const long count = std::min(kGroup, channels - first);
        for (long i = 0; i < n; ++i) {
            float frame[kGroup];
            for (long k = 0; k < count; ++k)
                frame[k] = in[first + k][i];
            for (long k = 0; k < count; ++k)
                out[first + k][i] = frame[k];
        }
    }
}

// High-pass, pre-gain, curve, scaling by 0.1 and contour low-pass in one
// pass: the two filters' recursions do not wait for each other, so the
// processor overlaps them. Only the low-pass output is kept; the cabinet
// stage that follows is the only reader.
template <typename Curve> void ProcessedPath(CORE* c, float* contoured, const float* in, long n, Curve curve)
{
    FilterStep highPass(c->highPassFilter);
    FilterStep contour(c->contourFilter);
    const double preGain = (static_cast<double>(c->gain) + 1.0) * 16.0;
    for (long i = 0; i < n; ++i) {
        const float e = curve(static_cast<float>(static_cast<double>(highPass(in[i])) * preGain));
        contoured[i] = contour(static_cast<float>(static_cast<double>(e) * 0.1));
    }
    highPass.Store(c->highPassFilter);
    contour.Store(c->contourFilter);
}

// One piece of at most maxBlock samples through the whole chain into every
// output channel (the engine is mono), from frame `at` on.
void RunPiece(CORE* c, float* const* outputs, long channels, long at, const float* in, long n)
{
    float* sub = c->subBuffer;
    float* filtered = c->filterBuffer;
    float* driven = c->driveBuffer;

    c->inPeak = BlockPeak(in, n, c->inPeak);
    OctaverProcess(&c->octaver, sub, in, n);

    // At threshold 1 the tape curve passes its input through.
    const float threshold = static_cast<float>(static_cast<double>(c->gain) * -0.9 + 1.0);
    if (threshold == 1.0f)
        ProcessedPath(c, filtered, in, n, [](float e) { return e; });
    else
        ProcessedPath(c, filtered, in, n, ReciprocalShoulder(threshold));

    if (c->cabinet != 0)
        MultidelaylineProcess(&c->cabinetLine, driven, filtered, n);
    else
        Copy(driven, filtered, n);

    const float direct = c->direct;
    const float octave = c->sub;
    const float drive = c->drive;
    // The mix goes to filtered, free once the cabinet has read it; the
    // piece's input is fully read before any output channel is written.
    float* mix = filtered;
    for (long i = 0; i < n; ++i)
        mix[i] = (direct * in[i] + octave * sub[i]) + drive * driven[i];
    c->outPeak = BlockPeak(mix, n, c->outPeak);
    for (long k = 0; k < channels; ++k)
        Copy(outputs[k] + at, mix, n);
}

} // namespace

long CoreCreate(CORE* c, long maxBlock, long channels, long sampleRate)
{
    if (!c)
        return kBassNullRecord;
    ReleaseEngine(c);
    if (sampleRate < kMinSampleRate || maxBlock <= 0) {
        c->sampleRate = 0;
        c->channels = 0;
        return kBassNoBuffers;
    }

    c->channels = channels;
    c->sampleRate = sampleRate;
    c->maxBlock = maxBlock;
    c->sub = c->drive = c->gain = 0.5f;
    c->cabinet = 0;
    c->inPeak = c->outPeak = 0.0f;
    c->bypass = 0;
    PolyfilterCreate(&c->contourFilter, sampleRate);
    PolyfilterCreate(&c->highPassFilter, sampleRate);

    const bool made = OctaverCreate(&c->octaver, sampleRate, sampleRate / 5) == kBassOk &&
                      MultidelaylineCreate(&c->cabinetLine, sampleRate / 44) == kBassOk;
    c->subBuffer = AllocateSamples(maxBlock);
    c->filterBuffer = AllocateSamples(maxBlock);
    c->driveBuffer = AllocateSamples(maxBlock);
    if (!made || !HasBuffers(c)) {
        ReleaseEngine(c);
        return kBassNoBuffers;
    }
    return kBassOk;
}

long CoreParameter(CORE* c, long bypass, float direct, float sub, float drive, float gain, float contur,
                   float cabinet)
{
    if (!c)
        return kBassNullRecord;
    sub = Unit(sub);
    c->bypass = bypass;
    c->direct = Unit(direct);
    c->sub = sub + sub;
    c->drive = Unit(drive) * 4.0f;
    c->gain = Unit(gain);
    c->cabinet = static_cast<int64_t>(static_cast<double>(Unit(cabinet)) * 2.0);

    if (c->sampleRate < kMinSampleRate)
        return kBassOk; // nothing to design for before a valid CoreCreate

    const long contour = static_cast<long>(Unit(contur) * 10000.0f + 1000.0f);
    PolyfilterParameter(&c->contourFilter, kPolyfilterLowpass, DesignFrequency(contour, c->sampleRate), 1,
                        kContourQ);
    PolyfilterParameter(&c->highPassFilter, kPolyfilterHighpass,
                        DesignFrequency(kHighPassFrequency, c->sampleRate), 1, kHighPassQ);

    if (c->cabinet == 2)
        SelectCabinet(c, iCabinet_12, lCabinet_12, fCabinet_12);
    else if (c->cabinet == 1)
        SelectCabinet(c, iCabinet_10, lCabinet_10, fCabinet_10);
    return kBassOk;
}

long CoreProcess(CORE* c, float* const* out, const float* const* in, long n, long channels)
{
    if (!c)
        return kBassNullRecord;
    c->inPeak = c->outPeak = 0.0f;
    if (n <= 0 || channels <= 0)
        return kBassOk;
    if (!out || !in)
        return kBassNoBuffers;

    if (c->bypass) {
        for (long k = 0; k < channels; ++k)
            if (!out[k] || !in[k])
                return kBassNoBuffers;
        CopyThrough(out, in, n, channels);
        return kBassOk;
    }

    if (!in[0] || !HasBuffers(c))
        return kBassNoBuffers;
    for (long k = 0; k < channels; ++k)
        if (!out[k])
            return kBassNoBuffers;

    const long piece = static_cast<long>(c->maxBlock);
    for (long done = 0; done < n; done += piece)
        RunPiece(c, out, channels, done, in[0] + done, std::min(piece, n - done));
    return kBassOk;
}

long CoreClear(CORE* c)
{
    if (!c)
        return kBassNullRecord;
    c->inPeak = c->outPeak = 0.0f;
    return kBassOk;
}

long CoreDestroy(CORE* c)
{
    if (!c)
        return kBassNullRecord;
    c->sampleRate = 0;
    c->channels = 0;
    ReleaseEngine(c);
    return kBassOk;
}
