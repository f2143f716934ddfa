#include "Zelk4BandClip/source/plugcore.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kBands = 4;
constexpr int kBuffers = 10;
constexpr double kHalfPi = 1.570796327;

struct BandDesign {
    long type;
    long frequency;
};

constexpr BandDesign kBandDesign[kBands] = {
    {kPolyfilterLowpass, 200},
    {kPolyfilterBandpass, 300},
    {kPolyfilterBandpass, 2000},
    {kPolyfilterHighpass, 2500},
};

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

void ClearBlockPeaks(CORE* core)
{
    core->inPeak = 0.0f;
    core->outPeak = 0.0f;
    for (BANDPEAK& p : core->bandPeak)
        p.value = 0.0f;
}

bool HasBuffers(const CORE* core)
{
    if (core->maxBlock <= 0)
        return false;
    for (const float* b : core->buffer)
        if (!b)
            return false;
    return true;
}

void FreeBuffers(CORE* core)
{
    for (float*& b : core->buffer) {
        std::free(b);
        b = nullptr;
    }
}

void Bypass(CORE* core, float* const* out, const float* const* in, long n, long channels)
{
    const long chunk = static_cast<long>(core->chunkLength);
    if (channels == 1) {
        for (long i = 0; i < n; ++i) {
            const float x = in[0][i];
            WaveformSample(&core->inWave, x, chunk);
            WaveformSample(&core->outWave, 0.0f, chunk);
            out[0][i] = x;
        }
    } else {
        for (long i = 0; i < n; ++i) {
            const float l = in[0][i];
            const float r = in[1][i];
            WaveformSample(&core->inWave, l, 2 * chunk);
            WaveformSample(&core->inWave, r, 2 * chunk);
            WaveformSample(&core->outWave, 0.0f, chunk);
            out[0][i] = l;
            out[1][i] = r;
        }
    }
}

