#include "ZelkBass/source/multidelayline.h"

#include <algorithm>

#include "ZelkBass/source/modstatus.h"
#include "ZelkBass/source/samplestore.h"

namespace {

// One sample: read every tap, then store the input over the oldest sample.
inline float Step(float* ring, int64_t capacity, int64_t& pos, const int64_t* delays, const float* gains,
                  int64_t taps, float x)
{
    float sum = 0.0f;
    for (int64_t j = 0; j < taps; ++j) {
        int64_t source = pos - delays[j];
        if (source < 0)
            source += capacity;
        sum = gains[j] * ring[source] + sum;
    }
    ring[pos] = x;
    if (++pos >= capacity)
        pos = 0;
    return sum;
}

template <bool kAdd> int64_t Run(MULTIDELAYLINE* m, float* out, const float* in, int64_t n)
{
    if (!m)
        return kBassNullRecord;
    if (!m->storage)
        return kBassNoStorage;
    if (n <= 0)
        return kBassOk;
    if (!out || !in)
        return kBassNoBuffers;

    const int64_t capacity = m->capacity;
    if (capacity <= 0) {
        if (!kAdd)
            std::fill_n(out, n, 0.0f);
        return kBassOk;
    }
    float* ring = m->ringBase;
    int64_t pos = m->ringPos - m->ringBase;
    const int64_t taps = std::clamp<int64_t>(m->tapCount, 0, kMultidelaylineMaxTaps);
    const float level = m->level;
    for (int64_t i = 0; i < n; ++i) {
        const float sum = Step(ring, capacity, pos, m->tapDelay, m->tapGain, taps, in[i]);
        if constexpr (kAdd)
            out[i] = out[i] + sum;
        else
            out[i] = sum * level;
    }
    m->ringPos = ring + pos;
    return kBassOk;
}

} // namespace

int64_t MultidelaylineCreate(MULTIDELAYLINE* m, int64_t size)
{
    if (!m)
        return kBassNullRecord;
    float* storage = AllocateSamples(size);
    if (!storage)
        return kBassNoBuffers;
    m->storage = storage;
    m->capacity = size;
    m->ringBase = m->ringPos = storage;
    m->ringEnd = storage + size;
    m->tapCount = 1;
    m->tapDelay[0] = size;
    m->tapGain[0] = 1.0f;
    m->level = 1.0f;
    return kBassOk;
}

int64_t MultidelaylineClear(MULTIDELAYLINE* m)
{
    if (!m)
        return kBassNullRecord;
    if (m->storage && m->capacity > 0)
        std::fill_n(m->storage, m->capacity, 0.0f);
    return kBassOk;
}

int64_t MultidelaylineParameter(MULTIDELAYLINE* m, float level, int64_t count, const int64_t* delays,
                                const float* gains)
{
    if (!m)
        return kBassNullRecord;
    if (count > 0 && (!delays || !gains))
        return kBassNoBuffers;
    m->level = level;
    if (count < 0)
        return kBassOk;
    count = std::min(count, kMultidelaylineMaxTaps);
    const int64_t longest = std::max<int64_t>(m->capacity, 0);
    for (int64_t j = 0; j < count; ++j) {
        m->tapDelay[j] = std::clamp<int64_t>(delays[j], 0, longest);
        m->tapGain[j] = gains[j];
    }
    m->tapCount = count;
    return kBassOk;
}

int64_t MultidelaylineDestroy(MULTIDELAYLINE* m)
{
    if (!m)
        return kBassNullRecord;
    ReleaseSamples(m->storage);
    m->tapCount = 0;
    m->capacity = 0;
    m->ringBase = m->ringEnd = m->ringPos = nullptr;
    return kBassOk;
}

int64_t MultidelaylineProcess(MULTIDELAYLINE* m, float* out, const float* in, int64_t n)
{
    return Run<false>(m, out, in, n);
}

int64_t MultidelaylineProcessSum(MULTIDELAYLINE* m, float* out, const float* in, int64_t n)
{
    return Run<true>(m, out, in, n);
}
