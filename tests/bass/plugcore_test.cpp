/*
 * Tests the bass engine: each block's first input channel feeds an octave-down sub path through
 * the octaver and a processed path of 80 Hz high-pass, tape saturation, contour low-pass and
 * optional cabinet taps. The mix of dry, sub and processed signal goes to every output channel.
 * The tests cover parameter mapping, cabinet tap scaling, bypass, peak meters, blocks longer than
 * maxBlock, and a step-by-step reference that CoreProcess must match bit for bit.
 */
#include "ZelkBass/source/plugcore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "ZelkBass/source/cabinet.h"
#include "ZelkBass/source/modstatus.h"
#include "tests/bass/frequencymeasures.h"
#include "tests/bass/referencetaps.h"

namespace {

// Raw host values; brace lists fill direct, sub, drive, gain, contur and cabinet in that order,
// and bypass goes first to CoreParameter.
struct Levels {
    float direct = 1.0f, sub = 0.5f, drive = 0.5f, gain = 0.5f, contur = 0.5f, cabinet = 0.0f;
    long bypass = 0;
};

// One mono engine for the given maximum block and rate, destroyed on scope exit.
struct Engine {
    CORE c{};
    Engine(long maxBlock, long rate) { EXPECT_EQ(CoreCreate(&c, maxBlock, 1, rate), kBassOk); }
    ~Engine() { CoreDestroy(&c); }

    long Set(const Levels& l)
    {
        return CoreParameter(&c, l.bypass, l.direct, l.sub, l.drive, l.gain, l.contur, l.cabinet);
    }
    // Mono block, parameters set before it as the processor does.
    std::vector<float> Mono(const Levels& l, const std::vector<float>& in)
    {
        Set(l);
        std::vector<float> out(in.size());
        float* outs[] = {out.data()};
        const float* ins[] = {in.data()};
        EXPECT_EQ(CoreProcess(&c, outs, ins, static_cast<long>(in.size()), 1), kBassOk);
        return out;
    }
};

std::vector<float> Noise(size_t n, unsigned seed, float amplitude = 0.8f)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-amplitude, amplitude);
    std::vector<float> x(n);
    for (float& v : x)
        v = dist(rng);
    return x;
}

// std::max keeps the current peak when the new value is NaN, since any comparison with NaN is
// false.
float Peak(const std::vector<float>& x)
{
    float p = 0.0f;
    for (float v : x)
        p = std::max(p, std::fabs(v));
    return p;
}

// At 44100 the octaver ring is 44100 / 5 = 8820 and the cabinet capacity 44100 / 44 = 1002, with
// one tap at the full capacity before any cabinet is chosen; sub already reads 0.5 before
// CoreParameter.
TEST(BassEngine, CreateSetsUpTheChain)
{
    Engine e(512, 44100);
    EXPECT_EQ(e.c.sampleRate, 44100);
    EXPECT_EQ(e.c.maxBlock, 512);
    EXPECT_EQ(e.c.channels, 1);
    EXPECT_EQ(e.c.sub, 0.5f);
    EXPECT_EQ(e.c.cabinet, 0);
    EXPECT_EQ(e.c.octaver.ringLength, 8820);
    EXPECT_EQ(e.c.cabinetLine.capacity, 1002);
    EXPECT_EQ(e.c.cabinetLine.tapCount, 1);
    EXPECT_EQ(e.c.cabinetLine.tapDelay[0], 1002);
    EXPECT_EQ(e.c.highPassFilter.sampleRate, 44100);
    for (const long rate : {48000L, 96000L}) {
        Engine other(64, rate);
        EXPECT_EQ(other.c.cabinetLine.capacity, rate / 44);
        EXPECT_EQ(other.c.octaver.ringLength, rate / 5);
    }
}

