// Small synthesis toolbox for the drum-bank generator. Everything works in
// double precision at the bank's rate and is fully deterministic.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace drumgen {

inline constexpr double kRate = 44100.0;
inline constexpr double kPi = 3.14159265358979323846;

using Signal = std::vector<double>;

// splitmix64: tiny, fast and reproducible on every platform.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Noise() { return 2.0 * Uniform() - 1.0; } // white, -1 to 1
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

private:
    uint64_t state_;
};

// Second-order section, direct form I, cookbook designs.
class Biquad {
public:
    static Biquad Lowpass(double f, double q) { return Design(f, q, 0); }
    static Biquad Highpass(double f, double q) { return Design(f, q, 1); }
    static Biquad Bandpass(double f, double q) { return Design(f, q, 2); }
    static Biquad Pass() { return Biquad(); }

    double operator()(double x)
    {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }
    void Retune(double f, double q, int type)
    {
        const Biquad d = Design(f, q, type);
        b0_ = d.b0_;
        b1_ = d.b1_;
        b2_ = d.b2_;
        a1_ = d.a1_;
        a2_ = d.a2_;
    }

private:
    static Biquad Design(double f, double q, int type)
    {
        f = std::fmin(f, 0.45 * kRate);
        const double w = 2.0 * kPi * f / kRate, cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        Biquad b;
        if (type == 0) {
            b.b0_ = (1.0 - cw) / 2.0;
            b.b1_ = 1.0 - cw;
            b.b2_ = b.b0_;
        } else if (type == 1) {
            b.b0_ = (1.0 + cw) / 2.0;
            b.b1_ = -(1.0 + cw);
            b.b2_ = b.b0_;
        } else {
            b.b0_ = alpha;
            b.b1_ = 0.0;
            b.b2_ = -alpha;
        }
        b.b0_ /= a0;
        b.b1_ /= a0;
        b.b2_ /= a0;
        b.a1_ = -2.0 * cw / a0;
        b.a2_ = (1.0 - alpha) / a0;
        return b;
    }
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Exponential decay to 1/e after tau seconds, evaluated by a running product.
class Decay {
public:
    explicit Decay(double tau, double start = 1.0) : level_(start), factor_(std::exp(-1.0 / (tau * kRate))) {}
    double operator()()
    {
        const double l = level_;
        level_ *= factor_;
        return l;
    }

private:
    double level_, factor_;
};

// Damped sinusoid bank: each partial is a rotating phasor whose radius sets
// its decay, so a partial costs one complex multiply per sample.
class Partials {
public:
    void Add(double freq, double amp, double tau, double phase = 0.0);
    // Adds the partials into x[0 .. n-1].
    void Render(Signal& x, double gain = 1.0) const;

private:
    struct Partial {
        double re, im, wr, wi;
    };
    std::vector<Partial> partials_;
};

// Simple stereo-less room: four damped combs into two allpasses.
class Room {
public:
    Room(double size, double damping, double feedback);
    double operator()(double x);

private:
    struct Comb {
        std::vector<double> line;
        size_t pos = 0;
        double store = 0;
    };
    struct Allpass {
        std::vector<double> line;
        size_t pos = 0;
    };
    Comb combs_[4];
    Allpass allpasses_[2];
    double damping_, feedback_;
};

// Adds a room tail (wet only, mixed at the given level) to x; the signal keeps
// its length. With `excite` above 0 only the first `excite` seconds of the hit
// feed the room, so a long ringing tone does not build up in it.
void AddRoom(Signal& x, double size, double level, double damping = 0.3, double feedback = 0.8,
             double excite = 0.0);

// Soft saturation, normalised so that drive does not change small-signal gain much.
inline double Saturate(double x, double drive)
{
    return drive <= 0.0 ? x : std::tanh(drive * x) / std::tanh(drive);
}

// Lo-fi treatment: sample-and-hold by a factor and quantisation to the given bits.
void Crush(Signal& x, int hold, int bits);

// Filters a whole signal in place.
template <class Filter> void Apply(Signal& x, Filter f)
{
    for (double& s : x)
        s = f(s);
}

// Fades the last part of a recording to exact silence.
void Finish(Signal& x, double fadeFraction);

// Scales the recordings of one set so that their levels (RMS over the first
// `window` samples) follow the given relative levels exactly, as loud as the
// loudest peak allows below `ceiling`.
void Normalise(std::vector<Signal>& set, const std::vector<double>& levels, size_t window, double ceiling);

// Rounds off the peaks that stand more than `crest` dB above the RMS of the
// first `window` samples, with a soft knee from 4 dB below that ceiling.
void LimitCrest(Signal& x, size_t window, double crest);

// Adds a short band-limited noise burst at the start: a stick or beater contact.
void AddClick(Signal& x, Rng& rng, double level, double tau, double freq, double q);

// Adds bristles dragged across a head or plate: band noise that speaks at
// once, with a grainy movement and a fall that slows after the first touch.
void AddSwish(Signal& x, Rng& rng, double level, double freq, double q, double tau);

// Converts to 16-bit with rounding; the result never hits either rail.
std::vector<int16_t> ToPcm(const Signal& x);

} // namespace drumgen
