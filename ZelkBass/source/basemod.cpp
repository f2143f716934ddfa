/*
 * Implements ring-buffer filters over float samples: an allpass, a feedback comb, a plain delay, a
 * three-tap comb, a feedback delay network and a moving average. Each has Create, Clear,
 * Parameter, Process and Destroy entry points that return status codes. Most share templates:
 * CreateRing allocates storage and points ringBase, ringPos and ringEnd at it, SetRingLength moves
 * ringEnd, and RunRing walks ringPos one sample at a time around the ring. Create must come before
 * Parameter or Process. Destroy frees the storage and resets the record, and "Sum" variants add
 * into the output instead of overwriting it.
 */
#include "ZelkBass/source/basemod.h"

#include <algorithm>

#include "ZelkBass/source/modstatus.h"
#include "ZelkBass/source/samplestore.h"

namespace {

// These concepts let the shared templates set ringLength and coefficient only on record types that
// have those fields.
template <class R>
concept HasRingLength = requires(R r)
{
    r.ringLength;
};

template <class R>
concept HasCoefficient = requires(R r)
{
    r.coefficient;
};

constexpr float kInitialCoefficient = 0.4f;

// Parameter setters use this to drop an out-of-range coefficient silently and keep the old one.
// For example, 1.2 is ignored.
inline bool IsUnit(float v)
{
    return v >= 0.0f && v <= 1.0f; // false for NaN
}

template <class R> void SetCoefficient(R* r, float coefficient)
{
    if (IsUnit(coefficient))
        r->coefficient = coefficient;
}

// On allocation failure the record is left as it was. The ring length starts at the full size,
// with the position at the start.
template <class R> int64_t CreateRing(R* r, int64_t size)
{
    if (!r)
        return kBassNullRecord;
    float* storage = AllocateSamples(size);
    if (!storage)
        return kBassNoBuffers;
    r->storage = storage;
    r->capacity = size;
    if constexpr (HasRingLength<R>)
        r->ringLength = size;
    if constexpr (HasCoefficient<R>)
        r->coefficient = kInitialCoefficient;
    r->ringBase = r->ringPos = storage;
    r->ringEnd = storage + size;
    return kBassOk;
}

// Zeros the whole capacity, not just the ring length, and keeps the current position.
template <class R> int64_t ClearRing(R* r)
{
    if (!r)
        return kBassNullRecord;
    if (r->storage && r->capacity > 0)
        std::fill_n(r->storage, r->capacity, 0.0f);
    return kBassOk;
}

// The record is reset to value-initialized R. A second call therefore deletes a null pointer,
// which does nothing.
template <class R> int64_t DestroyRing(R* r)
{
    if (!r)
        return kBassNullRecord;
    delete[] r->storage;
    *r = R{};
    return kBassOk;
}

// New ring length; the storage is replaced only when it is too short, and the
// new storage is in hand before the old is released.
template <class R> int64_t SetRingLength(R* r, int64_t length)
{
    // A negative length is ignored with kBassOk. A shorter or equal length keeps the storage, so
    // capacity 100 and length 60 only moves ringEnd to base + 60, while length 150 allocates 150
    // samples and restarts at the base.
    if (length < 0)
        return kBassOk;
    if (length > r->capacity) {
        float* storage = AllocateSamples(length);
        if (!storage)
            return kBassNoBuffers;
        delete[] r->storage;
        r->storage = storage;
        r->capacity = length;
        r->ringBase = r->ringPos = storage;
    }
    r->ringLength = length;
    r->ringEnd = r->ringBase + length;
    return kBassOk;
}

// Runs step(ring, pos, x) -> y once per sample and moves the position on,
// wrapping at ringEnd. A ring without samples gives silence.
template <bool kAdd, class R, class Step>
int64_t RunRing(R* r, float* out, const float* in, int64_t count, Step step)
{
    // Checks run in order: null record, no storage, nothing to do, null buffers. The walk length
    // comes from ringEnd, not capacity, and the position is saved back so the next block continues
    // where this one stopped.
    if (!r)
        return kBassNullRecord;
    if (!r->storage)
        return kBassNoStorage;
    if (count <= 0)
        return kBassOk;
    if (!out || !in)
        return kBassNoBuffers;
    if (r->capacity <= 0) {
        if constexpr (!kAdd)
            std::fill_n(out, count, 0.0f);
        return kBassOk;
    }

    float* ring = r->ringBase;
    const int64_t length = r->ringEnd - r->ringBase;
    int64_t pos = r->ringPos - ring;
    for (int64_t i = 0; i < count; ++i) {
        const float x = in[i];
        const float y = step(ring, pos, x);
        if constexpr (kAdd)
            out[i] = out[i] + y;
        else
            out[i] = y;
        // With length 3 and pos 2, one sample moves pos to 0.
        if (++pos >= length)
            pos = 0;
    }
    r->ringPos = ring + pos;
    return kBassOk;
}

template <bool kAdd> int64_t RunComb(COMPFILTER* r, float* out, const float* in, int64_t count)
{
    // The coefficient is read before RunRing's null check, so a null record is tested here too.
    const float g = r ? r->coefficient : 0.0f;
    // Feedback comb: the output is the sample stored length samples ago, and the stored value is g
    // * d + x. An impulse of 1 comes out as 1 after length samples, then g, then g * g.
    return RunRing<kAdd>(r, out, in, count, [g](float* ring, int64_t pos, float x) {
        const float d = ring[pos];
        ring[pos] = g * d + x;
        return d;
    });
}

template <bool kAdd> int64_t RunDelay(DELAYLINE* r, float* out, const float* in, int64_t count)
{
    // A pure delay: each input comes out again length samples later.
    return RunRing<kAdd>(r, out, in, count, [](float* ring, int64_t pos, float x) {
        const float d = ring[pos];
        ring[pos] = x;
        return d;
    });
}

// Integer division. Size 900 gives taps 401, 386 and 301.
void SetMulticompTaps(MULTICOMP* r, int64_t size)
{
    r->tapA = 4 * size / 9 + 1;
    r->tapB = 3 * size / 7 + 1;
    r->tapC = size / 3 + 1;
}

template <bool kAdd> int64_t RunMulticomp(MULTICOMP* r, float* out, const float* in, int64_t count)
{
    if (!r)
        return kBassNullRecord;
    // The read positions wrap by capacity n, which MulticompParameter keeps equal to the ring
    // length.
    const int64_t n = r->capacity;
    const int64_t taps[3] = {r->tapA, r->tapB, r->tapC};
    const float g = r->coefficient;
    return RunRing<kAdd>(r, out, in, count, [&](float* ring, int64_t pos, float x) {
        float d[3];
        for (int t = 0; t < 3; ++t) {
            int64_t source = pos - taps[t];
            if (source < 0)
                source += n;
            d[t] = ring[source];
        }
        // The three taps are each weighted 0.2. Their sum feeds back scaled by g and is also the
        // output.
        const float s = ((0.0f + 0.2f * d[0]) + 0.2f * d[1]) + 0.2f * d[2];
        ring[pos] = g * s + x;
        return s;
    });
}

} // namespace

