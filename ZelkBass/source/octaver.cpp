#include "ZelkBass/source/octaver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ZelkBass/source/modstatus.h"
#include "ZelkBass/source/samplestore.h"

namespace {

constexpr int64_t kSlackSamples = 4;

// Reading at the head itself: the first output of a pair.
inline float ReadWhole(const float* s, const float* w, int64_t a, int64_t b)
{
    return s[a] * w[a] + s[b] * w[b];
}

// Reading half a sample further on: the second output of a pair.
inline float ReadHalf(const float* s, const float* w, int64_t a, int64_t b)
{
    const float termA =
        static_cast<float>(static_cast<double>(w[a]) * (static_cast<double>(s[a] + s[a + 1]) * 0.5));
    const float termB =
        static_cast<float>(static_cast<double>(w[b]) * (static_cast<double>(s[b] + s[b + 1]) * 0.5));
    return termA + termB;
}

// Pairs from here that may run as one batch of whole spans: none of them
// moves a head or the writer past a wrap, and the slots the batch writes are
// apart from the ones its heads read, so each reading sees the ring as the
// pair-by-pair order would. 0 where the writer runs close to a head.
int64_t BatchPairs(int64_t a, int64_t b, int64_t pos, int64_t half, int64_t ring, int64_t pairs)
{
    const int64_t batch = std::min({pairs, half - a, ring - b, (ring - pos) / 2});
    if (batch <= 0)
        return 0;
    const int64_t writeEnd = pos + 2 * batch; // slots pos .. writeEnd - 1
    const auto apart = [&](int64_t head) { return head + batch < pos || head >= writeEnd; };
    return apart(a) && apart(b) ? batch : 0;
}

} // namespace

int64_t OctaverRingLength(int64_t requested)
{
    if (requested < 4)
        return 4;
    if (requested % 2 == 0)
        return requested;
    const bool upIsQuarter = requested % 4 == 3 && requested < INT64_MAX;
    return upIsQuarter ? requested + 1 : requested - 1;
}

int64_t OctaverCreate(OCTAVER* o, int64_t sampleRate, int64_t length)
{
    if (!o)
        return kBassNullRecord;
    const int64_t ring = OctaverRingLength(length);
    if (ring > kMaxStoredSamples)
        return kBassNoBuffers;
    float* storage = AllocateSamples(ring + kSlackSamples);
    float* window = AllocateSamples(ring);
    if (!storage || !window) {
        ReleaseSamples(storage);
        ReleaseSamples(window);
        return kBassNoBuffers;
    }

    o->sampleRate = sampleRate;
    o->storage = storage;
    o->window = window;
    o->ringLength = ring;
    o->halfLength = ring / 2;
    o->headA = 0;
    o->headB = (3 * ring) / 4;
    o->writePos = 0;
    o->storageLength = ring;
    o->pendingCount = 0;

    const float c = static_cast<float>(ring) * 0.5f;
    for (int64_t i = 0; i < o->halfLength; ++i)
        window[i] = static_cast<float>(std::sin(static_cast<double>(static_cast<float>(i)) *
                                                3.141592653589793 / static_cast<double>(c)));
    for (int64_t i = o->halfLength; i < ring; ++i)
        window[i] = window[i - o->halfLength];
    return kBassOk;
}

int64_t OctaverParameter(OCTAVER* o, int64_t, int64_t)
{
    return o ? kBassOk : kBassNullRecord;
}

int64_t OctaverProcess(OCTAVER* o, float* out, const float* in, int64_t n)
{
    if (!o)
        return kBassNullRecord;
    if (!o->storage || !o->window)
        return kBassNoStorage;
    if (n <= 0)
        return kBassOk;
    if (!out || !in)
        return kBassNoBuffers;

    float* s = o->storage;
    const float* w = o->window;
    const int64_t ring = o->ringLength;
    const int64_t half = o->halfLength;
    int64_t a = o->headA;
    int64_t b = o->headB;
    int64_t pos = o->writePos;

    auto advanceHeads = [&] {
        if (++a >= half)
            a = 0;
        if (++b >= ring)
            b = half;
    };

    int64_t i = 0;
    if (o->pendingCount) {
        // The pair's first sample and output came with the previous block;
        // its first output never reads the second slot, so nothing changes.
        s[pos + 1] = in[0];
        pos += 2;
        if (pos >= ring)
            pos = 0;
        out[0] = ReadHalf(s, w, a, b);
        advanceHeads();
        o->pendingCount = 0;
        i = 1;
    }
    while (i + 1 < n) {
        const int64_t batch = BatchPairs(a, b, pos, half, ring, (n - i) / 2);
        if (batch == 0) {
            s[pos] = in[i];
            s[pos + 1] = in[i + 1];
            pos += 2;
            if (pos >= ring)
                pos = 0;
            out[i] = ReadWhole(s, w, a, b);
            out[i + 1] = ReadHalf(s, w, a, b);
            advanceHeads();
            i += 2;
            continue;
        }
        // All pairs written first: no head reads what the batch writes.
        std::copy_n(in + i, 2 * batch, s + pos);
        for (int64_t k = 0; k < batch; ++k) {
            out[i + 2 * k] = ReadWhole(s, w, a + k, b + k);
            out[i + 2 * k + 1] = ReadHalf(s, w, a + k, b + k);
        }
        i += 2 * batch;
        pos += 2 * batch;
        if (pos >= ring)
            pos = 0;
        a += batch - 1;
        b += batch - 1;
        advanceHeads();
    }
    if (i < n) {
        s[pos] = in[i];
        out[i] = ReadWhole(s, w, a, b);
        o->pendingCount = 1;
    }

    o->headA = a;
    o->headB = b;
    o->writePos = pos;
    return kBassOk;
}

int64_t OctaverClear(OCTAVER* o)
{
    if (!o)
        return kBassNullRecord;
    if (o->storage && o->storageLength > 0)
        for (int64_t i = 0; i < o->storageLength; ++i)
            o->storage[i] = 0.0f;
    return kBassOk;
}

int64_t OctaverDestroy(OCTAVER* o)
{
    if (!o)
        return kBassNullRecord;
    ReleaseSamples(o->storage);
    ReleaseSamples(o->window);
    o->storageLength = 0;
    o->pendingCount = 0;
    return kBassOk;
}
