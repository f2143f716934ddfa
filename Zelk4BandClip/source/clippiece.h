#pragma once
// The clipper's work on one piece of a block, written once over a vector type
// and compiled once per instruction set (clippiece_sse2.cpp,
// clippiece_avx2.cpp). Every lane performs the scalar operations of the
// engine in the same order; only independent filters, channels and frames
// share an instruction, so both builds give the same bits as each other and
// as the scalar curve and filter functions.
//
// Everything here has internal linkage: code built for one instruction set is
// never shared with the other file. The including file provides the vector
// type and must not call inline functions of other headers from here.

#include "Zelk4BandClip/source/clippaths.h"

#include <math.h>

#include <immintrin.h>

namespace {
namespace clippiece {

constexpr int kBands = 4;

// (double)t >= 1.570796327 holds exactly for the floats from this one on: the
// float below it is 1.5707962513, the double constant lies between the two.
constexpr float kFlatFrom = 0x1.921fb6p+0f;
static_assert(static_cast<double>(kFlatFrom) >= 1.570796327);
static_assert(static_cast<double>(0x1.921fb4p+0f) < 1.570796327);

// Four biquads side by side in the lanes of one SSE register: the four bands
// of one channel.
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

// Band split of n frames: the gained buffer of each channel through its four
// filters into the band buffers. The channels' recursions run interleaved.
template <int Channels> void SplitBands(CORE* core, long n)
{
    BiquadLanes f[Channels];
    const float* gained[Channels];
    float* band[Channels][kBands];
    for (int ch = 0; ch < Channels; ++ch) {
        f[ch].Load(core->filter + kBands * ch);
        gained[ch] = core->buffer[5 * ch];
        for (int k = 0; k < kBands; ++k)
            band[ch][k] = core->buffer[5 * ch + 1 + k];
    }
    long i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128 y[Channels][4];
        for (int j = 0; j < 4; ++j)
            for (int ch = 0; ch < Channels; ++ch)
                y[ch][j] = f[ch].Tick(gained[ch][i + j]);
        // Frames by band into band by frames.
        for (int ch = 0; ch < Channels; ++ch) {
            _MM_TRANSPOSE4_PS(y[ch][0], y[ch][1], y[ch][2], y[ch][3]);
            for (int k = 0; k < kBands; ++k)
                _mm_storeu_ps(band[ch][k] + i, y[ch][k]);
        }
    }
    for (; i < n; ++i)
        for (int ch = 0; ch < Channels; ++ch) {
            alignas(16) float y[4];
            _mm_store_ps(y, f[ch].Tick(gained[ch][i]));
            for (int k = 0; k < kBands; ++k)
                band[ch][k][i] = y[k];
        }
    for (int ch = 0; ch < Channels; ++ch)
        f[ch].StoreHistory(core->filter + kBands * ch);
}

// One band's clip curve as vectors: limit L, knee width c, knee start e.
template <class V> struct Curve {
    using F = typename V::F;
    F limit, knee, start;
    bool hard; // c = 0: no knee

    Curve(float l, float soft)
    {
        const float c = soft < l ? soft : l;
        limit = V::Set(l);
        knee = V::Set(c);
        start = V::Set(l - c);
        hard = c == 0.0f;
    }

    // |x| up to e, then e + c sin((|x| - e) / c) until the sine's quarter
    // period, then L; the sign of x. The sine runs in the scalar library
    // function, lane by lane, and only inside the knee.
    F operator()(F x) const
    {
        const F a = V::Abs(x);
        const F inKnee = V::Greater(a, start);
        F y = a;
        if (V::Mask(inKnee)) {
            F curve = limit;
            if (!hard) {
                const F t = V::Div(V::Sub(a, start), knee);
                const F flat = V::GreaterEqual(t, V::Set(kFlatFrom));
                F s = V::Set(0.0f);
                if (int lanes = V::Mask(V::AndNot(flat, inKnee))) {
                    alignas(32) float v[V::kWidth];
                    V::StoreAligned(v, t);
                    for (; lanes; lanes &= lanes - 1) {
                        const int j = __builtin_ctz(static_cast<unsigned>(lanes));
                        v[j] = sinf(v[j]);
                    }
                    s = V::LoadAligned(v);
                }
                curve = V::Select(flat, limit, V::Add(start, V::Mul(knee, s)));
            }
            y = V::Select(inKnee, curve, a);
        }
        return V::Xor(y, V::And(V::Less(x, V::Set(0.0f)), V::Set(-0.0f)));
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

// The per-frame steps on V::kWidth frames of one channel: makeup, peaks, the
// pre-clip signal and the clipped output. Reads g and b[] before it writes
// pre, y and out, so pre and y may be the buffers g and b[0].
template <class V, int Mode>
void ClipFrames(const float* g, const float* const* b, float* pre, float* y, float* out,
                const Curve<V>* curve, Peaks<V>& peaks)
{
    using F = typename V::F;
    const F gained = V::Load(g);
    const F band[kBands] = {V::ScaleInDouble(V::Load(b[0]), 1.1), V::ScaleInDouble(V::Load(b[1]), 2.4),
                            V::Add(V::Load(b[2]), V::Load(b[2])), V::Load(b[3])};
    peaks.in = V::KeepMax(peaks.in, V::Abs(gained));
    for (int k = 0; k < kBands; ++k)
        peaks.band[k] = V::KeepMax(peaks.band[k], V::Abs(band[k]));
    if constexpr (Mode == kAllBands) {
        const F sum = V::Add(V::Add(V::Add(band[0], band[1]), band[2]), band[3]);
        const F clipped = V::Add(V::Add(V::Add(curve[0](band[0]), curve[1](band[1])), curve[2](band[2])),
                                 curve[3](band[3]));
        V::Store(pre, sum);
        V::Store(y, clipped);
        V::Store(out, clipped);
        peaks.out = V::KeepMax(peaks.out, V::Abs(clipped));
    } else if constexpr (Mode >= 1 && Mode <= kBands) {
        const F clipped = curve[Mode - 1](band[Mode - 1]);
        V::Store(pre, band[Mode - 1]);
        V::Store(y, clipped);
        V::Store(out, clipped);
        peaks.out = V::KeepMax(peaks.out, V::Abs(clipped));
    }
}

template <class V, int Mode>
void ClipChannel(CORE* core, float* out, int ch, long n, const Curve<V>* curve, Peaks<V>& peaks)
{
    constexpr int W = V::kWidth;
    float* g = core->buffer[5 * ch];
    float* const* b = core->buffer + 5 * ch + 1;
    long i = 0;
    for (; i + W <= n; i += W) {
        const float* bands[kBands] = {b[0] + i, b[1] + i, b[2] + i, b[3] + i};
        ClipFrames<V, Mode>(g + i, bands, g + i, b[0] + i, out + i, curve, peaks);
    }
    if (i == n)
        return;
    // The last frames through zero-padded copies: zeros leave every peak alone.
    alignas(32) float tail[kBands + 1][W] = {};
    alignas(32) float pre[W], y[W], o[W];
    const long rest = n - i;
    for (long j = 0; j < rest; ++j) {
        tail[0][j] = g[i + j];
        for (int k = 0; k < kBands; ++k)
            tail[k + 1][j] = b[k][i + j];
    }
    const float* bands[kBands] = {tail[1], tail[2], tail[3], tail[4]};
    ClipFrames<V, Mode>(tail[0], bands, pre, y, o, curve, peaks);
    if constexpr (Mode >= kAllBands && Mode <= kBands)
        for (long j = 0; j < rest; ++j) {
            g[i + j] = pre[j];
            b[0][i + j] = y[j];
            out[i + j] = o[j];
        }
}

template <class V> void KeepMaxOfLanes(float& peak, typename V::F lanes)
{
    alignas(32) float v[V::kWidth];
    V::StoreAligned(v, lanes);
    for (float x : v)
        if (x > peak)
            peak = x;
}

template <class V, int Mode, int Channels>
void ClipChannels(CORE* core, float* const* out, long at, long n, const Curve<V>* curve)
{
    Peaks<V> peaks;
    peaks.Clear();
    for (int ch = 0; ch < Channels; ++ch)
        ClipChannel<V, Mode>(core, out[ch] + at, ch, n, curve, peaks);
    KeepMaxOfLanes<V>(core->inPeak, peaks.in);
    KeepMaxOfLanes<V>(core->outPeak, peaks.out);
    for (int k = 0; k < kBands; ++k)
        KeepMaxOfLanes<V>(core->bandPeak[k].value, peaks.band[k]);
}

template <class V, int Channels>
void Piece(CORE* core, float* const* out, const float* const* in, long at, long n)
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

    SplitBands<Channels>(core, n);

    const Curve<V> curve[kBands] = {{core->limit[0], core->soft},
                                    {core->limit[1], core->soft},
                                    {core->limit[2], core->soft},
                                    {core->limit[3], core->soft}};
    switch (core->band) {
    case 0: ClipChannels<V, kAllBands, Channels>(core, out, at, n, curve); break;
    case 1: ClipChannels<V, 1, Channels>(core, out, at, n, curve); break;
    case 2: ClipChannels<V, 2, Channels>(core, out, at, n, curve); break;
    case 3: ClipChannels<V, 3, Channels>(core, out, at, n, curve); break;
    case 4: ClipChannels<V, 4, Channels>(core, out, at, n, curve); break;
    default: ClipChannels<V, kNoOutput, Channels>(core, out, at, n, curve); break;
    }
}

template <class V>
void Piece(CORE* core, float* const* out, const float* const* in, long at, long n, long channels)
{
    if (channels == 1)
        Piece<V, 1>(core, out, in, at, n);
    else
        Piece<V, 2>(core, out, in, at, n);
}

} // namespace clippiece
} // namespace
