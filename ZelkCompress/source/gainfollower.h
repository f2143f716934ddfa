#pragma once
// The shared gain factor and the steps that move it, one frame at a time.
// Header-only so the lane path can inline the same steps.

#include <cstdint>
#include <cstring>

namespace compresscore {

inline uint32_t BitsOf(float x)
{
    uint32_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

struct GainFollower {
    float current;
    float attackStep;
    float decayStep;
    float target;
    double attackSamples;
    double decaySamples;
    double attackInverse;
    double decayInverse;

    // Attack towards the target, then the linear release (which may overshoot
    // 1 by one step and stays there until the next attack).
    //
    // The two step quotients are rounded to float, so multiplying by the
    // inverse almost always gives the same floats as dividing; the gain
    // carries on with the products while the quotients, off that path,
    // confirm them. When either differs the step is taken again by division.
    inline void Step(float t)
    {
        if (current > t) {
            target = t;
            const float ratio = t / current;
            const double fall = 1.0 - static_cast<double>(ratio);
            attackStep = static_cast<float>(fall * attackInverse);
            float lowered = current - attackStep;
            const double rise = 1.0 - static_cast<double>(lowered);
            decayStep = static_cast<float>(rise * decayInverse);
            const float attackExact = static_cast<float>(fall / attackSamples);
            const float decayExact = static_cast<float>(rise / decaySamples);
            if (__builtin_expect(((BitsOf(attackStep) ^ BitsOf(attackExact)) |
                                  (BitsOf(decayStep) ^ BitsOf(decayExact))) != 0,
                                 0)) {
                // A real branch, so the gain never waits for the quotients.
                asm volatile("");
                attackStep = attackExact;
                lowered = current - attackStep;
                decayStep = static_cast<float>((1.0 - static_cast<double>(lowered)) / decaySamples);
            }
            current = lowered;
        }
        if (current < 1.0f)
            current = current + decayStep;
    }

    // Frames from..to-1 of a span: applied[i] is the factor frame i enters
    // the ring with.
    inline void Follow(const float* targets, long from, long to, float* applied)
    {
        for (long i = from; i < to; ++i) {
            applied[i] = current;
            Step(targets[i]);
        }
    }
};

} // namespace compresscore
