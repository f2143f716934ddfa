/*
 * Shared building blocks of the drum recipes: decaying sine partials, a small comb-and-allpass
 * room, a bit crusher, noise clicks and brush swishes that each add into a Signal in place. Render
 * then takes each finished take through LimitCrest, levels the whole set together with Normalise,
 * and converts it with ToPcm, in that order.
 */
#include "ZelkDrums/bank/generator/synth.h"

#include <algorithm>

namespace drumgen {

void Partials::Add(double freq, double amp, double tau, double phase)
{
    // Partials at zero, negative or near-Nyquist frequencies are dropped silently rather than
    // aliased.
    if (freq <= 0.0 || freq >= 0.45 * kRate)
        return;
    const double r = std::exp(-1.0 / (tau * kRate)), w = 2.0 * kPi * freq / kRate;
    // Each partial is one complex value turned by r·e^{iw} per sample, so its real part runs
    // amp·r^n·sin(phase − n·w), falling to 1/e after tau seconds.
    partials_.push_back({amp * std::sin(phase), amp * std::cos(phase), r * std::cos(w), r * std::sin(w)});
}

void Partials::Render(Signal& x, double gain) const
{
    // Partial-major: every partial's recursion stays in registers.
    for (Partial p : partials_) {
        // The stored start values are copied, so Render leaves the partials unchanged and can be
        // called again.
        double re = p.re, im = p.im;
        for (double& s : x) {
            s += gain * re;
            const double nre = re * p.wr - im * p.wi;
            im = re * p.wi + im * p.wr;
            re = nre;
        }
    }
}

Room::Room(double size, double damping, double feedback) : damping_(damping), feedback_(feedback)
{
    // Delay lengths scale with size, and none is shorter than 8 samples.
    static constexpr int kComb[4] = {1116, 1188, 1277, 1356};
    static constexpr int kAllpass[2] = {556, 441};
    for (int i = 0; i < 4; ++i)
        combs_[i].line.assign(std::max(8, static_cast<int>(kComb[i] * size)), 0.0);
    for (int i = 0; i < 2; ++i)
        allpasses_[i].line.assign(std::max(8, static_cast<int>(kAllpass[i] * size)), 0.0);
}

double Room::operator()(double x)
{
    double y = 0.0;
    for (Comb& c : combs_) {
        const double out = c.line[c.pos];
        // A one-pole lowpass inside each comb's feedback: the closer damping is to 1, the faster
        // the highs die in the tail.
        c.store = out * (1.0 - damping_) + c.store * damping_;
        c.line[c.pos] = x + c.store * feedback_;
        if (++c.pos == c.line.size())
            c.pos = 0;
        y += out;
    }
    for (Allpass& a : allpasses_) {
        const double buf = a.line[a.pos];
        // Allpass diffusers with a fixed gain of 0.5 smear the summed comb echoes.
        const double out = buf - y;
        a.line[a.pos] = y + buf * 0.5;
        if (++a.pos == a.line.size())
            a.pos = 0;
        y = out;
    }
    // Scales down the sum of the four combs.
    return 0.25 * y;
}

void AddRoom(Signal& x, double size, double level, double damping, double feedback, double excite)
{
    Room room(size, damping, feedback);
    const size_t full = static_cast<size_t>(excite * kRate);
    for (size_t i = 0; i < x.size(); ++i) {
        double in = x[i];
        if (full > 0 && i >= full) // the stroke fades out of the room's input over as long again
            in *= i >= 2 * full ? 0.0 : 0.5 + 0.5 * std::cos(kPi * static_cast<double>(i - full) / full);
        x[i] += level * room(in);
    }
}

void Crush(Signal& x, int hold, int bits)
{
    // With 8 bits there are 128 steps per unit; each quantised value is held for `hold` samples.
    const double steps = std::ldexp(1.0, bits - 1);
    double held = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        if (i % static_cast<size_t>(hold) == 0)
            held = std::round(x[i] * steps) / steps;
        x[i] = held;
    }
}

