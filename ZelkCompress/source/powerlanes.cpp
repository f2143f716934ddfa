#include "ZelkCompress/source/powerlanes.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <immintrin.h>

#include "ZelkCompress/source/powerlanes4.h"
#include "dsp/cpufeatures.h"

namespace {

void PowerRunScalar(const float* x, float y, long n, float* out)
{
    for (long k = 0; k < n; ++k)
        out[k] = powf(x[k], y);
}

} // namespace

__attribute__((target("avx2,fma"))) void PowerRunLanes(const float* x, float y, long n, float* out)
{
    if (!powerlanes::PowerExponentCovered(y)) {
        PowerRunScalar(x, y, n, out);
        return;
    }
    const __m256d wide = _mm256_set1_pd(static_cast<double>(y));
    long k = 0;
    for (; k + 4 <= n; k += 4) {
        const powerlanes::Power4 p = powerlanes::PowerOf4(_mm_loadu_ps(x + k), wide);
        _mm_storeu_ps(out + k, p.value);
        if (__builtin_expect(p.uncovered != 0, 0))
            for (int lane = 0; lane < 4; ++lane)
                if (p.uncovered & (1 << lane))
                    out[k + lane] = powf(x[k + lane], y);
    }
    if (k < n) {
        float rest[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        std::memcpy(rest, x + k, static_cast<size_t>(n - k) * sizeof(float));
        const powerlanes::Power4 p = powerlanes::PowerOf4(_mm_loadu_ps(rest), wide);
        float value[4];
        _mm_storeu_ps(value, p.value);
        for (long lane = 0; lane < n - k; ++lane)
            out[k + lane] = p.uncovered & (1 << lane) ? powf(rest[lane], y) : value[lane];
    }
}

__attribute__((target("avx2,fma"))) float PowerOneLane(float x, float y)
{
    return powerlanes::PowerOf1(x, y);
}

namespace {

// (x, y) bit patterns where evaluating the fused steps unfused changes the
// float result, found by search (about one in 5e9 arguments; single steps
// unfused matter far more rarely still).
constexpr uint32_t kFusingMatters[][2] = {
    {0x46d22f9au, 0x3f051eb8u},
    {0x401acc36u, 0x3f72669fu},
    {0x3fce47c6u, 0x3f38b952u},
    {0x40ee1d14u, 0x3f7a4350u},
    {0x43411c07u, 0x402c250fu},
    {0x45c030a5u, 0x3f6e89c2u},
    {0x41c2f9f3u, 0x3f7f75c2u},
    // The first step of log2 alone unfused, then the step adding log2 c alone.
    {0x45a7f523u, 0x3f33e8d4u},
    {0x411870ebu, 0x3f6c2d46u},
    {0x43479839u, 0x3f78affeu},
    {0x450261f5u, 0x3f7d608eu},
    {0x44e20804u, 0x3faa580eu},
    {0x453595e1u, 0x40307d91u},
};

bool SameBits(float a, float b)
{
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// Compares a run of arguments at one exponent, in lanes, in one lane and by
// reference.
bool RunAgrees(PowerReference reference, const float* x, float y, long n)
{
    float lanes[64];
    for (long at = 0; at < n; at += 64) {
        const long m = n - at < 64 ? n - at : 64;
        PowerRunLanes(x + at, y, m, lanes);
        for (long k = 0; k < m; ++k) {
            const float expected = reference(x[at + k], y);
            if (!SameBits(lanes[k], expected) || !SameBits(PowerOneLane(x[at + k], y), expected))
                return false;
        }
    }
    return true;
}

} // namespace

bool PowerLanesCpu()
{
    return CpuHasAvx2AndFma();
}

bool PowerLanesAgree(PowerReference reference)
{
    if (!PowerLanesCpu())
        return false;
    for (const auto& pair : kFusingMatters) {
        const float x = std::bit_cast<float>(pair[0]);
        if (!RunAgrees(reference, &x, std::bit_cast<float>(pair[1]), 1))
            return false;
    }
    // A spread over every binade of x (each table slot and many fractions),
    // at exponents of the compressor's range and outside it, both signs.
    constexpr float kExponents[] = {0.1f, 0.2f, 1.0f / 3.0f, 0.5f, 0.9f, 1.0f, 0.3713f, 2.5f, -0.75f, 7.0f};
    float x[256];
    for (float y : kExponents) {
        for (uint32_t block = 0; block < 254 * 4; block += 256) {
            for (uint32_t k = 0; k < 256; ++k) {
                // Exponent field 1..254 and a fraction stepping through the table slots.
                const uint32_t step = block + k;
                const uint32_t field = 1 + step % 254;
                const uint32_t fraction = (step * 0x9e3779b9u) >> 9;
                x[k] = std::bit_cast<float>(field << 23 | fraction);
            }
            if (!RunAgrees(reference, x, y, 256))
                return false;
        }
    }
    return true;
}

bool PowerLanesUsable()
{
    static const bool usable = PowerLanesAgree(powf);
    return usable;
}

namespace {
// Decides at load, not on the audio thread.
[[maybe_unused]] const bool kDecidedAtLoad = PowerLanesUsable();
} // namespace
