/*
 * Designs and runs one biquad section held in a POLYFILTER record. PolyfilterCreate stores the
 * rate and resets the record. PolyfilterParameter turns a type, cutoff and Q into six unnormalised
 * coefficients. PolyfilterProcess runs the recursion block by block, keeping the two-sample
 * history in the record between calls.
 */
#include "dsp/polyfilter.h"

#include "dsp/polyfilterhistory.h"

#include <cmath>

long PolyfilterCreate(POLYFILTER* f, long sampleRate)
{
    if (!f)
        return -1;
    f->sampleRate = sampleRate;
    f->a2 = f->a1 = f->a0 = 1.0f;
    f->b2 = f->b1 = f->b0 = 1.0f;
    PolyfilterClearHistory(*f);
    return 0;
}

long PolyfilterParameter(POLYFILTER* f, long type, long frequency, long level, float q)
{
    if (!f)
        return -1;
    // The cutoff becomes a fraction of Nyquist, clamped at 1. For example, at 48000 Hz a 12000 Hz
    // cutoff gives w = 0.5, so w0 = pi/2, cs = 0 and sn = 1, and the low-pass gets b0 = 0.5, b1 =
    // 1, b2 = 0.5.
    float w = static_cast<float>(frequency) / (static_cast<float>(f->sampleRate) * 0.5f);
    if (w > 1.0f)
        w = 1.0f;
    f->frequency = w;
    f->type = type;
    f->level = static_cast<float>(level);
    f->q = q;

    const float w0 = static_cast<float>(static_cast<double>(w) * 3.141592653589793);
    float sn, cs;
    ::sincosf(w0, &sn, &cs);
    const float alpha = sn / (q + q);

    switch (type) {
    case kPolyfilterLowpass:
        f->b0 = 0.5f * (1.0f - cs);
        f->b1 = 1.0f - cs;
        f->b2 = 0.5f * (1.0f - cs);
        break;
    case kPolyfilterHighpass:
        f->b0 = 0.5f * (1.0f + cs);
        f->b1 = -(1.0f + cs);
        f->b2 = 0.5f * (1.0f + cs);
        break;
    case kPolyfilterBandpass:
        f->b0 = 0.5f * sn;
        f->b1 = 0.0f;
        f->b2 = -0.5f * sn;
        break;
    default: return 0;
    }
    f->a0 = 1.0f + alpha;
    f->a1 = -2.0f * cs;
    f->a2 = 1.0f - alpha;
    return 0;
}

long PolyfilterProcess(POLYFILTER* f, float* out, const float* in, long n)
{
    if (!f)
        return -1;
    if (n <= 0)
        return 0;
    // Coefficients and history are copied into locals for the loop, and the history is written
    // back once at the end.
    const float a2 = f->a2, a1 = f->a1, a0 = f->a0;
    const float b2 = f->b2, b1 = f->b1, b0 = f->b0;
    float x2 = f->x2, x1 = f->x1, y2 = f->y2, y1 = f->y1;
    for (long i = 0; i < n; ++i) {
        const float x = in[i];
        // Every output is divided by a0 because the stored coefficients are unnormalised; the
        // grouping of the sums fixes the float rounding of each output.
        const float y = ((b2 * x2 + (b1 * x1 + b0 * x)) - a1 * y1 - a2 * y2) / a0;
        out[i] = y;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
    }
    f->x2 = x2;
    f->x1 = x1;
    f->y2 = y2;
    f->y1 = y1;
    return 0;
}

long PolyfilterDestroy(POLYFILTER* f)
{
    return f ? 0 : -1;
}
