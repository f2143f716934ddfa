#pragma once
// acc[i] = gain * x[i] + acc[i]: the inner loop of the tap sums. Each lane
// does the same single-precision multiply and add as scalar code, so every
// variant gives the same bits; the widest one the processor has is used.

#include <cstdint>

using MultiplyAddKernel = void (*)(float* acc, const float* x, float gain, int64_t n);

// Plain x86-64 (SSE2) build of the loop.
void MultiplyAddBaseline(float* acc, const float* x, float gain, int64_t n);
// AVX2 build, or nullptr where the compiler cannot make one.
extern const MultiplyAddKernel kMultiplyAddAvx2;
// AVX2 where the processor has it, else the baseline; fixed at load time.
extern const MultiplyAddKernel kMultiplyAdd;