// The cases trace the mapping: sub doubles (0.3 → 0.6), drive is multiplied by four and capped (7
// → 4), gain is held in [0, 1] (-2 → 0), and NaN becomes 0.
TEST(BassEngine, ParameterMapping)
{
    const struct {
        float sub, drive, gain;
        float subLevel, driveLevel, gainValue;
    } levels[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {0.3f, 0.25f, 0.7f, 0.6f, 1.0f, 0.7f},
        {1.0f, 1.0f, 1.0f, 2.0f, 4.0f, 1.0f},
        {NAN, 7.0f, -2.0f, 0.0f, 4.0f, 0.0f}, // host values out of range
    };
    Engine e(64, 44100);
    for (const auto& l : levels) {
        Levels p;
        p.sub = l.sub;
        p.drive = l.drive;
        p.gain = l.gain;
        ASSERT_EQ(e.Set(p), kBassOk);
        EXPECT_EQ(e.c.sub, l.subLevel);
        EXPECT_EQ(e.c.drive, l.driveLevel);
        EXPECT_EQ(e.c.gain, l.gainValue);
    }

    // Contour maps to 1000 + 10000 * value Hz within [1000, 11000], with NaN giving 1000 (0.25 →
    // 3500). It is stored as a fraction of Nyquist, like the fixed 80 Hz high-pass.
    const struct {
        float contur;
        long hz;
    } contours[] = {
        {0.0f, 1000}, {0.25f, 3500}, {0.5f, 6000}, {1.0f, 11000}, {NAN, 1000}, {3.0f, 11000},
    };
    for (const auto& c : contours) {
        Levels p;
        p.contur = c.contur;
        ASSERT_EQ(e.Set(p), kBassOk);
        EXPECT_EQ(e.c.contourFilter.type, kPolyfilterLowpass);
        EXPECT_EQ(e.c.contourFilter.q, 0.4f);
        EXPECT_EQ(e.c.contourFilter.frequency, static_cast<float>(c.hz) / (44100.0f * 0.5f)) << c.contur;
    }
    EXPECT_EQ(e.c.highPassFilter.type, kPolyfilterHighpass);
    EXPECT_EQ(e.c.highPassFilter.q, 0.3f);
    EXPECT_EQ(e.c.highPassFilter.frequency, 80.0f / 22050.0f);

    // Below 0.5 the cabinet is off, from 0.5 up to 1 it is 1, and from 1 up it is 2; NaN turns it
    // off.
    const struct {
        float value;
        int64_t cabinet;
    } cabinets[] = {
        {0.0f, 0}, {0.49f, 0}, {0.5f, 1}, {0.99f, 1}, {1.0f, 2}, {NAN, 0}, {5.0f, 2},
    };
    for (const auto& c : cabinets) {
        Levels p;
        p.cabinet = c.value;
        ASSERT_EQ(e.Set(p), kBassOk);
        EXPECT_EQ(e.c.cabinet, c.cabinet) << c.value;
    }
}

// Table delays scale by rate / 44100 in integer arithmetic, truncating, then rise to at least 1:
// 12 at 48000 gives 13, and 2 at 11025 gives 0, raised to 1. Cabinet 1 uses the first table, 2 the
// second; gains copy unchanged.
TEST(BassEngine, CabinetDelaysFollowTheRate)
{
    const struct {
        long rate;
        int32_t count;
        const int64_t* delays;
        const float* gains;
        float value;
        int64_t first, last;
    } cases[] = {
        {44100, iCabinet_10, lCabinet_10, fCabinet_10, 0.5f, 12, 210},
        {44100, iCabinet_12, lCabinet_12, fCabinet_12, 1.0f, 2, 344},
        {48000, iCabinet_10, lCabinet_10, fCabinet_10, 0.5f, 13, 228},
        {48000, iCabinet_12, lCabinet_12, fCabinet_12, 1.0f, 2, 374},
        {11025, iCabinet_12, lCabinet_12, fCabinet_12, 1.0f, 1, 86}, // 2 -> 0 would read the oldest sample
    };
    for (const auto& c : cases) {
        for (int activation = 0; activation < 2; ++activation) {
            Engine e(64, c.rate);
            Levels p;
            p.cabinet = c.value;
            ASSERT_EQ(e.Set(p), kBassOk);
            const MULTIDELAYLINE& line = e.c.cabinetLine;
            ASSERT_EQ(line.tapCount, c.count);
            EXPECT_EQ(line.level, 0.7f);
            EXPECT_EQ(line.tapDelay[0], c.first);
            EXPECT_EQ(line.tapDelay[c.count - 1], c.last);
            for (int32_t j = 0; j < c.count; ++j) {
                EXPECT_EQ(line.tapDelay[j], std::max<int64_t>(c.delays[j] * c.rate / 44100, 1));
                EXPECT_EQ(line.tapGain[j], c.gains[j]);
            }
        }
    }
    EXPECT_EQ(lCabinet_10[0], 12); // the tables themselves never change
    EXPECT_EQ(lCabinet_12[0], 2);
}

