#pragma once
// Zero-filled sample storage for the modules. Allocation failures and absurd
// sizes come back as a null pointer instead of an exception, so the modules
// can report them as a status.

#include <cstdint>
#include <new>

// Larger rings than this (4 GiB of samples) are refused outright.
inline constexpr int64_t kMaxStoredSamples = int64_t{1} << 30;

// Returns count zeroed samples (a valid, distinct pointer also for 0), or
// nullptr when count is negative, too large or the allocation fails.
inline float* AllocateSamples(int64_t count)
{
    if (count < 0 || count > kMaxStoredSamples)
        return nullptr;
    return new (std::nothrow) float[static_cast<size_t>(count)]();
}

inline void ReleaseSamples(float*& samples)
{
    delete[] samples;
    samples = nullptr;
}
