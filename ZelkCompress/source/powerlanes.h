#pragma once
// powf over a run of arguments sharing one exponent.
//
// The lane version repeats, four arguments at a time, the operations the C
// library's powf performs on processors with AVX2 and FMA (the same table
// look-ups, the same fused and unfused steps, the same roundings), so it gives
// the library's bits. Arguments it does not cover (x not a positive normal
// float, y zero or not finite, results near overflow or underflow) take the
// library call.

using PowerReference = float (*)(float, float);

// out[k] = powf(x[k], y) for k < n on lanes. Only where PowerLanesUsable().
void PowerRunLanes(const float* x, float y, long n, float* out);

// powf(x, y) by the lanes' steps in scalar registers, as the moving-sum
// detector uses them inline. Only where PowerLanesUsable().
float PowerOneLane(float x, float y);

// True when the lanes agree with `reference` on a fixed set of arguments:
// ones where fusing a step or not changes the result, and a spread over the
// whole domain at several exponents. False on a processor without AVX2 and FMA.
bool PowerLanesAgree(PowerReference reference);

// The processor has AVX2 and FMA (and the system saves their registers).
bool PowerLanesCpu();

// The processor has AVX2 and FMA and the lanes agree with powf. Decided once,
// when the module loads.
bool PowerLanesUsable();