TEST(BassEngine, CabinetImpulseResponsesThroughTheEngine)
{
    // Drive alone with gain 0 and an open contour: the cabinet's taps show in
    // the processed path as delayed copies of the filtered impulse.
    for (const float cabinet : {0.5f, 1.0f}) {
        Engine e(4096, 44100);
        // Drive 0.25 maps to level 1.0 and direct and sub are 0, so the output is the processed
        // path alone; at 44100 the delays stay unscaled.
        Levels p{0.0f, 0.0f, 0.25f, 0.0f, 1.0f, cabinet};
        std::vector<float> in(2048, 0.0f);
        in[0] = 0.5f;
        const std::vector<float> withCabinet = e.Mono(p, in);
        Engine plain(4096, 44100);
        p.cabinet = 0.0f;
        const std::vector<float> without = plain.Mono(p, in);
        const int32_t count = cabinet == 1.0f ? iCabinet_12 : iCabinet_10;
        const int64_t* delays = cabinet == 1.0f ? lCabinet_12 : lCabinet_10;
        const float* gains = cabinet == 1.0f ? fCabinet_12 : fCabinet_10;
        // Each sample sums the cabinet-less output at every tap that has reached it, times 0.7 and
        // the tap gain.
        for (size_t i = 0; i < in.size(); ++i) {
            double expected = 0.0;
            for (int32_t j = 0; j < count; ++j)
                if (i >= size_t(delays[j]))
                    expected += 0.7 * gains[j] * without[i - delays[j]];
            ASSERT_NEAR(withCabinet[i], expected, 1e-6) << cabinet << " " << i;
        }
    }
}

// Turning the cabinet off leaves taps, level and ring position as they were, and the ring does not
// move during the block. Turning it on again copies the scaled table, replacing the planted 99
// with 12 scaled to 48000.
TEST(BassEngine, CabinetOffKeepsTapsAndLeavesTheRing)
{
    Engine e(256, 48000);
    const std::vector<float> in = Noise(256, 1);
    Levels p;
    p.cabinet = 0.5f;
    e.Mono(p, in);
    const MULTIDELAYLINE before = e.c.cabinetLine;
    p.cabinet = 0.0f;
    e.Mono(p, in);
    EXPECT_EQ(e.c.cabinet, 0);
    EXPECT_EQ(e.c.cabinetLine.tapCount, iCabinet_10);
    EXPECT_EQ(e.c.cabinetLine.level, 0.7f);
    EXPECT_EQ(e.c.cabinetLine.ringPos, before.ringPos);
    EXPECT_TRUE(std::equal(before.tapDelay, before.tapDelay + 256, e.c.cabinetLine.tapDelay));

    e.c.cabinetLine.tapDelay[0] = 99;
    p.cabinet = 0.5f;
    e.Set(p);
    EXPECT_EQ(e.c.cabinetLine.tapDelay[0], 13); // copied afresh
}

