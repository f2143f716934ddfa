// Kicks, snares, toms and the wooden and hand sounds.
#include <cmath>

#include "ZelkDrums/bank/generator/recipes.h"

namespace drumgen {
namespace {

// A sine whose frequency falls from start to end with the given time constant.
class Sweep {
public:
    Sweep(double start, double end, double tau, double phase = 0.0)
        : freq_(start - end), end_(end), fall_(std::exp(-1.0 / (tau * kRate))), phase_(phase)
    {
    }
    double operator()()
    {
        const double s = std::sin(phase_);
        phase_ += 2.0 * kPi * (end_ + freq_) / kRate;
        freq_ *= fall_;
        return s;
    }

private:
    double freq_, end_, fall_, phase_;
};

struct KickSpec {
    double seconds, fStart, fEnd, sweepTau, bodyTau, click, clickTau, clickFreq, drive, lowpass;
    int hold, bits;
    double room;
};

// Kick Drum 1, Drum 2, Optic, Hip, LoFi, Drum 4, Turbo, Video, West.
constexpr KickSpec kKicks[9] = {
    {0.30, 160, 52, 0.035, 0.12, 0.35, 0.0030, 2600, 1.2, 0, 1, 0, 0},
    {0.24, 190, 60, 0.025, 0.09, 0.50, 0.0025, 3200, 1.5, 0, 1, 0, 0},
    {0.30, 260, 48, 0.016, 0.14, 0.45, 0.0012, 5000, 0.5, 0, 1, 0, 0},
    {0.31, 170, 55, 0.030, 0.15, 0.30, 0.0040, 1800, 3.0, 6000, 1, 0, 0},
    {0.28, 150, 55, 0.030, 0.12, 0.40, 0.0030, 2000, 2.0, 2400, 2, 8, 0},
    {0.32, 130, 45, 0.050, 0.16, 0.25, 0.0040, 1500, 1.0, 0, 1, 0, 0},
    {0.28, 220, 58, 0.020, 0.13, 0.70, 0.0020, 4000, 6.0, 9000, 1, 0, 0},
    {0.22, 200, 62, 0.040, 0.08, 0.50, 0.0060, 2500, 2.0, 7000, 1, 0, 0.25},
    {0.20, 120, 50, 0.040, 0.11, 0.15, 0.0060, 900, 0.8, 3000, 1, 0, 0},
};

struct SnareSpec {
    double seconds, f1, toneTau, tone, wire, wireTau, wireHp, wireLp, click, drive, lowpass;
    int hold, bits, claps;
    double room;
    bool brush;
};

// Snare Drum 1, Drum 2, LoFi, Hash, DJ, RnB, Macho, BrushTap.
constexpr SnareSpec kSnares[8] = {
    {0.51, 190, 0.070, 1.00, 0.45, 0.14, 1500, 7000, 0.30, 1.3, 0, 1, 0, 0, 0, false},
    {0.36, 230, 0.050, 0.80, 0.60, 0.12, 1800, 9000, 0.40, 1.5, 0, 1, 0, 0, 0, false},
    {0.38, 200, 0.060, 1.00, 0.50, 0.13, 1500, 7000, 0.30, 1.2, 3200, 2, 8, 0, 0, false},
    {0.45, 210, 0.040, 0.50, 0.90, 0.18, 1200, 9000, 0.30, 1.0, 0, 1, 0, 0, 0, false},
    {0.30, 180, 0.050, 0.80, 0.70, 0.10, 1000, 6000, 0.20, 2.5, 0, 1, 0, 3, 0, false},
    {0.28, 280, 0.030, 0.70, 0.70, 0.08, 2000, 10000, 0.50, 1.2, 0, 1, 0, 2, 0, false},
    {0.51, 160, 0.090, 1.10, 0.55, 0.20, 1300, 7500, 0.40, 1.8, 0, 1, 0, 0, 0.2, false},
    {0.45, 200, 0.080, 0.15, 1.00, 0.14, 0, 0, 0.05, 0.0, 0, 1, 0, 0, 0, true},
};

// Lo-fi and colour stages shared by kicks and snares.
void Colour(Signal& x, double drive, double lowpass, int hold, int bits, double room)
{
    if (drive > 0.0)
        for (double& s : x)
            s = Saturate(s, drive);
    if (room > 0.0)
        AddRoom(x, 0.6, room, 0.2, 0.7);
    if (lowpass > 0.0) {
        Apply(x, Biquad::Lowpass(lowpass, 0.707));
        Apply(x, Biquad::Lowpass(lowpass, 0.707));
    }
    if (bits > 0) {
        Crush(x, hold, bits);
        Apply(x, Biquad::Lowpass(lowpass * 1.5, 0.707)); // keep the crunch, lose the fizz
    }
}

} // namespace

Signal Kick(const Hit& h)
{
    const KickSpec& k = kKicks[h.variation];
    Rng& rng = *h.rng;
    const double j = h.jitter;
    Signal x(Samples(k.seconds, h));
    // Every stroke meets the head a little differently: pitch, drop and decay vary.
    Sweep body(k.fStart * (1.0 + 0.06 * j), k.fEnd * (1.0 + 0.03 * j), k.sweepTau * (1.0 - 0.12 * j));
    Sweep second(k.fStart * 2.1, k.fEnd * 2.1, k.sweepTau * 0.7, 1.0 + 0.4 * j);
    Decay bodyEnv(k.bodyTau * (1.0 + 0.1 * j));
    Decay secondEnv(k.bodyTau * 0.3);
    // The body starts on a sharp edge, as a struck head does; the drive shapes
    // the tone, not the decay, so the stroke stays the loudest moment.
    for (double& s : x)
        s = bodyEnv() * Saturate(body() + 0.15 * second() * secondEnv(), k.drive);
    Decay attack(0.004);
    for (double& s : x)
        s += 0.4 * attack();
    AddClick(x, rng, k.click * (1.0 + 0.2 * rng.Noise()), k.clickTau, k.clickFreq * (1.0 + 0.1 * j), 0.9);
    Colour(x, 0.0, k.lowpass, k.hold, k.bits, k.room);
    Apply(x, Biquad::Highpass(25.0, 0.7));
    Finish(x, 0.3);
    return x;
}

Signal Snare(const Hit& h)
{
    const SnareSpec& sp = kSnares[h.variation];
    Rng& rng = *h.rng;
    size_t n = Samples(sp.seconds, h);
    if (h.variation == 0 && h.slot == 0)
        n = 22598; // a hit of exactly 45,196 bytes
    Signal x(n, 0.0);
    // The shell: three modes with a short pitch drop at the stroke.
    static constexpr double kRatio[3] = {1.0, 1.58, 2.13}, kAmp[3] = {1.0, 0.5, 0.25};
    for (int m = 0; m < 3; ++m) {
        const double f = sp.f1 * kRatio[m] * (1.0 + 0.015 * h.jitter);
        Sweep mode(f * 1.18, f, 0.006, rng.Range(0, 1));
        Decay env(sp.toneTau / (1.0 + 0.5 * m));
        for (double& s : x)
            s += sp.tone * kAmp[m] * env() * mode();
    }
    if (sp.brush) {
        AddSwish(x, rng, sp.wire, 3200.0 * (1.0 + 0.05 * h.jitter), 0.6, sp.wireTau);
    } else {
        // The wires: bright noise that rings a little longer than the shell.
        Biquad hp = Biquad::Highpass(sp.wireHp, 0.7), lp = Biquad::Lowpass(sp.wireLp, 0.7);
        Decay env(sp.wireTau * (1.0 + 0.04 * h.jitter));
        Decay snap(0.01);
        for (double& s : x)
            s += sp.wire * (env() + 0.8 * snap()) * lp(hp(rng.Noise()));
        for (int c = 1; c < sp.claps; ++c) { // extra hand claps a few ms apart
            const size_t at = static_cast<size_t>((0.009 * c + 0.002 * rng.Noise()) * kRate);
            Signal burst(x.size() - at, 0.0);
            AddClick(burst, rng, 0.9, 0.004, 1300.0, 1.5);
            for (size_t i = 0; i < burst.size(); ++i)
                x[at + i] += burst[i];
        }
    }
    AddClick(x, rng, sp.click, 0.002, 4000.0, 0.8);
    Colour(x, sp.drive, sp.lowpass, sp.hold, sp.bits, sp.room);
    Apply(x, Biquad::Highpass(90.0, 0.7));
    Finish(x, 0.3);
    return x;
}

// Wooden partials of a stick: a few modes that die within tens of milliseconds.
static void AddWood(Signal& x, Rng& rng, const double (&freqs)[3], double tau, double level)
{
    Partials p;
    for (int i = 0; i < 3; ++i)
        p.Add(freqs[i] * (1.0 + 0.01 * rng.Noise()), level / (1.0 + i), tau / (1.0 + 0.4 * i),
              rng.Range(0, 6.28));
    p.Render(x);
}

Signal Sticks(const Hit& h)
{
    Rng& rng = *h.rng;
    Signal x(Samples(0.255, h, 0.015), 0.0);
    AddWood(x, rng, {1850.0, 2900.0, 4100.0}, 0.025, 1.0);
    AddClick(x, rng, 0.8, 0.002, 5000.0, 1.0);
    AddClick(x, rng, 0.5, 0.012, 2400.0, 6.0);
    Apply(x, Biquad::Highpass(300.0, 0.7));
    Finish(x, 0.3);
    return x;
}

Signal SideStick(const Hit& h)
{
    static constexpr double kWood[3][3] = {{1650, 2600, 3900}, {1950, 3050, 4500}, {1400, 2250, 3400}};
    static constexpr double kShell[3] = {380, 430, 330}, kSeconds[3] = {0.20, 0.16, 0.24};
    Rng& rng = *h.rng;
    const int set = h.instrument;
    Signal x(Samples(kSeconds[set], h), 0.0);
    AddWood(x, rng, kWood[set], 0.03, 1.0);
    Partials shell;
    shell.Add(kShell[set], 0.35, 0.05, rng.Range(0, 6.28));
    shell.Add(kShell[set] * 1.6, 0.15, 0.03, rng.Range(0, 6.28));
    shell.Render(x);
    AddClick(x, rng, 0.7, 0.0015, 3500.0, 0.9);
    Apply(x, Biquad::Highpass(150.0, 0.7));
    Finish(x, 0.3);
    return x;
}

Signal Slap(const Hit& h)
{
    Rng& rng = *h.rng;
    Signal x(3906, 0.0);
    AddClick(x, rng, 1.0, 0.012, 1400.0, 1.2);
    AddClick(x, rng, 0.4, 0.003, 3000.0, 1.0);
    Partials thump;
    thump.Add(180.0, 0.3, 0.02, 0.3);
    thump.Render(x);
    Finish(x, 0.3);
    return x;
}

Signal Tom(const Hit& h)
{
    // Tom 1 (floor) to tom 5 (high); variations Std., Clean, Pure, Room.
    static constexpr double kPitch[5] = {82, 98, 117, 140, 170}, kScale[5] = {1.0, 0.85, 0.7, 0.58, 0.47};
    static constexpr double kSeconds[4] = {1.6, 1.8, 1.2, 1.9};
    static constexpr double kStick[4] = {0.35, 0.12, 0.05, 0.35}, kDrive[4] = {1.3, 0, 0, 1.3};
    static constexpr double kOvertone[4] = {0.35, 0.15, 0.05, 0.35};
    Rng& rng = *h.rng;
    const int t = h.instrument, v = h.variation;
    const double seconds = kSeconds[v] * kScale[t];
    Signal x(Samples(seconds, h, 0.0), 0.0);
    const double f0 = kPitch[t], tau = 0.7 * seconds / (v == 3 ? 6.0 : 4.5);
    static constexpr double kRatio[3] = {1.0, 1.59, 2.14};
    // The head's modes; the overtones fade faster than the fundamental (their
    // decays here are relative to it). The drive shapes the tone, not the
    // decay, and the stroke itself is louder than the ring that follows it.
    Sweep modes[3] = {Sweep(f0 * 1.12, f0, 0.05),
                      Sweep(f0 * kRatio[1] * 1.12, f0 * kRatio[1], 0.05, rng.Range(0, 6.28)),
                      Sweep(f0 * kRatio[2] * 1.12, f0 * kRatio[2], 0.05, rng.Range(0, 6.28))};
    Decay fade1(tau / 0.8), fade2(tau / 1.6), env(tau), stroke(0.025);
    const double over = kOvertone[v];
    for (double& s : x) {
        const double tone = modes[0]() + over * fade1() * modes[1]() + 0.5 * over * fade2() * modes[2]();
        s = env() * (1.0 + 0.8 * stroke()) * Saturate(tone, kDrive[v]);
    }
    if (v == 2) {
        AddClick(x, rng, 0.25, 0.006, 600.0, 0.7); // soft mallet
    } else {
        AddClick(x, rng, kStick[v], 0.004, 3000.0, 0.8);
    }
    if (v == 3) // the room answers the stroke, then dies away behind the ringing head
        AddRoom(x, 1.0, 0.3, 0.55, 0.8, 0.03);
    Apply(x, Biquad::Highpass(40.0, 0.7));
    Finish(x, 0.25);
    return x;
}

} // namespace drumgen
