/*
 * Engine of the four-band clipper. It prepares the record, picks a piece routine and accounts
 * peaks, histories and learning; the band filters and the AVX2 or SSE2 piece routines do the
 * splitting and clipping. CoreCreate zeroes the record and allocates ten work buffers.
 * CoreParameter stores the settings and redesigns all eight filters. CoreProcess clears the block
 * peaks, restarts both histories, then hands pieces of at most maxBlock frames to the chosen
 * routine before updating the meters and learned maxima. The exported Clip_ functions are
 * standalone transfer curves, and Clip_Soft reuses the engine's SoftClip.
 */
#include "Zelk4BandClip/source/plugcore.h"

#include "Zelk4BandClip/source/clippaths.h"
#include "dsp/cpufeatures.h"
#include "dsp/waveformrun.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <immintrin.h>

namespace {

constexpr int kBands = 4;
constexpr int kBuffers = 10;
// The point where the quarter sine reaches its top; SoftClip and Clip_Sinus stop following the
// sine there.
constexpr double kHalfPi = 1.570796327;

struct BandDesign {
    long type;
    long frequency;
};

// Band k's filter type and corner frequency. CoreParameter applies the same design to both
// channels through filter 4*ch + k.
constexpr BandDesign kBandDesign[kBands] = {
    {kPolyfilterLowpass, 200},
    {kPolyfilterBandpass, 300},
    {kPolyfilterBandpass, 2000},
    {kPolyfilterHighpass, 2500},
};

// The knee c is the smaller of soft and limit. Magnitudes up to e = limit - c pass unchanged;
// above e the output follows e + c*sin((a-e)/c) and holds at limit once t reaches pi/2. Example:
// limit 0.5 and soft 0.2 give e 0.3, so a 0.4 gives t 0.5 and y ≈ 0.396. The !(a > e) test passes
// NaN through, and a zero knee makes the curve hard.
inline float SoftClip(float x, float limit, float soft)
{
    const float a = std::fabs(x);
    const float c = soft < limit ? soft : limit;
    const float e = limit - c;
    float y;
    if (!(a > e)) {
        y = a;
    } else if (c == 0.0f) {
        y = limit;
    } else {
        const float t = (a - e) / c;
        if (static_cast<double>(t) >= kHalfPi)
            y = limit;
        else
            y = e + c * std::sin(t);
    }
    return x < 0.0f ? -y : y;
}

inline void KeepMax(float& peak, float value)
{
    if (value > peak)
        peak = value;
}

// Only the block peaks are cleared here; learned peaks survive until CoreClear.
void ClearBlockPeaks(CORE* core)
{
    core->inPeak = 0.0f;
    core->outPeak = 0.0f;
    for (BANDPEAK& p : core->bandPeak)
        p.value = 0.0f;
}

// A non-positive maxBlock or any null buffer makes the work buffers unusable; CoreProcess then
// silences the outputs.
bool HasBuffers(const CORE* core)
{
    if (core->maxBlock <= 0)
        return false;
    for (const float* b : core->buffer)
        if (!b)
            return false;
    return true;
}

// Pointers are nulled after freeing, so a repeat call or a later HasBuffers sees them gone.
void FreeBuffers(CORE* core)
{
    for (float*& b : core->buffer) {
        std::free(b);
        b = nullptr;
    }
}

// Under bypass the input history gets the real input while the output history records zeros.
void Bypass(CORE* core, float* const* out, const float* const* in, long n, long channels)
{
    const long chunk = static_cast<long>(core->chunkLength);
    WaveformFeedRun(&core->inWave, SampleRun{in[0], channels == 2 ? in[1] : nullptr}, channels * n,
                    channels * chunk);
    WaveformFeedConstant(&core->outWave, 0.0f, n, chunk);
    // Frame by frame: an output may alias the other channel's input.
    for (long i = 0; i < n; ++i) {
        const float l = in[0][i];
        // With one channel, index channels - 1 is 0, so both reads and both writes hit the same
        // channel.
        const float r = in[channels - 1][i];
        out[0][i] = l;
        out[channels - 1][i] = r;
    }
}

// The pre-clip signal and the output of a piece, left by the piece work in
// the gained and first band buffers, into the histories.
void FeedHistories(CORE* core, long channels, long n)
{
    // A history point spans channels * chunkLength samples because the feed counts both channels'
    // samples together. Indices 0/5 and 1/6 are the same buffers of the first and second channel.
    const long h = static_cast<long>(channels * core->chunkLength);
    const bool stereo = channels == 2;
    WaveformFeedRun(&core->inWave, SampleRun{core->buffer[0], stereo ? core->buffer[5] : nullptr},
                    channels * n, h);
    WaveformFeedRun(&core->outWave, SampleRun{core->buffer[1], stereo ? core->buffer[6] : nullptr},
                    channels * n, h);
}

} // namespace

