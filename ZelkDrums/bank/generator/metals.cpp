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

// The partials of one plate, drawn once per instrument from its own seed, so
// that every take and layer of a cymbal rings the same partials at the same
// relative levels: inharmonic partials between lo and hi, higher ones dying sooner.
struct Plate {
    struct Mode {
        double freq, amp, tau;
    };
    std::vector<Mode> modes;
};

Plate MakePlate(uint64_t seed, int count, double lo, double hi, double tau, double level)
{
    Rng rng(seed);
    Plate plate;
    for (int i = 0; i < count; ++i) {
        const double f = lo * std::pow(hi / lo, rng.Uniform());
        const double t = tau * rng.Range(0.5, 1.2) * std::pow(f / 1000.0, -0.35);
        plate.modes.push_back({f, level * rng.Range(0.3, 1.0) / std::sqrt(static_cast<double>(count)), t});
    }
    return plate;
}

// One stroke on a plate. The take brings its own phases and a small common
// detuning; a softer stroke (tilt above 0) excites the upper partials less.
// The stroke itself makes every partial flare and settle within tens of
// milliseconds, so the hit is the loudest moment.
void Ring(Signal& x, const Plate& plate, Rng& rng, double detune, double tilt, double flare)
{
    Partials p;
    for (const Plate::Mode& m : plate.modes) {
        const double amp = m.amp * std::pow(m.freq / 1000.0, -tilt), phase = rng.Range(0, 6.28);
        p.Add(m.freq * detune, amp, m.tau, phase);
        p.Add(m.freq * detune, amp * flare, 0.02, phase);
    }
    p.Render(x);
}

// Small detuning of one take: plates shift a little with how they are struck.
double Detune(const Hit& h)
{
    return 1.0 + 0.002 * (h.jitter != 0.0 ? h.jitter : h.rng->Noise());
}

// Noise wash through a low-pass that closes from bright to dark as the plate settles.
void AddWash(Signal& x, Rng& rng, double level, double tau, double hp, double bright, double dark,
             double darkTau)
{
    Biquad high = Biquad::Highpass(hp, 0.7), low = Biquad::Lowpass(bright, 0.7);
    Decay env(tau), burst(0.015), closing(darkTau);
    for (size_t i = 0; i < x.size(); ++i) {
        const double c = closing();
        if (i % 64 == 0)
            low.Retune(dark + (bright - dark) * c, 0.7, 0);
        x[i] += level * env() * (1.0 + 2.5 * burst()) * low(high(rng.Noise()));
    }
}

