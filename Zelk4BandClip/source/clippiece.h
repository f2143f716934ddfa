#pragma once
// The clipper's work on one piece of a block, written once over a vector type
// and compiled once per instruction set (clippiece_sse2.cpp,
// clippiece_avx2.cpp). Every lane performs the scalar operations of the
// engine in the same order; only independent filters, channels and frames
// share an instruction, so both builds give the same bits as each other and
// as the scalar curve and filter functions.
//
// Everything here has internal linkage, so code built for one instruction set
// is never shared with the other file. The including file defines the vector
// type V after this header:
//   F, kWidth, Load/Store(Aligned), Set, Add, Sub, Mul, Div, Abs, KeepMax,
//   Greater, GreaterEqual, Less, And, AndNot, Xor, Select, Mask,
//   ScaleInDouble, and Filters<Channels> (a band filter bank
//   with Load, StoreHistory and Run as in FourLaneFilters below).

#include "Zelk4BandClip/source/clippaths.h"

#include <math.h>
#include <stdint.h>

#include <immintrin.h>

namespace {
namespace clippiece {

constexpr int kBands = 4;
// Frames per step: the band filters of one step run while the clipping of
// the step before still executes.
constexpr long kStep = 64;

// (double)t >= 1.570796327 holds exactly for the floats from this one on: the
// float below it is 1.5707962513, the double constant lies between the two.
constexpr float kFlatFrom = 0x1.921fb6p+0f;
static_assert(static_cast<double>(kFlatFrom) >= 1.570796327);
static_assert(static_cast<double>(0x1.921fb4p+0f) < 1.570796327);

// Band outputs of one step: [channel][band][frame].
template <int Channels> using StepBands = float[Channels][kBands][kStep];

// The four band filters of one channel in the lanes of an SSE register.
struct BiquadLanes {
    __m128 a2, a1, a0, b2, b1, b0, x2, x1, y2, y1;

    void Load(const POLYFILTER* f)
    {
        a2 = _mm_setr_ps(f[0].a2, f[1].a2, f[2].a2, f[3].a2);
        a1 = _mm_setr_ps(f[0].a1, f[1].a1, f[2].a1, f[3].a1);
        a0 = _mm_setr_ps(f[0].a0, f[1].a0, f[2].a0, f[3].a0);
        b2 = _mm_setr_ps(f[0].b2, f[1].b2, f[2].b2, f[3].b2);
        b1 = _mm_setr_ps(f[0].b1, f[1].b1, f[2].b1, f[3].b1);
        b0 = _mm_setr_ps(f[0].b0, f[1].b0, f[2].b0, f[3].b0);
        x2 = _mm_setr_ps(f[0].x2, f[1].x2, f[2].x2, f[3].x2);
        x1 = _mm_setr_ps(f[0].x1, f[1].x1, f[2].x1, f[3].x1);
        y2 = _mm_setr_ps(f[0].y2, f[1].y2, f[2].y2, f[3].y2);
        y1 = _mm_setr_ps(f[0].y1, f[1].y1, f[2].y1, f[3].y1);
    }

    void StoreHistory(POLYFILTER* f) const
    {
        alignas(16) float v[4][4];
        _mm_store_ps(v[0], x2);
        _mm_store_ps(v[1], x1);
        _mm_store_ps(v[2], y2);
        _mm_store_ps(v[3], y1);
        for (int k = 0; k < kBands; ++k) {
            f[k].x2 = v[0][k];
            f[k].x1 = v[1][k];
            f[k].y2 = v[2][k];
            f[k].y1 = v[3][k];
        }
    }