long CoreCreate(CORE* core, long maxBlock, long channels, long sampleRate)
{
    if (!core)
        return kCoreNoRecord;
    // Start from zero so reserved and alignment bytes of the image are defined.
    std::memset(core, 0, sizeof *core);
    core->channels = channels;
    core->sampleRate = sampleRate;
    core->maxBlock = maxBlock;
    core->gain = 1.0f;
    for (float& l : core->limit)
        l = 0.5f;
    core->soft = 1.0f;
    for (POLYFILTER& f : core->filter)
        PolyfilterCreate(&f, sampleRate);

    long status = kCoreOk;
    // The bound keeps maxBlock * sizeof(float) from overflowing size_t; outside it nothing is
    // allocated and HasBuffers reports failure.
    if (maxBlock > 0 && static_cast<unsigned long>(maxBlock) <= SIZE_MAX / sizeof(float)) {
        for (float*& b : core->buffer)
            b = static_cast<float*>(std::malloc(static_cast<size_t>(maxBlock) * sizeof(float)));
    }
    // A single failed malloc frees all the buffers, so the record holds either all ten buffers or
    // none.
    if (!HasBuffers(core)) {
        FreeBuffers(core);
        status = kCoreNoBuffers;
    }

    // One history point covers sampleRate / 200 frames; for example, 48000 gives 240.
    core->chunkLength = sampleRate / 200;
    WaveformInit(&core->inWave);
    WaveformInit(&core->outWave);
    return status;
}

long CoreParameter(CORE* core, long bypass, long learn, float gain, float limit1, float limit2, float limit3,
                   float limit4, float soft, long band)
{
    if (!core)
        return kCoreNoRecord;
    core->bypass = bypass;
    core->gain = gain;
    core->limit[0] = limit1;
    core->limit[1] = limit2;
    core->limit[2] = limit3;
    core->limit[3] = limit4;
    core->soft = soft;
    core->band = band;

    // A learn value of 0 stops learning. A value of 1 starts learning only from idle, so repeated
    // 1s keep the learned maxima; any other value leaves the state as it is.
    if (learn == 0) {
        core->learnState = 0;
    } else if (learn == 1 && core->learnState == 0) {
        core->learnState = 1;
        for (float& p : core->learnedPeak)
            p = 0.0f;
    }

    // The filters are redesigned on every call, whatever changed. Filter 4*ch + k is band k+1 of
    // channel ch; for example, filter 6 is band 3 of the second channel.
    for (int ch = 0; ch < 2; ++ch)
        for (int k = 0; k < kBands; ++k)
            PolyfilterParameter(&core->filter[4 * ch + k], kBandDesign[k].type, kBandDesign[k].frequency, 1,
                                0.5f);
    return kCoreOk;
}

bool ClipAvx2Usable()
{
    return CpuHasAvx2();
}

bool ClipLaneSineChosen(float (*reference)(float))
{
    // The lane sine is chosen only when the CPU has both AVX2 and FMA and ClipLaneSineAgrees
    // accepts it against the reference sine.
    return CpuHasAvx2AndFma() && ClipLaneSineAgrees(reference);
}

namespace {
// Checked at load, never on the audio thread.
const bool kLaneSineInUse = ClipLaneSineChosen(sinf);
} // namespace

bool ClipLaneSineInUse()
{
    return kLaneSineInUse;
}

ClipPath ClipBestPath()
{
    return ClipAvx2Usable() ? ClipPath::Avx2 : ClipPath::Sse2;
}

long CoreProcess(CORE* core, float* const* outputs, const float* const* inputs, long n, long channels)
{
    return CoreProcessOn(ClipBestPath(), core, outputs, inputs, n, channels);
}

