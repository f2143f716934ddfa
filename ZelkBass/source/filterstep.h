#pragma once
// A POLYFILTER run one sample at a time with its coefficients and history in
// locals, so one loop can carry several filters and the work between them.
// The arithmetic is PolyfilterProcess's, operation for operation.

#include "dsp/polyfilter.h"

class FilterStep {
public:
    explicit FilterStep(const POLYFILTER& f)
        : a2(f.a2), a1(f.a1), a0(f.a0), b2(f.b2), b1(f.b1), b0(f.b0), x2(f.x2), x1(f.x1), y2(f.y2), y1(f.y1)
    {
    }

    float operator()(float x)
    {
        const float y = ((b2 * x2 + (b1 * x1 + b0 * x)) - a1 * y1 - a2 * y2) / a0;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    // Hands the history back once the block is done.
    void Store(POLYFILTER& f) const
    {
        f.x2 = x2;
        f.x1 = x1;
        f.y2 = y2;
        f.y1 = y1;
    }

private:
    const float a2, a1, a0, b2, b1, b0;
    float x2, x1, y2, y1;
};