    // y = ((b2 x2 + (b1 x1 + b0 x)) - a1 y1 - a2 y2) / a0, in this order.
    __m128 Tick(float input)
    {
        const __m128 x = _mm_set1_ps(input);
        __m128 s = _mm_add_ps(_mm_mul_ps(b1, x1), _mm_mul_ps(b0, x));
        s = _mm_add_ps(_mm_mul_ps(b2, x2), s);
        s = _mm_sub_ps(s, _mm_mul_ps(a1, y1));
        s = _mm_sub_ps(s, _mm_mul_ps(a2, y2));
        const __m128 y = _mm_div_ps(s, a0);
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// One four-lane bank per channel; the channels' recursions interleave.
template <int Channels> struct FourLaneFilters {
    BiquadLanes lanes[Channels];

    void Load(const CORE* core)
    {
        for (int ch = 0; ch < Channels; ++ch)
            lanes[ch].Load(core->filter + kBands * ch);
    }
    void StoreHistory(CORE* core) const
    {
        for (int ch = 0; ch < Channels; ++ch)
            lanes[ch].StoreHistory(core->filter + kBands * ch);
    }
    // m frames of the gained channels into bands; frames m and on are zero.
    void Run(const float* const* gained, StepBands<Channels>& bands, long m)
    {
        const int frames = static_cast<int>(m < kStep ? m : kStep);
        int i = 0;
        for (; i + 4 <= frames; i += 4) {
            __m128 y[Channels][4];
            for (int j = 0; j < 4; ++j)
                for (int ch = 0; ch < Channels; ++ch)
                    y[ch][j] = lanes[ch].Tick(gained[ch][i + j]);
            for (int ch = 0; ch < Channels; ++ch) {
                _MM_TRANSPOSE4_PS(y[ch][0], y[ch][1], y[ch][2], y[ch][3]);
                for (int k = 0; k < kBands; ++k)
                    _mm_storeu_ps(bands[ch][k] + i, y[ch][k]);
            }
        }
        for (; i < frames; ++i)
            for (int ch = 0; ch < Channels; ++ch) {
                alignas(16) float y[4];
                _mm_store_ps(y, lanes[ch].Tick(gained[ch][i]));
                for (int k = 0; k < kBands; ++k)
                    bands[ch][k][i] = y[k];
            }
        for (; i < kStep; ++i)
            for (int ch = 0; ch < Channels; ++ch)
                for (int k = 0; k < kBands; ++k)
                    bands[ch][k][i] = 0.0f;
    }
};

// The library's sine at its resolved address: one jump less per call than
// through the linkage table.
float (*volatile const kSine)(float) = sinf;

static_assert(kFlatFrom <= kLaneSineEnd);

// The knee's sines in place: m = e + c sin(m) for the lanes flagged in knee,
// one byte for each vector of magnitudes.
using KneeSines = void (*)(float* magnitude, const uint8_t* knee, int vectors, float e, float c);

// The library's sine, lane by lane.
template <int W> void LibraryKneeSines(float* magnitude, const uint8_t* knee, int vectors, float e, float c)
{
    float (*const sine)(float) = kSine;
    for (int i = 0; i < vectors; ++i)
        for (int lanes = knee[i]; lanes; lanes &= lanes - 1) {
            float& v = magnitude[W * i + __builtin_ctz(static_cast<unsigned>(lanes))];
            v = e + c * sine(v);
        }
}

// One band's clip curve: limit L, knee width c = min(soft, L), knee start
// e = L - c.
template <class V> struct Curve {
    using F = typename V::F;
    float l, c, e;
    F limit, knee, start;
    KneeSines sines;

    Curve(float limitValue, float soft, KneeSines kneeSines) : sines(kneeSines)
    {
        l = limitValue;
        c = soft < l ? soft : l;
        e = l - c;
        limit = V::Set(l);
        knee = V::Set(c);
        start = V::Set(e);
    }

    // |y| of the curve for x: |x| up to e, L from the sine's quarter period
    // on; in between the lane gets t = (|x| - e) / c and its bit is set in
    // `inKnee`, and Sines later turns it into e + c sin t.
    F Magnitude(F x, uint8_t& inKnee) const
    {
        const F a = V::Abs(x);
        const F beyond = V::Greater(a, start);
        if (c == 0.0f) {
            inKnee = 0;
            return V::Select(beyond, limit, a);
        }
        const F t = V::Div(V::Sub(a, start), knee);
        const F flat = V::GreaterEqual(t, V::Set(kFlatFrom));
        inKnee = static_cast<uint8_t>(V::Mask(V::AndNot(flat, beyond)));
        return V::Select(beyond, V::Select(flat, limit, t), a);
    }

    // The sine, only for the lanes inside the knee.
    void Sines(float* magnitude, const uint8_t* inKnee, int vectors) const
    {
        if (c != 0.0f) // a hard clip flags no lane
            sines(magnitude, inKnee, vectors, e, c);
    }
};

// Running peaks of a piece, one lane per frame position.
template <class V> struct Peaks {
    typename V::F in, out, band[kBands];

    void Clear()
    {
        in = out = V::Set(0.0f);
        for (auto& b : band)
            b = V::Set(0.0f);
    }
};

// Mode 0: the four bands summed; 1 to 4: that band alone; anything else: no
// output, only the peaks.
enum : int { kAllBands = 0, kNoOutput = -1 };

template <int Mode> constexpr bool Clipped(int k)
{
    return Mode == kAllBands || Mode == k + 1;
}

// One step of kStep frames: the band split, then per frame the makeup, the
// peaks, the pre-clip signal and the clipped output. Frames at and after m
// must be zero in `gained`; pre, y and out receive all kStep frames.
template <class V, int Mode, int Channels> struct Step {
    using F = typename V::F;
    static constexpr int W = V::kWidth;
    static constexpr int kVectors = Channels * kStep / W;

    static void Run(typename V::template Filters<Channels>& filters, const float* const* gained,
                    float* const* pre, float* const* y, float* const* out, long m, const Curve<V>* curve,
                    Peaks<V>& peaks)
    {
        alignas(32) StepBands<Channels> bands;
        filters.Run(gained, bands, m);

        // Makeup and peaks; clip magnitudes with the knee lanes flagged.
        alignas(32) float magnitude[kBands][Channels * kStep];
        uint8_t knee[kBands][kVectors];
        for (int ch = 0; ch < Channels; ++ch)
            for (long i = 0; i < kStep; i += W) {
                peaks.in = V::KeepMax(peaks.in, V::Abs(V::Load(gained[ch] + i)));
                float* b[kBands] = {bands[ch][0] + i, bands[ch][1] + i, bands[ch][2] + i, bands[ch][3] + i};
                const F made[kBands] = {
                    V::ScaleInDouble(V::LoadAligned(b[0]), 1.1), V::ScaleInDouble(V::LoadAligned(b[1]), 2.4),
                    V::Add(V::LoadAligned(b[2]), V::LoadAligned(b[2])), V::LoadAligned(b[3])};
                for (int k = 0; k < kBands; ++k) {
                    peaks.band[k] = V::KeepMax(peaks.band[k], V::Abs(made[k]));
                    if (Clipped<Mode>(k)) {
                        const int at = static_cast<int>(ch * kStep + i);
                        V::StoreAligned(b[k], made[k]);
                        V::StoreAligned(magnitude[k] + at, curve[k].Magnitude(made[k], knee[k][at / W]));
                    }
                }
            }
        if constexpr (Mode != kNoOutput)
            Finish(bands, magnitude, knee, pre, y, out, curve, peaks);
    }

    // The sines of the flagged lanes, then signs, sums and the output.
    static void Finish(StepBands<Channels>& bands, float (&magnitude)[kBands][Channels * kStep],
                       const uint8_t (&knee)[kBands][kVectors], float* const* pre, float* const* y,
                       float* const* out, const Curve<V>* curve, Peaks<V>& peaks)
    {
        for (int k = 0; k < kBands; ++k)
            if (Clipped<Mode>(k))
                curve[k].Sines(magnitude[k], knee[k], kVectors);

        for (int ch = 0; ch < Channels; ++ch)
            for (long i = 0; i < kStep; i += W) {
                const int at = static_cast<int>(ch * kStep + i);
                F band[kBands], clipped[kBands];
                for (int k = 0; k < kBands; ++k)
                    if (Clipped<Mode>(k)) {
                        band[k] = V::LoadAligned(bands[ch][k] + i);
                        const F negative = V::And(V::Less(band[k], V::Set(0.0f)), V::Set(-0.0f));
                        clipped[k] = V::Xor(V::LoadAligned(magnitude[k] + at), negative);
                    }
                F sum, result;
                if constexpr (Mode == kAllBands) {
                    sum = V::Add(V::Add(V::Add(band[0], band[1]), band[2]), band[3]);
                    result = V::Add(V::Add(V::Add(clipped[0], clipped[1]), clipped[2]), clipped[3]);
                } else {
                    sum = band[Mode - 1];
                    result = clipped[Mode - 1];
                }
                V::Store(pre[ch] + i, sum);
                V::Store(y[ch] + i, result);
                V::Store(out[ch] + i, result);
                peaks.out = V::KeepMax(peaks.out, V::Abs(result));
            }
    }
};

template <class V> void KeepMaxOfLanes(float& peak, typename V::F lanes)
{
    alignas(32) float v[V::kWidth];
    V::StoreAligned(v, lanes);
    for (float x : v)
        if (x > peak)
            peak = x;
}

template <class V, int Mode, int Channels>
void Steps(CORE* core, float* const* out, long at, long n, const Curve<V>* curve)
{
    typename V::template Filters<Channels> filters;
    filters.Load(core);
    Peaks<V> peaks;
    peaks.Clear();

    float* gained[Channels];
    float* pre[Channels];
    float* y[Channels];
    float* o[Channels];
    long i = 0;
    for (; i + kStep <= n; i += kStep) {
        for (int ch = 0; ch < Channels; ++ch) {
            gained[ch] = core->buffer[5 * ch] + i;
            pre[ch] = gained[ch];
            y[ch] = core->buffer[5 * ch + 1] + i;
            o[ch] = out[ch] + at + i;
        }
        Step<V, Mode, Channels>::Run(filters, gained, pre, y, o, kStep, curve, peaks);
    }
    if (i < n) {
        // The last frames through zero-padded copies: zeros leave every peak
        // alone.
        const long m = n - i;
        alignas(32) float last[Channels][4][kStep] = {};
        for (int ch = 0; ch < Channels; ++ch) {
            for (long j = 0; j < m; ++j)
                last[ch][0][j] = core->buffer[5 * ch][i + j];
            gained[ch] = last[ch][0];
            pre[ch] = last[ch][1];
            y[ch] = last[ch][2];
            o[ch] = last[ch][3];
        }
        Step<V, Mode, Channels>::Run(filters, gained, pre, y, o, m, curve, peaks);
        if constexpr (Mode != kNoOutput)
            for (int ch = 0; ch < Channels; ++ch)
                for (long j = 0; j < m; ++j) {
                    core->buffer[5 * ch][i + j] = pre[ch][j];
                    core->buffer[5 * ch + 1][i + j] = y[ch][j];
                    out[ch][at + i + j] = o[ch][j];
                }
    }

    filters.StoreHistory(core);
    KeepMaxOfLanes<V>(core->inPeak, peaks.in);
    KeepMaxOfLanes<V>(core->outPeak, peaks.out);
    for (int k = 0; k < kBands; ++k)
        KeepMaxOfLanes<V>(core->bandPeak[k].value, peaks.band[k]);
}

template <class V, int Channels>
void Piece(CORE* core, float* const* out, const float* const* in, long at, long n, KneeSines sines)
{
    // Every input sample of the piece is read here, before any output is
    // written, so outputs may share buffers with the inputs.
    constexpr int W = V::kWidth;
    const typename V::F gain = V::Set(core->gain);
    for (int ch = 0; ch < Channels; ++ch) {
        float* gained = core->buffer[5 * ch];
        const float* src = in[ch] + at;
        long i = 0;
        for (; i + W <= n; i += W)
            V::Store(gained + i, V::Mul(V::Load(src + i), gain));
        for (; i < n; ++i)
            gained[i] = src[i] * core->gain;
    }

    const Curve<V> curve[kBands] = {{core->limit[0], core->soft, sines},
                                    {core->limit[1], core->soft, sines},
                                    {core->limit[2], core->soft, sines},
                                    {core->limit[3], core->soft, sines}};
    switch (core->band) {
    case 0: Steps<V, kAllBands, Channels>(core, out, at, n, curve); break;
    case 1: Steps<V, 1, Channels>(core, out, at, n, curve); break;
    case 2: Steps<V, 2, Channels>(core, out, at, n, curve); break;
    case 3: Steps<V, 3, Channels>(core, out, at, n, curve); break;
    case 4: Steps<V, 4, Channels>(core, out, at, n, curve); break;
    default: Steps<V, kNoOutput, Channels>(core, out, at, n, curve); break;
    }
}

template <class V>
void Piece(CORE* core, float* const* out, const float* const* in, long at, long n, long channels,
           KneeSines sines)
{
    if (channels == 1)
        Piece<V, 1>(core, out, in, at, n, sines);
    else
        Piece<V, 2>(core, out, in, at, n, sines);
}

} // namespace clippiece
} // namespace