void Finish(Signal& x, double fadeFraction)
{
    const size_t n = x.size();
    // The fade is fadeFraction of the length but never under 64 samples: 1000 samples at 0.3 fade
    // over the last 300.
    const size_t fade = std::max<size_t>(64, static_cast<size_t>(static_cast<double>(n) * fadeFraction));
    for (size_t i = 0; i < fade && i < n; ++i) {
        // Raised cosine: exactly 0 on the last sample, 1 where the fade begins.
        x[n - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(fade));
    }
}

void Normalise(std::vector<Signal>& set, const std::vector<double>& levels, size_t window, double ceiling)
{
    std::vector<double> rms(set.size());
    // The smallest target over all takes wins, so the take whose peak sits furthest above its RMS
    // lands exactly on the ceiling.
    double target = 1e9;
    for (size_t i = 0; i < set.size(); ++i) {
        const size_t n = std::min(window, set[i].size());
        double sum = 0.0, peak = 0.0;
        for (size_t j = 0; j < n; ++j)
            sum += set[i][j] * set[i][j];
        for (double s : set[i])
            peak = std::max(peak, std::fabs(s));
        rms[i] = std::sqrt(sum / static_cast<double>(std::max<size_t>(n, 1)));
        if (peak > 0.0)
            target = std::min(target, ceiling * rms[i] / (peak * levels[i]));
    }
    for (size_t i = 0; i < set.size(); ++i)
        if (rms[i] > 0.0)
            for (double& s : set[i])
                s *= target * levels[i] / rms[i];
}

void LimitCrest(Signal& x, size_t window, double crest)
{
    const size_t n = std::min(window, x.size());
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i)
        sum += x[i] * x[i];
    const double ceiling =
        std::sqrt(sum / static_cast<double>(std::max<size_t>(n, 1))) * std::pow(10.0, crest / 20.0);
    // Above a knee 4 dB under the ceiling, tanh bends peaks smoothly towards the ceiling without
    // reaching it.
    const double knee = ceiling * std::pow(10.0, -4.0 / 20.0), room = ceiling - knee;
    for (double& s : x) {
        const double a = std::fabs(s);
        if (a > knee)
            s = std::copysign(knee + room * std::tanh((a - knee) / room), s);
    }
}

std::vector<int16_t> ToPcm(const Signal& x)
{
    std::vector<int16_t> pcm(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::clamp(std::lround(x[i] * 32767.0), -32766l, 32766l));
    return pcm;
}

// Short noise burst shaped by a band: the stick or beater contact.
void AddClick(Signal& x, Rng& rng, double level, double tau, double freq, double q)
{
    Biquad band = Biquad::Bandpass(freq, q);
    Decay env(tau);
    // The click is only written for ten time constants of its decay.
    const size_t n = std::min<size_t>(x.size(), static_cast<size_t>(tau * 10 * kRate) + 1);
    for (size_t i = 0; i < n; ++i)
        x[i] += level * env() * band(rng.Noise()) * 2.0;
}

// Bristles dragged across a head: band noise that speaks at once, with a
// grainy movement, falling fast at first and then slowly as the brush drags on.
void AddSwish(Signal& x, Rng& rng, double level, double freq, double q, double tau)
{
    Biquad band = Biquad::Bandpass(freq, q), band2 = Biquad::Bandpass(freq * 1.3, q);
    Biquad grainLp = Biquad::Lowpass(60.0, 0.7);
    Decay fall(tau), first(0.012), onset(0.0008);
    for (double& s : x) {
        // Noise lowpassed at 60 Hz slowly modulates the level, between 0.8 and upwards.
        const double grain = 0.8 + 1.5 * std::fabs(grainLp(rng.Noise()));
        const double env = (1.0 - onset()) * (0.6 * first() + 0.4 * fall());
        s += level * env * grain * (band(rng.Noise()) + 0.5 * band2(rng.Noise()));
    }
}

} // namespace drumgen
