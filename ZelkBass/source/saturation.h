#pragma once
// Saturation curves of the bass engine. The engine uses Sat_Tape; the others
// are kept alongside it. Each works in the stated mix of single and double
// precision so its results are reproducible to the bit.

#include <cmath>

// Linear inside +-t, reciprocal shoulder outside it; x unchanged when t is 1.
float Sat_Tape(float x, float t);
// Sat_Tape's shoulders for any t (t >= 1 counts as 0.99), without the shortcut.
float Sat_Reziprok(float x, float t);
// Sine shoulders above t, flat beyond +-1.
float Sat_Sinus(float x, float t);
// Sine shoulder on the positive side, reciprocal shoulder on the negative side.
float Sat_Tube(float x, float t);
float Sat_Exp(float x);
float Sat_ExpSin(float x);
float Sat_Extrem(float x);

// The reciprocal shoulder of the tape-style curves for one threshold. Its
// constants cost three divisions, so loops over a block make it once.
struct ReciprocalShoulder {
    float threshold;
    double t, h, k;

    explicit ReciprocalShoulder(float limit) : threshold(limit)
    {
        const float hf = 1.0f - limit;
        const float qf = hf / 100.0f;
        h = hf;
        t = limit;
        const double q = qf;
        k = static_cast<float>(q / (h - (0.5 / (q + 0.5)) * h));
    }
    float Above(float x) const
    {
        return static_cast<float>((h - (0.5 / (static_cast<double>(x) + 0.5 - t)) * h) * k + t);
    }
    float Below(float x) const
    {
        return -static_cast<float>((h - (0.5 / (0.5 - static_cast<double>(x) - t)) * h) * k + t);
    }
    // Sat_Tape for a threshold between 0 and 1 (the engine's 0.1 up to just
    // below 1), without branching on the sample's side: 0.5 - x - t equals
    // -x + 0.5 - t, so the lower shoulder is the upper one at |x|, negated.
    float operator()(float x) const
    {
        const float shoulder = std::copysign(Above(std::fabs(x)), x);
        return std::fabs(x) > threshold ? shoulder : x;
    }
};