// Direct alone must pass the input through unchanged whatever gain, contour and cabinet say;
// direct 0 must give silence, while the input meter still reads the input.
TEST(BassEngine, MixLevels)
{
    const std::vector<float> in = Noise(1000, 2);
    {
        Engine e(512, 48000);
        const std::vector<float> out = e.Mono({1.0f, 0.0f, 0.0f, 0.7f, 0.3f, 1.0f}, in);
        EXPECT_EQ(out, in);
        EXPECT_EQ(e.c.inPeak, Peak(in));
        EXPECT_EQ(e.c.outPeak, Peak(in));
    }
    {
        Engine e(512, 48000);
        const std::vector<float> out = e.Mono({0.0f, 0.0f, 0.0f, 0.7f, 0.3f, 1.0f}, in);
        EXPECT_EQ(Peak(out), 0.0f);
        EXPECT_EQ(e.c.outPeak, 0.0f);
        EXPECT_EQ(e.c.inPeak, Peak(in));
    }
}

// Rebuilds the path from the modules: gain 1 gives pre-gain (1 + 1) * 16 = 32 and curve value 1 -
// 0.9 = 0.1, while gain 0 gives 16 and 1. Contour 0.5 is 6000 Hz, and cabinet 0.5 is the first
// table at the engine's 1002 capacity.
TEST(BassEngine, ProcessedPathIsHighPassSaturationContourAndCabinet)
{
    const std::vector<float> in = Noise(3000, 3, 0.05f);
    for (const float gain : {0.0f, 1.0f}) {
        Engine e(512, 44100);
        const std::vector<float> out = e.Mono({0.0f, 0.0f, 0.25f, gain, 0.5f, 0.5f}, in);

        POLYFILTER hp{}, lp{};
        PolyfilterCreate(&hp, 44100);
        PolyfilterCreate(&lp, 44100);
        PolyfilterParameter(&hp, kPolyfilterHighpass, 80, 1, 0.3f);
        PolyfilterParameter(&lp, kPolyfilterLowpass, 6000, 1, 0.4f);
        MULTIDELAYLINE cab{};
        ASSERT_EQ(MultidelaylineCreate(&cab, 1002), kBassOk);
        MultidelaylineParameter(&cab, 0.7f, iCabinet_10, lCabinet_10, fCabinet_10);

        std::vector<float> a(in.size()), b(in.size());
        PolyfilterProcess(&hp, a.data(), in.data(), a.size());
        const double pre = (gain + 1.0) * 16.0;
        const float t = static_cast<float>(gain * -0.9 + 1.0);
        for (float& v : a)
            v = static_cast<float>(Sat_Tape(static_cast<float>(v * pre), t) * 0.1);
        PolyfilterProcess(&lp, b.data(), a.data(), a.size());
        // The cabinet writes back into a, which the saturation no longer needs.
        MultidelaylineProcess(&cab, a.data(), b.data(), b.size());
        MultidelaylineDestroy(&cab);
        // Drive 0.25 maps to 1.0, so the engine must match the rebuilt path exactly.
        for (size_t i = 0; i < in.size(); ++i)
            ASSERT_EQ(out[i], 1.0f * a[i]) << gain << " " << i;
    }
}

TEST(BassEngine, BypassCopiesEveryChannel)
{
    for (const long channels : {1L, 2L, 3L}) {
        Engine e(64, 48000);
        std::vector<std::vector<float>> in, out;
        std::vector<float*> outs;
        std::vector<const float*> ins;
        for (long k = 0; k < channels; ++k) {
            in.push_back(Noise(100, 10 + k));
            out.emplace_back(100, 7.0f);
        }
        for (long k = 0; k < channels; ++k) {
            ins.push_back(in[k].data());
            outs.push_back(out[k].data());
        }
        Levels p;
        p.bypass = 1;
        e.Set(p);
        e.c.inPeak = e.c.outPeak = 1.0f;
        ASSERT_EQ(CoreProcess(&e.c, outs.data(), ins.data(), 100, channels), kBassOk);
        EXPECT_EQ(out, in);
        EXPECT_EQ(e.c.inPeak, 0.0f);
        EXPECT_EQ(e.c.outPeak, 0.0f);
    }
}