// ALLPASS

int64_t AllpassCreate(ALLPASS* r, int64_t size)
{
    return CreateRing(r, size);
}
int64_t AllpassClear(ALLPASS* r)
{
    return ClearRing(r);
}
int64_t AllpassDestroy(ALLPASS* r)
{
    return DestroyRing(r);
}

// The length is applied before the coefficient, so a failed allocation returns with the
// coefficient unchanged.
int64_t AllpassParameter(ALLPASS* r, int64_t length, float coefficient)
{
    if (!r)
        return kBassNullRecord;
    if (const int64_t status = SetRingLength(r, length); status != kBassOk)
        return status;
    SetCoefficient(r, coefficient);
    return kBassOk;
}

int64_t AllpassProcess(ALLPASS* r, float* out, const float* in, int64_t count)
{
    const float g = r ? r->coefficient : 0.0f;
    // Writes w = 0.8x + g*d and outputs d - g*w. With g = 0.4, an impulse gives -0.32 at once, and
    // 0.8 - 0.4 * 0.32 = 0.672 after length samples.
    return RunRing<false>(r, out, in, count, [g](float* ring, int64_t pos, float x) {
        const float d = ring[pos];
        const float w = static_cast<float>(0.8 * static_cast<double>(x) + static_cast<double>(g * d));
        ring[pos] = w;
        return d - g * w;
    });
}