// The band filters of the channels, run side by side. Same arithmetic as
// PolyfilterProcess on each filter in turn (the tests hold them bit-equal),
// but the independent recursions overlap instead of waiting on each other's
// divisions.
struct Biquad {
    void Load(const POLYFILTER& f)
    {
        a2 = f.a2, a1 = f.a1, a0 = f.a0, b2 = f.b2, b1 = f.b1, b0 = f.b0;
        x2 = f.x2, x1 = f.x1, y2 = f.y2, y1 = f.y1;
    }
    void StoreHistory(POLYFILTER& f) const { f.x2 = x2, f.x1 = x1, f.y2 = y2, f.y1 = y1; }
    float Tick(float x)
    {
        const float y = ((b2 * x2 + (b1 * x1 + b0 * x)) - a1 * y1 - a2 * y2) / a0;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
    float a2, a1, a0, b2, b1, b0, x2, x1, y2, y1;
};

template <int Channels> void SplitBands(CORE* core, long n)
{
    constexpr int kFilters = Channels * kBands;
    Biquad f[kFilters];
    const float* gained[Channels];
    float* band[kFilters];
    for (int ch = 0; ch < Channels; ++ch) {
        gained[ch] = core->buffer[5 * ch];
        for (int k = 0; k < kBands; ++k) {
            f[kBands * ch + k].Load(core->filter[kBands * ch + k]);
            band[kBands * ch + k] = core->buffer[5 * ch + 1 + k];
        }
    }
    for (long i = 0; i < n; ++i)
        for (int ch = 0; ch < Channels; ++ch) {
            const float x = gained[ch][i];
            for (int k = 0; k < kBands; ++k)
                band[kBands * ch + k][i] = f[kBands * ch + k].Tick(x);
        }
    for (int k = 0; k < kFilters; ++k)
        f[k].StoreHistory(core->filter[k]);
}

// One piece of at most maxBlock frames starting at frame `at`. Peaks and
// histories accumulate across pieces; the caller resets them per block.
template <int Channels>
void ProcessPiece(CORE* core, float* const* out, const float* const* in, long at, long n)
{
    // Gain: every input sample of the piece is read before any output is
    // written, so outputs may share buffers with the inputs.
    for (int ch = 0; ch < Channels; ++ch) {
        float* gained = core->buffer[5 * ch];
        const float* src = in[ch] + at;
        const float gain = core->gain;
        for (long i = 0; i < n; ++i)
            gained[i] = src[i] * gain;
    }
    SplitBands<Channels>(core, n);

    const long h = static_cast<long>(Channels * core->chunkLength);
    const int64_t band = core->band;
    const float soft = core->soft;
    const float l0 = core->limit[0], l1 = core->limit[1], l2 = core->limit[2], l3 = core->limit[3];
    float inPeak = core->inPeak, outPeak = core->outPeak;
    float peak0 = core->bandPeak[0].value, peak1 = core->bandPeak[1].value;
    float peak2 = core->bandPeak[2].value, peak3 = core->bandPeak[3].value;

    for (long i = 0; i < n; ++i) {
        for (int ch = 0; ch < Channels; ++ch) {
            float* const* buf = core->buffer + 5 * ch;
            const float b0 = static_cast<float>(static_cast<double>(buf[1][i]) * 1.1);
            const float b1 = static_cast<float>(static_cast<double>(buf[2][i]) * 2.4);
            const float b2 = buf[3][i] + buf[3][i];
            const float b3 = buf[4][i];
            buf[1][i] = b0;
            buf[2][i] = b1;
            buf[3][i] = b2;
            KeepMax(inPeak, std::fabs(buf[0][i]));
            KeepMax(peak0, std::fabs(b0));
            KeepMax(peak1, std::fabs(b1));
            KeepMax(peak2, std::fabs(b2));
            KeepMax(peak3, std::fabs(b3));

            float pre, y;
            switch (band) {
            case 0:
                pre = ((b0 + b1) + b2) + b3;
                y = ((SoftClip(b0, l0, soft) + SoftClip(b1, l1, soft)) + SoftClip(b2, l2, soft)) +
                    SoftClip(b3, l3, soft);
                break;
            case 1:
                pre = b0;
                y = SoftClip(b0, l0, soft);
                break;
            case 2:
                pre = b1;
                y = SoftClip(b1, l1, soft);
                break;
            case 3:
                pre = b2;
                y = SoftClip(b2, l2, soft);
                break;
            case 4:
                pre = b3;
                y = SoftClip(b3, l3, soft);
                break;
            default: continue; // no output and no history for an unknown band
            }
            WaveformSample(&core->inWave, pre, h);
            out[ch][at + i] = y;
            KeepMax(outPeak, std::fabs(y));
            WaveformSample(&core->outWave, y, h);
        }
    }

    core->inPeak = inPeak;
    core->outPeak = outPeak;
    core->bandPeak[0].value = peak0;
    core->bandPeak[1].value = peak1;
    core->bandPeak[2].value = peak2;
    core->bandPeak[3].value = peak3;
}

template <int Channels> void Process(CORE* core, float* const* out, const float* const* in, long n)
{
    const long piece = static_cast<long>(core->maxBlock);
    for (long at = 0; at < n; at += piece)
        ProcessPiece<Channels>(core, out, in, at, n - at < piece ? n - at : piece);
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
    if (maxBlock > 0 && static_cast<unsigned long>(maxBlock) <= SIZE_MAX / sizeof(float)) {
        for (float*& b : core->buffer)
            b = static_cast<float*>(std::malloc(static_cast<size_t>(maxBlock) * sizeof(float)));
    }
    if (!HasBuffers(core)) {
        FreeBuffers(core);
        status = kCoreNoBuffers;
    }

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

    if (learn == 0) {
        core->learnState = 0;
    } else if (learn == 1 && core->learnState == 0) {
        core->learnState = 1;
        for (float& p : core->learnedPeak)
            p = 0.0f;
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int k = 0; k < kBands; ++k)
            PolyfilterParameter(&core->filter[4 * ch + k], kBandDesign[k].type, kBandDesign[k].frequency, 1,
                                0.5f);
    return kCoreOk;
}

long CoreProcess(CORE* core, float* const* outputs, const float* const* inputs, long n, long channels)
{
    if (!core)
        return kCoreNoRecord;
    ClearBlockPeaks(core);
    WaveformStart(&core->inWave);
    WaveformStart(&core->outWave);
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

    if (channels == 1)
        Process<1>(core, outputs, inputs, n);
    else
        Process<2>(core, outputs, inputs, n);
    // A soloed band stands in for the input on the meter.
    if (core->band >= 1 && core->band <= kBands)
        core->inPeak = core->bandPeak[core->band - 1].value;

    if (core->learnState)
        for (int k = 0; k < kBands; ++k)
            KeepMax(core->learnedPeak[k], core->bandPeak[k].value);
    return kCoreOk;
}

long CoreClear(CORE* core)
{
    if (!core)
        return kCoreNoRecord;
    ClearBlockPeaks(core);
    for (float& p : core->learnedPeak)
        p = 0.0f;
    return kCoreOk;
}

long CoreDestroy(CORE* core)
{
    if (!core)
        return kCoreNoRecord;
    core->channels = 0;
    core->sampleRate = 0;
    FreeBuffers(core);
    return kCoreOk;
}

float Clip_Soft(float x, float limit, float soft)
{
    return SoftClip(x, limit, soft);
}

float Clip_Hard(float x, float limit)
{
    if (limit == 1.0f)
        return x;
    if (x > limit)
        return limit;
    return -limit < x ? x : -limit;
}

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