// The second and third inputs differ from the first, yet every output equals mono processing of
// the first. The 9.0 fill catches unwritten channels, and the null third pointer is passed only
// with two channels.
TEST(BassEngine, EveryOutputChannelCarriesTheFirst)
{
    const std::vector<float> left = Noise(700, 4), right = Noise(700, 5);
    Engine mono(256, 48000);
    const Levels p{0.8f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f};
    const std::vector<float> expected = mono.Mono(p, left);
    for (const long channels : {2L, 3L}) {
        Engine e(256, 48000);
        e.Set(p);
        std::vector<std::vector<float>> out(channels, std::vector<float>(700, 9.0f));
        float* outs[] = {out[0].data(), out[1].data(), channels > 2 ? out[2].data() : nullptr};
        const float* ins[] = {left.data(), right.data(), right.data()};
        ASSERT_EQ(CoreProcess(&e.c, outs, ins, 700, channels), kBassOk);
        for (const auto& channel : out)
            EXPECT_EQ(channel, expected);
    }
}

// One call within maxBlock, one call on an engine with a maxBlock of 61, and uneven host blocks in
// place must give the same output; the meters cover the whole call, not just its last piece.
TEST(BassEngine, BlockSplitsAndLongBlocksGiveTheSameOutput)
{
    const std::vector<float> in = Noise(5000, 6);
    const Levels p{0.7f, 0.6f, 0.4f, 0.8f, 0.3f, 1.0f};
    Engine reference(8192, 48000);
    const std::vector<float> expected = reference.Mono(p, in);
    EXPECT_EQ(reference.c.inPeak, Peak(in));
    EXPECT_EQ(reference.c.outPeak, Peak(expected));

    // A small maximum: the engine cuts each host block into pieces.
    Engine pieces(61, 48000);
    EXPECT_EQ(pieces.Mono(p, in), expected);
    EXPECT_EQ(pieces.c.inPeak, Peak(in));
    EXPECT_EQ(pieces.c.outPeak, Peak(expected));

    // Host blocks of odd and changing lengths, processed in place.
    Engine split(512, 48000);
    std::vector<float> buffer = in;
    // 700 and 1023 exceed the 512 maximum, so these blocks are cut inside too; calling Set before
    // each block must not disturb the running state.
    const long sizes[] = {1, 511, 3, 700, 2, 1023, 17};
    size_t done = 0;
    for (size_t s = 0; done < in.size(); ++s) {
        const long n = std::min<long>(sizes[s % 7], in.size() - done);
        split.Set(p);
        float* outs[] = {buffer.data() + done};
        const float* ins[] = {buffer.data() + done};
        ASSERT_EQ(CoreProcess(&split.c, outs, ins, n, 1), kBassOk);
        done += n;
    }
    EXPECT_EQ(buffer, expected);
}