// COMPFILTER

int64_t CompfilterCreate(COMPFILTER* r, int64_t size)
{
    return CreateRing(r, size);
}
int64_t CompfilterClear(COMPFILTER* r)
{
    return ClearRing(r);
}
int64_t CompfilterDestroy(COMPFILTER* r)
{
    return DestroyRing(r);
}

int64_t CompfilterParameter(COMPFILTER* r, int64_t length, float coefficient)
{
    if (!r)
        return kBassNullRecord;
    if (const int64_t status = SetRingLength(r, length); status != kBassOk)
        return status;
    SetCoefficient(r, coefficient);
    return kBassOk;
}

int64_t CompfilterProcess(COMPFILTER* r, float* out, const float* in, int64_t count)
{
    return RunComb<false>(r, out, in, count);
}

// Adds to out, so several combs can be summed into one buffer.
int64_t CompfilterProcessSum(COMPFILTER* r, float* out, const float* in, int64_t count)
{
    return RunComb<true>(r, out, in, count);
}

// DELAYLINE

int64_t DelaylineCreate(DELAYLINE* r, int64_t size)
{
    return CreateRing(r, size);
}
int64_t DelaylineClear(DELAYLINE* r)
{
    return ClearRing(r);
}
int64_t DelaylineDestroy(DELAYLINE* r)
{
    return DestroyRing(r);
}

int64_t DelaylineParameter(DELAYLINE* r, int64_t length)
{
    if (!r)
        return kBassNullRecord;
    return SetRingLength(r, length);
}

int64_t DelaylineProcess(DELAYLINE* r, float* out, const float* in, int64_t count)
{
    return RunDelay<false>(r, out, in, count);
}

int64_t DelaylineProcessSum(DELAYLINE* r, float* out, const float* in, int64_t count)
{
    return RunDelay<true>(r, out, in, count);
}

// MULTICOMP

int64_t MulticompCreate(MULTICOMP* r, int64_t size)
{
    // Taps are set only when the storage was obtained.
    const int64_t status = CreateRing(r, size);
    if (status == kBassOk)
        SetMulticompTaps(r, size);
    return status;
}

int64_t MulticompClear(MULTICOMP* r)
{
    return ClearRing(r);
}
int64_t MulticompDestroy(MULTICOMP* r)
{
    return DestroyRing(r);
}

int64_t MulticompParameter(MULTICOMP* r, int64_t length, float coefficient)
{
    if (!r)
        return kBassNullRecord;
    // Unlike SetRingLength, any change of length reallocates, including shrinking. This keeps
    // capacity equal to the ring length that the taps and wrap rely on. An equal length keeps the
    // storage and position.
    if (length >= 0 && length != r->capacity) {
        float* storage = AllocateSamples(length);
        if (!storage)
            return kBassNoBuffers;
        delete[] r->storage;
        r->storage = storage;
        r->capacity = length;
        r->ringBase = r->ringPos = storage;
        r->ringEnd = storage + length;
        SetMulticompTaps(r, length);
    }
    SetCoefficient(r, coefficient);
    return kBassOk;
}

int64_t MulticompProcess(MULTICOMP* r, float* out, const float* in, int64_t count)
{
    return RunMulticomp<false>(r, out, in, count);
}

int64_t MulticompProcessSum(MULTICOMP* r, float* out, const float* in, int64_t count)
{
    return RunMulticomp<true>(r, out, in, count);
}

// FDN

int64_t FdnCreate(FDN* r, int64_t)
{
    // The size argument is unused. Line lengths come from kFdnLineLength.
    if (!r)
        return kBassNullRecord;
    float* lines[kFdnLines] = {};
    for (int k = 0; k < kFdnLines; ++k) {
        lines[k] = AllocateSamples(kFdnLineLength[k]);
        // All or nothing: lines not yet allocated are still null from the initializer, and the
        // record is untouched on failure.
        if (!lines[k]) {
            for (float*& line : lines)
                ReleaseSamples(line);
            return kBassNoBuffers;
        }
    }
    for (int k = 0; k < kFdnLines; ++k) {
        r->lineStorage[k] = lines[k];
        r->lineLength[k] = kFdnLineLength[k];
        r->lineBase[k] = r->linePos[k] = lines[k];
        r->lineEnd[k] = lines[k] + kFdnLineLength[k];
    }
    r->feedback = 0.0f;
    r->mix = 0.0f;
    return kBassOk;
}

