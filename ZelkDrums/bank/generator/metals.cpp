// Hi-hats and cymbals.
#include <cmath>

#include "ZelkDrums/bank/generator/recipes.h"

namespace drumgen {
namespace {

// Six detuned square waves: the inharmonic clang of two plates.
class Clang {
public:
    Clang(double scale, Rng& rng)
    {
        static constexpr double kFreq[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
        for (int i = 0; i < 6; ++i) {
            inc_[i] = kFreq[i] * scale / kRate;
            phase_[i] = rng.Uniform();
        }
    }
    double operator()()
    {
        double s = 0.0;
        for (int i = 0; i < 6; ++i) {
            phase_[i] += inc_[i];
            if (phase_[i] >= 1.0)
                phase_[i] -= 1.0;
            s += phase_[i] < 0.5 ? 1.0 : -1.0;
        }
        return s / 6.0;
    }

private:
    double inc_[6], phase_[6];
};

// Random inharmonic partials between lo and hi; higher ones die sooner.
void AddShimmer(Signal& x, Rng& rng, int count, double lo, double hi, double tau, double level)
{
    Partials p;
    for (int i = 0; i < count; ++i) {
        const double f = lo * std::pow(hi / lo, rng.Uniform());
        const double t = tau * rng.Range(0.5, 1.2) * std::pow(f / 1000.0, -0.35);
        p.Add(f, level * rng.Range(0.3, 1.0) / std::sqrt(static_cast<double>(count)), t, rng.Range(0, 6.28));
    }
    p.Render(x);
}

// Noise wash through a low-pass that closes from bright to dark as the plate settles.
void AddWash(Signal& x, Rng& rng, double level, double tau, double hp, double bright, double dark,
             double darkTau)
{
    Biquad high = Biquad::Highpass(hp, 0.7), low = Biquad::Lowpass(bright, 0.7);
    Decay env(tau), burst(0.02), closing(darkTau);
    for (size_t i = 0; i < x.size(); ++i) {
        const double c = closing();
        if (i % 64 == 0)
            low.Retune(dark + (bright - dark) * c, 0.7, 0);
        x[i] += level * env() * (1.0 + 1.5 * burst()) * low(high(rng.Noise()));
    }
}

} // namespace

Signal HiHat(const Hit& h)
{
    // Hats 40 closed, 41 pedal, 42 open, 43 half-open, 44 full; variations Std.,
    // Brush, Brush 2, QV (bright, tight), Monday (dark, trashy).
    static constexpr double kSeconds[5] = {0.30, 0.20, 3.2, 0.9, 1.6};
    static constexpr double kLength[5] = {1.0, 1.3, 1.5, 0.8, 1.2};
    static constexpr double kPitch[5] = {1.0, 1.0, 1.05, 1.25, 0.85};
    Rng& rng = *h.rng;
    const int hat = h.instrument, v = h.variation;
    const double seconds = kSeconds[hat] * kLength[v];
    Signal x(Samples(seconds, h), 0.0);
    const double tau = seconds / (hat == 2 ? 5.0 : 6.0);
    Clang clang(kPitch[v] * (1.0 + 0.005 * h.jitter), rng);
    Biquad band = Biquad::Bandpass(v == 4 ? 7000.0 : 9500.0, 0.8);
    Biquad high = Biquad::Highpass(v == 3 ? 7500.0 : 6500.0, 0.7);
    Biquad noiseHp = Biquad::Highpass(6000.0, 0.7);
    const bool brush = v == 1 || v == 2;
    const double metal = brush ? (v == 1 ? 0.2 : 0.35) : 1.0;
    const double noise = brush ? 0.0 : (v == 3 ? 0.35 : 0.5);
    Decay env(tau * (1.0 + 0.03 * h.jitter)), stroke(0.004);
    for (double& s : x) {
        const double e = env() + 0.6 * stroke();
        s = e * (metal * high(band(clang())) * 2.0 + noise * noiseHp(rng.Noise()));
    }
    if (brush)
        AddSwish(x, rng, 0.8, v == 1 ? 7000.0 : 5500.0, 0.7, v == 1 ? 0.02 : 0.035, tau * 1.2);
    if (hat == 1)
        AddClick(x, rng, 0.5, 0.008, 2800.0, 1.2); // the plates closing by foot
    if (v == 4) {
        for (double& s : x)
            s = Saturate(s * 2.0, 1.5);
        Apply(x, Biquad::Lowpass(11000.0, 0.7));
    }
    Apply(x, Biquad::Highpass(2000.0, 0.7));
    Finish(x, 0.25);
    return x;
}

Signal Crash(const Hit& h)
{
    // Variation 0 has one layer; 1 to 3 a soft (slot 0) and a hard (slot 1) layer.
    static constexpr double kSeconds[4] = {4.5, 4.0, 4.0, 5.0};
    static constexpr double kBright[4] = {13000, 11000, 15000, 16000};
    static constexpr double kPitch[4] = {1.0, 0.9, 1.15, 1.05};
    Rng& rng = *h.rng;
    const int v = h.variation;
    const bool soft = v > 0 && h.slot == 0;
    const double pitch = kPitch[v] * (h.instrument == 1 ? 1.12 : 1.0);
    const double seconds = kSeconds[v] * (soft ? 0.85 : 1.0) * (h.instrument == 1 ? 0.9 : 1.0);
    Signal x(Samples(seconds, h), 0.0);
    const double tau = seconds / 5.0;
    const double bright = soft ? kBright[v] * 0.45 : kBright[v];
    AddShimmer(x, rng, 40, 350.0 * pitch, (soft ? 6000.0 : 11000.0) * pitch, tau * 1.3, soft ? 0.5 : 0.7);
    AddWash(x, rng, soft ? 0.6 : 1.0, tau, 700.0, bright, bright * 0.4, 0.5);
    if (v == 3 && !soft)
        AddShimmer(x, rng, 12, 4000.0, 9000.0, 0.3, 0.5); // cutting top
    Apply(x, Biquad::Highpass(250.0, 0.7));
    Finish(x, 0.25);
    return x;
}

Signal Ride(const Hit& h)
{
    // Variations: Std., dark and dry, bright shimmer, big wash, short, trashy.
    static constexpr double kSeconds[6] = {4.5, 3.0, 5.0, 6.5, 2.5, 4.0};
    static constexpr double kWash[6] = {0.25, 0.12, 0.3, 0.6, 0.15, 0.45};
    static constexpr double kPing[6] = {1.0, 0.8, 1.0, 0.7, 1.1, 0.8};
    static constexpr double kTop[6] = {9000, 6000, 12000, 9000, 9000, 7000};
    Rng& rng = *h.rng;
    const int v = h.variation;
    const double pitch = h.instrument == 1 ? 0.93 : 1.0;
    const double seconds = kSeconds[v] * (h.instrument == 1 ? 0.9 : 1.0);
    Signal x(Samples(seconds, h), 0.0);
    const double tau = seconds / 5.0;
    AddShimmer(x, rng, 14, 2000.0 * pitch, 7000.0 * pitch, 0.35, kPing[v]); // the stick's ping
    AddShimmer(x, rng, 24, 300.0 * pitch, kTop[v] * pitch, tau * 1.4, 0.6);
    Partials bell;
    bell.Add(610.0 * pitch, 0.08, tau, 0.0);
    bell.Add(1270.0 * pitch, 0.05, tau * 0.8, 1.0);
    bell.Render(x);
    AddWash(x, rng, kWash[v], tau, 1200.0, kTop[v], kTop[v] * 0.6, 1.0);
    AddClick(x, rng, 0.4, 0.0015, 6000.0, 1.0);
    if (v == 5)
        for (double& s : x)
            s = Saturate(s * 1.5, 2.0);
    Apply(x, Biquad::Highpass(250.0, 0.7));
    Finish(x, 0.25);
    return x;
}

Signal RideBell(const Hit& h)
{
    static constexpr double kPitch[6] = {780, 700, 820, 900, 640, 740};
    static constexpr double kSeconds[6] = {0, 3.0, 3.5, 4.0, 2.5, 5.5};
    static constexpr double kRatio[6] = {1.0, 2.06, 2.97, 4.12, 5.3, 6.77};
    static constexpr double kAmp[6] = {1.0, 0.6, 0.5, 0.35, 0.25, 0.15};
    static constexpr double kTau[6] = {2.0, 1.4, 1.1, 0.8, 0.6, 0.45};
    Rng& rng = *h.rng;
    const int v = h.variation;
    // Variation 0 is one long bell of exactly 204,805 samples.
    Signal x(v == 0 ? 204805 : Samples(kSeconds[v], h), 0.0);
    const double seconds = static_cast<double>(x.size()) / kRate;
    const double f0 = kPitch[v] * (1.0 + 0.003 * h.jitter);
    Partials bell;
    for (int i = 0; i < 6; ++i)
        bell.Add(f0 * kRatio[i], kAmp[i], kTau[i] * seconds / 4.0, rng.Range(0, 6.28));
    bell.Render(x);
    AddShimmer(x, rng, 16, 1500.0, 9000.0, 0.4, 0.35);
    AddClick(x, rng, 0.5, 0.0015, 5000.0, 1.0);
    Apply(x, Biquad::Highpass(300.0, 0.7));
    Finish(x, 0.25);
    return x;
}

Signal China(const Hit& h)
{
    Rng& rng = *h.rng;
    Signal x(193531, 0.0);
    const double tau = 0.9;
    AddShimmer(x, rng, 40, 250.0, 6000.0, tau, 0.9);
    AddWash(x, rng, 0.8, tau, 900.0, 8000.0, 3500.0, 0.6);
    // Trashy: a bent, overdriven plate with a honky middle.
    for (double& s : x)
        s = Saturate(s * 2.5, 2.5);
    Biquad honk = Biquad::Bandpass(2400.0, 1.2);
    for (double& s : x)
        s += 0.8 * honk(s);
    Apply(x, Biquad::Highpass(300.0, 0.7));
    Finish(x, 0.25);
    return x;
}

Signal Splash(const Hit& h)
{
    Rng& rng = *h.rng;
    Signal x(h.instrument == 0 ? 55100 : 57300, 0.0);
    const double tau = h.instrument == 0 ? 0.26 : 0.3;
    const double pitch = h.instrument == 0 ? 1.0 : 1.1;
    AddShimmer(x, rng, 30, 600.0 * pitch, 14000.0, tau * 1.5, 0.7);
    AddWash(x, rng, 1.0, tau, 1500.0, 15000.0, 8000.0, 0.3);
    Apply(x, Biquad::Highpass(400.0, 0.7));
    Finish(x, 0.25);
    return x;
}

} // namespace drumgen
