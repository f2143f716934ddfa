#include "dsp/waveformrun.h"

#include <cmath>

#include <emmintrin.h>

namespace {

// max(peak, |x[0..n)|) with the engines' rule (greater replaces, NaN never
// does). The lanes only ever hold magnitudes that are not NaN, so folding
// them in any order gives the same float; four running maxima keep each
// maximum from waiting for the one before.
float SpanPeak(const float* x, int64_t n, float peak)
{
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    __m128 lanes[4] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
    int64_t i = 0;
    for (; i + 16 <= n; i += 16)
        for (int j = 0; j < 4; ++j)
            lanes[j] = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(x + i + 4 * j), magnitude), lanes[j]);
    for (; i + 4 <= n; i += 4)
        lanes[0] = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(x + i), magnitude), lanes[0]);
    alignas(16) float folded[4];
    _mm_store_ps(folded, _mm_max_ps(_mm_max_ps(lanes[0], lanes[1]), _mm_max_ps(lanes[2], lanes[3])));
    for (float f : folded)
        if (f > peak)
            peak = f;
    for (; i < n; ++i) {
        const float a = std::fabs(x[i]);
        if (a > peak)
            peak = a;
    }
    return peak;
}

inline float Raise(float peak, float x)
{
    const float a = std::fabs(x);
    return a > peak ? a : peak;
}

// Completes the current point as WaveformSample does on the sample that
// reaches the chunk length.
inline void CompletePoint(WAVEFORM* w)
{
    w->counter = 0;
    if (++w->count < kWaveformPoints)
        w->peak[w->count] = 0.0f;
}

// Samples still to feed before the current point completes (the completing
// one included), at least 1.
inline uint64_t SamplesToPoint(const WAVEFORM* w, long chunkLength)
{
    if (w->counter >= static_cast<int64_t>(chunkLength) - 1)
        return 1;
    return static_cast<uint64_t>(chunkLength) - static_cast<uint64_t>(w->counter);
}

// Splits count samples at point boundaries; raise(done, take, peak) gives the
// current point's peak after samples [done, done + take) of the stretch.
template <class RaisePeak> void FeedPoints(WAVEFORM* w, int64_t count, long chunkLength, RaisePeak raise)
{
    int64_t done = 0;
    while (done < count && static_cast<uint64_t>(w->count) < static_cast<uint64_t>(kWaveformPoints)) {
        const uint64_t toPoint = SamplesToPoint(w, chunkLength);
        const uint64_t left = static_cast<uint64_t>(count - done);
        const bool completes = toPoint <= left;
        const int64_t take = static_cast<int64_t>(completes ? toPoint : left);
        w->peak[w->count] = raise(done, take, w->peak[w->count]);
        if (completes)
            CompletePoint(w);
        else
            w->counter += take;
        done += take;
    }
}

} // namespace

float RunPeak(SampleRun run, int64_t first, int64_t count, float peak)
{
    if (count <= 0)
        return peak;
    if (!run.right)
        return SpanPeak(run.left + first, count, peak);
    int64_t end = first + count;
    if (first & 1) {
        peak = Raise(peak, run.right[first >> 1]);
        ++first;
    }
    if (end & 1) {
        peak = Raise(peak, run.left[end >> 1]);
        --end;
    }
    if (end > first) {
        peak = SpanPeak(run.left + (first >> 1), (end - first) >> 1, peak);
        peak = SpanPeak(run.right + (first >> 1), (end - first) >> 1, peak);
    }
    return peak;
}

void WaveformFeedRun(WAVEFORM* w, SampleRun run, int64_t count, long chunkLength)
{
    FeedPoints(w, count, chunkLength,
               [run](int64_t done, int64_t take, float peak) { return RunPeak(run, done, take, peak); });
}

void WaveformFeedConstant(WAVEFORM* w, float value, int64_t count, long chunkLength)
{
    FeedPoints(w, count, chunkLength, [value](int64_t, int64_t, float peak) { return Raise(peak, value); });
}