int64_t FdnClear(FDN* r)
{
    if (!r)
        return kBassNullRecord;
    for (int k = 0; k < kFdnLines; ++k) {
        float* line = r->lineStorage[k];
        r->lineBase[k] = r->linePos[k] = line;
        // Each line restarts at its base. A line without storage gets a null end.
        r->lineEnd[k] = line ? line + r->lineLength[k] : nullptr;
        if (line && r->lineLength[k] > 0)
            std::fill_n(line, r->lineLength[k], 0.0f);
    }
    return kBassOk;
}

int64_t FdnParameter(FDN* r, float feedback, float mix)
{
    if (!r)
        return kBassNullRecord;
    // Each value is accepted independently, only when it lies in 0..1.
    if (IsUnit(feedback))
        r->feedback = feedback;
    if (IsUnit(mix))
        r->mix = mix;
    return kBassOk;
}

int64_t FdnDestroy(FDN* r)
{
    if (!r)
        return kBassNullRecord;
    for (int k = 0; k < kFdnLines; ++k) {
        ReleaseSamples(r->lineStorage[k]);
        r->lineLength[k] = 0;
        r->lineBase[k] = r->lineEnd[k] = r->linePos[k] = nullptr;
    }
    return kBassOk;
}

int64_t FdnProcess(FDN* r, float* out, const float* in, int64_t count)
{
    constexpr int kActive = 4;
    if (!r)
        return kBassNullRecord;
    for (int k = 0; k < kActive; ++k)
        if (!r->lineStorage[k] || r->lineLength[k] <= 0)
            return kBassNoStorage;
    if (count <= 0)
        return kBassOk;
    if (!out || !in)
        return kBassNoBuffers;

    const float f = r->feedback;
    const float m = r->mix;
    float* pos[kActive];
    for (int k = 0; k < kActive; ++k)
        pos[k] = r->linePos[k];
    for (int64_t i = 0; i < count; ++i) {
        const float x = in[i];
        float d[kActive];
        for (int k = 0; k < kActive; ++k)
            d[k] = *pos[k];
        const float sum = (((d[0] + 0.0f) + d[1]) + d[2]) + d[3];
        const float y = static_cast<float>(static_cast<double>(sum) * 2.0 * 0.25);
        for (int k = 0; k < kActive; ++k) {
            *pos[k] = (f * d[k] + x) - m * y;
            if (++pos[k] >= r->lineEnd[k])
                pos[k] = r->lineBase[k];
        }
        out[i] = y;
    }
    for (int k = 0; k < kActive; ++k)
        r->linePos[k] = pos[k];
    return kBassOk;
}

// INTEGRATOR

int64_t IntegratorCreate(INTEGRATOR* r, int64_t size)
{
    return CreateRing(r, size);
}
int64_t IntegratorClear(INTEGRATOR* r)
{
    return ClearRing(r);
}
int64_t IntegratorDestroy(INTEGRATOR* r)
{
    return DestroyRing(r);
}

int64_t IntegratorParameter(INTEGRATOR* r, int64_t length)
{
    if (!r)
        return kBassNullRecord;
    // A length below 1 is ignored. A length above capacity is clamped to it, so capacity 64 and
    // length 100 give 64.
    if (length < 1)
        return kBassOk;
    r->ringLength = std::min(length, r->capacity);
    r->ringEnd = r->ringBase + r->ringLength;
    return kBassOk;
}

int64_t IntegratorProcess(INTEGRATOR* r, float* out, const float* in, int64_t count)
{
    // The length is read before RunRing. A null record gives 0 here, but RunRing returns before
    // the step runs.
    const int64_t length = r ? r->ringLength : 0;
    // Averages the first length ring samples after writing x, so each sample costs length
    // additions. After a clear, length 4 and inputs of 1 give 0.25, 0.5, 0.75 and 1.
    return RunRing<false>(r, out, in, count, [length](float* ring, int64_t pos, float x) {
        ring[pos] = x;
        float sum = 0.0f;
        for (int64_t j = 0; j < length; ++j)
            sum += ring[j];
        return sum / static_cast<float>(length);
    });
}