long CoreProcessOn(ClipPath path, CORE* core, float* const* outputs, const float* const* inputs, long n,
                   long channels)
{
    if (!core)
        return kCoreNoRecord;
    // Peaks are cleared and histories restarted before any validation, so an early return still
    // leaves this block's peaks at zero.
    ClearBlockPeaks(core);
    WaveformStart(&core->inWave);
    WaveformStart(&core->outWave);
    // Unsupported channel counts and empty blocks are not errors: outputs are left untouched and
    // kCoreOk is returned.
    if (channels != 1 && channels != 2)
        return kCoreOk;
    if (n <= 0)
        return kCoreOk;

    bool complete = outputs && inputs;
    for (long ch = 0; complete && ch < channels; ++ch)
        complete = outputs[ch] && inputs[ch];
    if (!complete || !HasBuffers(core)) {
        // Nothing safe to compute: silence whatever outputs exist.
        for (long ch = 0; outputs && ch < channels; ++ch)
            if (outputs[ch])
                std::memset(outputs[ch], 0, static_cast<size_t>(n) * sizeof(float));
        return kCoreNoBuffers;
    }

    if (core->bypass) {
        Bypass(core, outputs, inputs, n, channels);
        return kCoreOk;
    }

    // Any path other than Sse2 still falls back to SSE2 on a CPU without AVX2. The lane sine
    // additionally needs the Avx2 path itself and the load-time check.
    const bool avx2 = path != ClipPath::Sse2 && ClipAvx2Usable();
    const bool laneSine = path == ClipPath::Avx2 && kLaneSineInUse;
    // Band values 0 to 4 record histories; any other value skips FeedHistories.
    const bool recorded = core->band >= 0 && core->band <= kBands;
    // Blocks longer than the work buffers run in pieces that count as one block.
    const long most = static_cast<long>(core->maxBlock);
    // Example: n 1000 with maxBlock 256 runs pieces of 256, 256, 256 and 232 frames, each given
    // its start offset at.
    for (long at = 0; at < n; at += most) {
        const long m = n - at < most ? n - at : most;
        if (avx2)
            ClipPieceAvx2(core, outputs, inputs, at, m, channels, laneSine);
        else
            ClipPieceSse2(core, outputs, inputs, at, m, channels);
        if (recorded)
            FeedHistories(core, channels, m);
    }
    // A soloed band stands in for the input on the meter.
    if (core->band >= 1 && core->band <= kBands)
        core->inPeak = core->bandPeak[core->band - 1].value;

    // Learned peaks keep the maximum across processed blocks while learning. Bypassed blocks and
    // early returns leave before this point and are not counted.
    if (core->learnState)
        for (int k = 0; k < kBands; ++k)
            KeepMax(core->learnedPeak[k], core->bandPeak[k].value);
    return kCoreOk;
}

long CoreClear(CORE* core)
{
    if (!core)
        return kCoreNoRecord;
    // Unlike CoreProcess, this also zeroes the learned peaks; learnState is left as it is.
    ClearBlockPeaks(core);
    for (float& p : core->learnedPeak)
        p = 0.0f;
    return kCoreOk;
}

long CoreDestroy(CORE* core)
{
    if (!core)
        return kCoreNoRecord;
    // Only the channel count and sample rate are zeroed and the buffers freed; the filters and
    // settings stay in the record.
    core->channels = 0;
    core->sampleRate = 0;
    FreeBuffers(core);
    return kCoreOk;
}

float Clip_Soft(float x, float limit, float soft)
{
    return SoftClip(x, limit, soft);
}

// A limit of exactly 1 passes x unchanged. Otherwise x is clamped to -limit..limit, and NaN comes
// out as -limit because both comparisons fail.
float Clip_Hard(float x, float limit)
{
    if (limit == 1.0f)
        return x;
    if (x > limit)
        return limit;
    return -limit < x ? x : -limit;
}

// With r = 1 - limit and k = pi/2, the curve above the limit is l + (r/k)·sin((x-l)·k/r), which
// reaches l + r/k at x = 1 and stays there beyond it. Example: limit 0.5 maps x 1 to about 0.818.
float Clip_Sinus(float x, float limit)
{
    if (limit == 1.0f)
        return x;
    const double k = kHalfPi;
    const double l = limit;
    const double r = 1.0f - limit;
    const double xd = x;
    double y;
    if (xd >= 1.0)
        y = l + r / k;
    else if (xd <= -1.0)
        y = -(l + r / k);
    else if (xd > l)
        y = l + (r / k) * std::sin((xd - l) * k / r);
    else if (xd < -l)
        y = -l - (r / k) * std::sin((-xd - l) * k / r);
    else
        y = xd;
    return static_cast<float>(y);
}

// Above the limit, the output rises along a reciprocal curve toward l + s*r. s is chosen so that x
// = l + (1 - l)/100 maps to itself and is rounded to float before use. Example: limit 0.5 gives df
// 0.005 and s ≈ 1.0101, so large inputs tend to about 1.005.
float Clip_Reziprok(float x, float limit)
{
    if (limit == 1.0f)
        return x;
    const float rf = 1.0f - limit;
    const float df = rf / 100.0f;
    const double r = rf;
    const double l = limit;
    const double s = static_cast<float>(df / (r - r * (0.5 / (static_cast<double>(df) + 0.5))));
    const double xd = x;
    if (xd > l)
        return static_cast<float>(l + s * (r - r * (0.5 / ((xd + 0.5) - l))));
    if (xd < -l)
        return static_cast<float>(-(l + s * (r - r * (0.5 / ((0.5 - xd) - l)))));
    return x;
}
