#pragma once

// Decaying filter states reach subnormal numbers, which the processor handles
// many times slower than normal ones, so silence after loud input would cost
// more than the input itself. Each process call therefore runs with
// flush-to-zero and denormals-are-zero set and hands the host back the control
// word it came with, on every way out of the scope.

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace Zelk {

// MXCSR bits.
inline constexpr unsigned kFlushToZero = 0x8000;
inline constexpr unsigned kDenormalsAreZero = 0x0040;

class DenormalGuard {
public:
#if defined(__SSE__)
    DenormalGuard() : saved(_mm_getcsr())
    {
        _mm_setcsr(saved | kFlushToZero | kDenormalsAreZero);
    }
    ~DenormalGuard()
    {
        _mm_setcsr(saved);
    }
#else
    DenormalGuard() = default;
#endif

    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

private:
#if defined(__SSE__)
    unsigned saved;
#endif
};

} // namespace Zelk
