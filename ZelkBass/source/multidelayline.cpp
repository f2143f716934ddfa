#include "ZelkBass/source/multidelayline.h"

#include <algorithm>

#include "ZelkBass/source/modstatus.h"
#include "ZelkBass/source/multiplyadd.h"
#include "ZelkBass/source/samplestore.h"

namespace {

// Samples summed per pass; the sums live on the stack, so out may equal in.
constexpr int64_t kChunk = 1024;

// acc[i] += gain * (input delay samples before in[i]) for i < n. Taps run
// over the whole chunk one after another, so every sample still sums its
// taps in order, but each tap reads at most three contiguous spans: the ring
// up to its end, the ring from its start, and the chunk's own input. Nothing
// is written to the ring yet, so it still holds all samples before in[0].
void AddTap(MultiplyAddKernel multiplyAdd, float* acc, int64_t n, float gain, int64_t delay,
            const float* ring, int64_t capacity, int64_t pos, const float* in)
{
    const int64_t fromRing = std::min(delay, n);
    int64_t source = pos - delay;
    if (source < 0)
        source += capacity;
    const int64_t beforeEnd = std::min(fromRing, capacity - source);
    multiplyAdd(acc, ring + source, gain, beforeEnd);
    multiplyAdd(acc + beforeEnd, ring, gain, fromRing - beforeEnd);
    multiplyAdd(acc + fromRing, in, gain, n - fromRing);
}

// Stores n input samples from pos on, wrapping at the end; returns the new pos.
int64_t Write(float* ring, int64_t capacity, int64_t pos, const float* in, int64_t n)
{
    while (n > 0) {
        const int64_t span = std::min(n, capacity - pos);
        std::copy_n(in, span, ring + pos);
        in += span;
        n -= span;
        pos += span;
        if (pos >= capacity)
            pos = 0;
    }
    return pos;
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
    if (pos < 0 || pos >= capacity)
        pos = 0; // only a damaged record gets here; never write outside the ring
    const int64_t taps = std::clamp<int64_t>(m->tapCount, 0, kMultidelaylineMaxTaps);
    const float level = m->level;
    const MultiplyAddKernel multiplyAdd = kMultiplyAdd;
    float acc[kChunk];
    for (int64_t done = 0; done < n; done += kChunk) {
        const int64_t count = std::min(kChunk, n - done);
        std::fill_n(acc, count, 0.0f);
        for (int64_t j = 0; j < taps; ++j) {
            // Delay 0 reads the sample about to be overwritten: capacity back.
            const int64_t delay = std::clamp<int64_t>(m->tapDelay[j], 0, capacity);
            AddTap(multiplyAdd, acc, count, m->tapGain[j], delay == 0 ? capacity : delay, ring, capacity, pos,
                   in + done);
        }
        pos = Write(ring, capacity, pos, in + done, count);
        for (int64_t i = 0; i < count; ++i) {
            if constexpr (kAdd)
                out[done + i] = out[done + i] + acc[i];
            else
                out[done + i] = acc[i] * level;
        }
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
