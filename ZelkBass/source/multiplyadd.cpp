/*
 * One multiply-add loop is compiled twice: once plainly and, on x86-64 GCC-compatible builds, once
 * with AVX2 enabled. kMultiplyAdd is set once at static initialization from the processor check.
 */
#include "ZelkBass/source/multiplyadd.h"

#include "dsp/cpufeatures.h"

namespace {

// acc and x never overlap: acc is the caller's own sum buffer.
inline void Loop(float* __restrict acc, const float* __restrict x, float gain, int64_t n)
{
    for (int64_t i = 0; i < n; ++i)
        acc[i] = gain * x[i] + acc[i];
}

#if defined(__x86_64__) && defined(__GNUC__)
// The target attribute lets the compiler use AVX2 only inside this function. Pick calls it only
// when CpuHasAvx2 reports support.
__attribute__((target("avx2"))) void MultiplyAddAvx2(float* acc, const float* x, float gain, int64_t n)
{
    Loop(acc, x, gain, n);
}

MultiplyAddKernel Pick()
{
    return CpuHasAvx2() ? MultiplyAddAvx2 : MultiplyAddBaseline;
}
#endif

} // namespace

void MultiplyAddBaseline(float* acc, const float* x, float gain, int64_t n)
{
    Loop(acc, x, gain, n);
}

#if defined(__x86_64__) && defined(__GNUC__)
const MultiplyAddKernel kMultiplyAddAvx2 = MultiplyAddAvx2;
const MultiplyAddKernel kMultiplyAdd = Pick();
#else
const MultiplyAddKernel kMultiplyAddAvx2 = nullptr;
const MultiplyAddKernel kMultiplyAdd = MultiplyAddBaseline;
#endif