// Energy of a signal between 300 Hz and 3 kHz and in all, through a pair of
// fourth-order edges: where a hat's body lies.
void BodyEnergy(const Signal& x, double& band, double& all)
{
    Biquad hp1 = Biquad::Highpass(300.0, 0.54), hp2 = Biquad::Highpass(300.0, 1.31);
    Biquad lp1 = Biquad::Lowpass(3000.0, 0.54), lp2 = Biquad::Lowpass(3000.0, 1.31);
    band = all = 0.0;
    for (double s : x) {
        const double b = lp2(lp1(hp2(hp1(s))));
        band += b * b;
        all += s * s;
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
    // Share of the energy in the plates' body, 300 Hz to 3 kHz; the pedal hat
    // is mostly the chick of the plates meeting.
    static constexpr double kBodyShare[5] = {0.07, 0.2, 0.07, 0.07, 0.07};
    Rng& rng = *h.rng;
    const int hat = h.instrument, v = h.variation;
    const double seconds = kSeconds[hat] * kLength[v];
    const size_t n = Samples(seconds, h);
    Signal x(n, 0.0), body(n, 0.0);
    const double tau = seconds / (hat == 2 ? 5.0 : 6.0);
    Clang clang(kPitch[v] * (1.0 + 0.005 * h.jitter), rng);
    Biquad band = Biquad::Bandpass(v == 4 ? 7000.0 : 9500.0, 0.8);
    Biquad high = Biquad::Highpass(v == 3 ? 7500.0 : 6500.0, 0.7);
    Biquad noiseHp = Biquad::Highpass(6000.0, 0.7);
    Biquad bodyBand = Biquad::Bandpass(1400.0 * kPitch[v], 0.6);
    const bool brush = v == 1 || v == 2;
    const double metal = brush ? (v == 1 ? 0.2 : 0.35) : 1.0;
    const double noise = brush ? 0.0 : (v == 3 ? 0.35 : 0.5);
    Decay env(tau * (1.0 + 0.06 * h.jitter)), stroke(0.004), bodyEnv(hat == 1 ? 0.02 : tau * 0.5);
    for (size_t i = 0; i < n; ++i) {
        const double c = clang();
        const double e = env() + 0.6 * stroke();
        x[i] = e * (metal * high(band(c)) * 2.0 + noise * noiseHp(rng.Noise()));
        body[i] = bodyEnv() * bodyBand(c);
    }
    if (brush)
        AddSwish(x, rng, 0.8, v == 1 ? 7000.0 : 5500.0, 0.7, tau * 1.2);
    if (hat == 1)
        AddClick(body, rng, 1.0, 0.012, 1300.0, 0.8); // the plates closing by foot
    else
        AddClick(body, rng, 0.3, 0.003, 2000.0, 1.0);
    Apply(x, Biquad::Highpass(2000.0, 0.7));
    if (v == 4) { // dark and trashy
        for (double& s : x)
            s = Saturate(s, 1.5);
        Apply(x, Biquad::Lowpass(11000.0, 0.7));
    }
    // Mix the body in at the share it should have (the two parts barely overlap
    // in frequency, so their band energies add).
    double xBand, xAll, bBand, bAll;
    BodyEnergy(x, xBand, xAll);
    BodyEnergy(body, bBand, bAll);
    const double share = kBodyShare[hat];
    const double g2 = bBand > share * bAll ? (share * xAll - xBand) / (bBand - share * bAll) : 0.0;
    const double g = g2 > 0.0 ? std::sqrt(g2) : 0.0;
    for (size_t i = 0; i < n; ++i)
        x[i] += g * body[i];
    Apply(x, Biquad::Highpass(200.0, 0.7));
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
    const double detune = Detune(h), tilt = soft ? 0.6 : 0.0, flare = 2.5;
    Ring(x, MakePlate(h.instrumentSeed, 40, 350.0 * pitch, 11000.0 * pitch, tau * 1.3, 0.7), rng, detune,
         tilt, flare);
    if (v == 3) // cutting top
        Ring(x, MakePlate(h.instrumentSeed + 1, 12, 4000.0, 9000.0, 0.3, 0.5), rng, detune, tilt, flare);
    AddWash(x, rng, soft ? 0.6 : 1.0, tau, 700.0, bright, bright * 0.4, 0.5);
    AddClick(x, rng, soft ? 0.6 : 0.8, 0.005, soft ? 2500.0 : 4000.0, 0.7); // the stick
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
    const double tau = seconds / 5.0, detune = Detune(h);
    // The stick's ping and the plate's body.
    Ring(x, MakePlate(h.instrumentSeed, 14, 2000.0 * pitch, 7000.0 * pitch, 0.35, kPing[v]), rng, detune, 0.0,
         1.5);
    Ring(x, MakePlate(h.instrumentSeed + 1, 24, 300.0 * pitch, kTop[v] * pitch, tau * 1.4, 0.6), rng, detune,
         0.0, 1.5);
    Partials bell;
    bell.Add(610.0 * pitch * detune, 0.08, tau, 0.0);
    bell.Add(1270.0 * pitch * detune, 0.05, tau * 0.8, 1.0);
    bell.Render(x);
    AddWash(x, rng, kWash[v], tau, 1200.0, kTop[v], kTop[v] * 0.6, 1.0);
    AddClick(x, rng, 0.4, 0.0015, 6000.0, 1.0);
    if (v == 5)
        for (double& s : x)
            s = Saturate(s * 1.2, 1.2);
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
    const double detune = Detune(h), f0 = kPitch[v] * detune;
    Partials bell;
    for (int i = 0; i < 6; ++i) {
        const double phase = rng.Range(0, 6.28);
        bell.Add(f0 * kRatio[i], kAmp[i], kTau[i] * seconds / 4.0, phase);
        bell.Add(f0 * kRatio[i], 0.6 * kAmp[i], 0.03, phase); // the stroke
    }
    bell.Render(x);
    Ring(x, MakePlate(h.instrumentSeed, 16, 1500.0, 9000.0, 0.4, 0.35), rng, detune, 0.0, 1.0);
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
    Ring(x, MakePlate(h.instrumentSeed, 40, 250.0, 6000.0, tau, 0.9), rng, 1.0, 0.0, 1.5);
    AddWash(x, rng, 0.8, tau, 900.0, 8000.0, 3500.0, 0.6);
    // Trashy: a bent, overdriven plate with a honky middle.
    for (double& s : x)
        s = Saturate(s * 1.5, 1.5);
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
    Ring(x, MakePlate(h.instrumentSeed, 30, 600.0 * pitch, 14000.0, tau * 1.5, 0.7), rng, 1.0, 0.0, 1.0);
    AddWash(x, rng, 1.0, tau, 1500.0, 15000.0, 8000.0, 0.3);
    Apply(x, Biquad::Highpass(400.0, 0.7));
    Finish(x, 0.25);
    return x;
}

} // namespace drumgen