// Sub 0.5 maps to level 1.0, so subOnly is the octaver alone, while everything adds the direct and
// processed paths. The tenfold check against 50–60 Hz and the peak search apply only with direct
// at 0, since the direct path carries the 55 Hz input.
TEST(BassEngine, OctaveDownOfA55HzNote)
{
    const double rate = 48000.0;
    const std::vector<float> note = Sine(55.0, rate, 3 * 48000, 0.5f);
    const Levels subOnly{0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f};
    const Levels everything{1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    for (const Levels& p : {subOnly, everything}) {
        Engine e(512, 48000);
        std::vector<float> out(note.size());
        for (size_t done = 0; done < note.size(); done += 512) {
            e.Set(p);
            float* outs[] = {out.data() + done};
            const float* ins[] = {note.data() + done};
            const long n = std::min<long>(512, note.size() - done);
            ASSERT_EQ(CoreProcess(&e.c, outs, ins, n, 1), kBassOk);
        }
        const size_t first = 48000, count = 2 * 48000;
        const double octave = BandAmplitude(out, first, count, 20.0, 35.0, rate);
        EXPECT_GT(octave, 0.25) << p.direct;
        EXPECT_GT(octave, 3.0 * BandAmplitude(out, first, count, 36.0, 49.0, rate)) << p.direct;
        EXPECT_GT(octave, 3.0 * BandAmplitude(out, first, count, 5.0, 19.0, rate)) << p.direct;
        if (p.direct == 0.0f) {
            const double strongest = StrongestFrequency(out, first, count, 5.0, 200.0, rate);
            EXPECT_GT(strongest, 22.0);
            EXPECT_LT(strongest, 33.0);
            EXPECT_GT(octave, 10.0 * BandAmplitude(out, first, count, 50.0, 60.0, rate));
        }
    }
}

// Rates down to 3 and NaN or infinite levels on every knob but the cabinet must give finite output
// under 10. The filter frequencies stay at most 0.9 of Nyquist even where 80 Hz lies above it.
TEST(BassEngine, LowRatesAndWildValuesStayFinite)
{
    const std::vector<float> in = Noise(20000, 8);
    for (const long rate : {3L, 100L, 8000L, 11025L, 22050L}) {
        Engine e(256, rate);
        for (const float v : {1.0f, NAN, INFINITY, -INFINITY}) {
            const std::vector<float> out = e.Mono({v, v, v, v, v, 1.0f}, in);
            for (float y : out)
                ASSERT_TRUE(std::isfinite(y)) << rate << " " << v;
            EXPECT_LT(Peak(out), 10.0f) << rate << " " << v;
        }
        EXPECT_LE(e.c.contourFilter.frequency, 0.9f);
        EXPECT_LE(e.c.highPassFilter.frequency, 0.9f);
    }
}

// The engine's chain step by step as described, one module call or one
// plain loop per step, on the state of a second engine given the same
// parameters: what the fused, span-wise passes of CoreProcess must match.
void ReferenceProcess(CORE& c, float* out, const float* in, long n)
{
    std::vector<float> sub(n), filtered(n), driven(n);
    // Meters restart at zero on each call.
    c.inPeak = c.outPeak = 0.0f;
    for (long i = 0; i < n; ++i)
        c.inPeak = std::max(c.inPeak, std::fabs(in[i]));
    // The octaver and the high-pass both read the raw input.
    OctaverProcess(&c.octaver, sub.data(), in, n);
    PolyfilterProcess(&c.highPassFilter, filtered.data(), in, n);
    const double g = c.gain;
    // Saturation with the engine's rounding: the pre-gain product is formed in double and rounded
    // to float, and the curve value 1 - 0.9 g is rounded to float. The curve's result is then
    // scaled by 0.1 in double before the last rounding; any other sequence breaks the bit-for-bit
    // match.
    for (long i = 0; i < n; ++i) {
        const float e = static_cast<float>(static_cast<double>(filtered[i]) * ((g + 1.0) * 16.0));
        const float t = static_cast<float>(g * -0.9 + 1.0);
        driven[i] = static_cast<float>(static_cast<double>(Sat_Tape(e, t)) * 0.1);
    }
    // The contour output reuses filtered, which is no longer needed.
    PolyfilterProcess(&c.contourFilter, filtered.data(), driven.data(), n);
    // With the cabinet off, the contour output passes through and the cabinet line is left
    // untouched.
    for (long i = 0; i < n; ++i)
        driven[i] =
            c.cabinet != 0 ? ReferenceTapSum(c.cabinetLine, filtered[i]) * c.cabinetLine.level : filtered[i];
    // Direct and sub are summed before the drive term; float addition is not associative, so this
    // grouping is part of what must match. A NaN never raises outPeak.
    for (long i = 0; i < n; ++i) {
        out[i] = (c.direct * in[i] + c.sub * sub[i]) + c.drive * driven[i];
        if (std::fabs(out[i]) > c.outPeak)
            c.outPeak = std::fabs(out[i]);
    }
}

bool SameBits(const void* a, const void* b, size_t bytes)
{
    return std::memcmp(a, b, bytes) == 0;
}

TEST(BassEngine, MatchesTheStepByStepChainBitForBit)
{
    // Random settings per block (Gain 0 and a Gain so small that the curve
    // still passes through included), loud noise, block lengths around and
    // beyond the maximum, in place or not.
    std::mt19937 rng(4103);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (const long rate : {44100L, 48000L, 11025L, 96000L}) {
        Engine e(256, rate), reference(256, rate);
        for (int block = 0; block < 40; ++block) {
            Levels p{unit(rng), unit(rng), unit(rng), unit(rng), unit(rng), unit(rng)};
            // Each block takes one of these gains and one of these cabinet values: off, either
            // table, or the random value.
            const float gains[] = {0.0f, 1e-9f, 1.0f, p.gain};
            const float cabinets[] = {0.0f, 0.5f, 1.0f, p.cabinet};
            p.gain = gains[rng() % 4];
            p.cabinet = cabinets[rng() % 4];
            // With maxBlock 256, blocks of up to 900 samples are split inside CoreProcess.
            const long n = 1 + static_cast<long>(rng() % (block % 4 == 0 ? 900 : 300));
            std::vector<float> in = Noise(n, rng(), 0.05f + 1.5f * unit(rng));
            std::vector<float> expected(n), out(n);
            // The reference engine sees only CoreParameter and the module calls of
            // ReferenceProcess, never CoreProcess.
            reference.Set(p);
            ReferenceProcess(reference.c, expected.data(), in.data(), n);

            e.Set(p);
            const bool inPlace = rng() % 2 == 0;
            float* outs[] = {inPlace ? in.data() : out.data()};
            const float* ins[] = {in.data()};
            ASSERT_EQ(CoreProcess(&e.c, outs, ins, n, 1), kBassOk);
            ASSERT_TRUE(SameBits(outs[0], expected.data(), n * sizeof(float))) << rate << " " << block;
            ASSERT_EQ(e.c.inPeak, reference.c.inPeak) << rate << " " << block;
            ASSERT_EQ(e.c.outPeak, reference.c.outPeak) << rate << " " << block;
        }
        // After all blocks, both filter records must match byte for byte, and the cabinet rings
        // must hold the same samples at the same position relative to their bases.
        EXPECT_TRUE(SameBits(&e.c.highPassFilter, &reference.c.highPassFilter, sizeof(POLYFILTER)));
        EXPECT_TRUE(SameBits(&e.c.contourFilter, &reference.c.contourFilter, sizeof(POLYFILTER)));
        EXPECT_EQ(e.c.cabinetLine.ringPos - e.c.cabinetLine.ringBase,
                  reference.c.cabinetLine.ringPos - reference.c.cabinetLine.ringBase);
        EXPECT_TRUE(SameBits(e.c.cabinetLine.storage, reference.c.cabinetLine.storage,
                             e.c.cabinetLine.capacity * sizeof(float)));
    }
}

TEST(BassEngine, MetersPassOverNaNSamples)
{
    // A running "greater than" maximum never takes a NaN; the meters keep
    // that however many samples they compare at once. NaNs in both pieces of
    // the block, in the middle of a run and in its last few samples.
    std::vector<float> in = Noise(603, 9);
    // With maxBlock 512, index 250 falls in the first piece, 530 in the second, and 601 among its
    // last samples.
    for (const size_t i : {250u, 530u, 601u})
        in[i] = NAN;
    Engine e(512, 48000);
    const std::vector<float> out = e.Mono({1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f}, in);
    // The expected meters use the same strict greater-than, so NaN samples are skipped; peaks
    // above 0.5 show the NaNs did not reset them.
    float inPeak = 0.0f, outPeak = 0.0f;
    for (size_t i = 0; i < in.size(); ++i) {
        if (std::fabs(in[i]) > inPeak)
            inPeak = std::fabs(in[i]);
        if (std::fabs(out[i]) > outPeak)
            outPeak = std::fabs(out[i]);
    }
    EXPECT_EQ(e.c.inPeak, inPeak);
    EXPECT_EQ(e.c.outPeak, outPeak);
    EXPECT_GT(inPeak, 0.5f);
    EXPECT_GT(outPeak, 0.5f);
}

// A null record gives kBassNullRecord from every function. A record never created, or whose
// creation failed, gives kBassNoBuffers from CoreProcess unless the block is empty, though
// CoreParameter still succeeds. Rates 0, -44100 and 2, a maxBlock of 0 and a rate of 1 << 40 all
// fail creation.
TEST(BassEngine, StatusCodes)
{
    float buffer[8] = {};
    float* outs[] = {buffer, buffer};
    const float* ins[] = {buffer, buffer};
    EXPECT_EQ(CoreCreate(nullptr, 64, 1, 48000), kBassNullRecord);
    EXPECT_EQ(CoreParameter(nullptr, 0, 1, 1, 1, 1, 1, 1), kBassNullRecord);
    EXPECT_EQ(CoreProcess(nullptr, outs, ins, 8, 1), kBassNullRecord);
    EXPECT_EQ(CoreClear(nullptr), kBassNullRecord);
    EXPECT_EQ(CoreDestroy(nullptr), kBassNullRecord);

    CORE c{};
    EXPECT_EQ(CoreProcess(&c, outs, ins, 8, 1), kBassNoBuffers); // never created
    EXPECT_EQ(CoreProcess(&c, outs, ins, 0, 1), kBassOk);
    for (const long rate : {0L, -44100L, 2L}) {
        EXPECT_EQ(CoreCreate(&c, 64, 1, rate), kBassNoBuffers) << rate;
        EXPECT_EQ(CoreParameter(&c, 0, 1, 1, 1, 1, 1, 1), kBassOk);
        EXPECT_EQ(CoreProcess(&c, outs, ins, 8, 1), kBassNoBuffers);
    }
    EXPECT_EQ(CoreCreate(&c, 0, 1, 48000), kBassNoBuffers);
    EXPECT_EQ(CoreCreate(&c, 64, 1, 1L << 40), kBassNoBuffers);
    EXPECT_EQ(c.subBuffer, nullptr);
    EXPECT_EQ(c.octaver.storage, nullptr);

    ASSERT_EQ(CoreCreate(&c, 64, 1, 48000), kBassOk);
    ASSERT_EQ(CoreCreate(&c, 64, 1, 48000), kBassOk); // again: the first buffers are released
    EXPECT_EQ(CoreParameter(&c, 0, 1, 1, 1, 1, 1, 1), kBassOk);
    // Null channel arrays, or a null pointer among the channels in use, give kBassNoBuffers; zero
    // channels or a non-positive length give kBassOk.
    EXPECT_EQ(CoreProcess(&c, nullptr, ins, 8, 1), kBassNoBuffers);
    EXPECT_EQ(CoreProcess(&c, outs, nullptr, 8, 1), kBassNoBuffers);
    float* missingOut[] = {buffer, nullptr};
    const float* missingIn[] = {nullptr, buffer};
    EXPECT_EQ(CoreProcess(&c, missingOut, ins, 8, 2), kBassNoBuffers);
    EXPECT_EQ(CoreProcess(&c, outs, missingIn, 8, 1), kBassNoBuffers);
    EXPECT_EQ(CoreProcess(&c, outs, ins, 8, 0), kBassOk);
    EXPECT_EQ(CoreProcess(&c, outs, ins, -3, 1), kBassOk);
    EXPECT_EQ(CoreProcess(&c, outs, ins, 8, 2), kBassOk);

    c.inPeak = c.outPeak = 0.5f;
    EXPECT_EQ(CoreClear(&c), kBassOk);
    EXPECT_EQ(c.inPeak, 0.0f);
    EXPECT_EQ(c.outPeak, 0.0f);

    // Destroy zeroes sampleRate and channels and frees the buffers, but keeps maxBlock and
    // parameter values such as direct; processing afterwards fails and a second destroy succeeds.
    ASSERT_EQ(CoreDestroy(&c), kBassOk);
    EXPECT_EQ(c.sampleRate, 0);
    EXPECT_EQ(c.channels, 0);
    EXPECT_EQ(c.maxBlock, 64);
    EXPECT_EQ(c.direct, 1.0f);
    EXPECT_EQ(c.subBuffer, nullptr);
    EXPECT_EQ(c.octaver.storage, nullptr);
    EXPECT_EQ(c.cabinetLine.storage, nullptr);
    EXPECT_EQ(CoreProcess(&c, outs, ins, 8, 1), kBassNoBuffers);
    EXPECT_EQ(CoreDestroy(&c), kBassOk);
}

} // namespace
