// Both instruction-set paths of the clipper against a plain per-sample model
// of the engine and against each other: outputs and the whole engine record,
// bit for bit, for every mode, knee, block size and awkward value.
#include "Zelk4BandClip/source/clippaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

// Parameters handed to CoreParameter. The defaults give each band its own limit and a half knee,
// with band 0 (the sum of all bands) and processing on.
struct Settings {
    float gain = 1.0f;
    float limit[4] = {0.3f, 0.5f, 0.804f, 1.0f};
    float soft = 0.5f;
    long band = 0;
    long bypass = 0;
};

// The running maximum for every peak field. A NaN v compares false and never replaces the peak.
void KeepMax(float& peak, float v)
{
    if (v > peak)
        peak = v;
}

// The engine's block, sample by sample from the modules, with no pieces.
void ModelProcess(CORE* c, float* const* out, const float* const* in, long n, long channels)
{
    // Peaks restart from zero at every block. learnedPeak is not reset here and only grows.
    c->inPeak = c->outPeak = 0.0f;
    for (BANDPEAK& p : c->bandPeak)
        p.value = 0.0f;
    WaveformStart(&c->inWave);
    WaveformStart(&c->outWave);
    if (c->bypass) {
        // In bypass the filters do not run. Per frame, the input history takes every channel's
        // sample with channels·chunk as count, the output history takes one zero with chunk alone,
        // and the input is copied to the output.
        const long chunk = static_cast<long>(c->chunkLength);
        for (long i = 0; i < n; ++i) {
            for (long ch = 0; ch < channels; ++ch)
                WaveformSample(&c->inWave, in[ch][i], channels * chunk);
            WaveformSample(&c->outWave, 0.0f, chunk);
            for (long ch = 0; ch < channels; ++ch)
                out[ch][i] = in[ch][i];
        }
        return;
    }
    // Holds at most two channels of four bands. The gain is applied first, then each channel's
    // gained block runs whole through filters 4·ch + k.
    std::vector<float> gained[2], band[2][4];
    for (long ch = 0; ch < channels; ++ch) {
        gained[ch].resize(n);
        for (long i = 0; i < n; ++i)
            gained[ch][i] = in[ch][i] * c->gain;
        for (int k = 0; k < 4; ++k) {
            band[ch][k].resize(n);
            PolyfilterProcess(&c->filter[4 * ch + k], band[ch][k].data(), gained[ch].data(), n);
        }
    }
    const long h = static_cast<long>(channels * c->chunkLength);
    for (long i = 0; i < n; ++i)
        for (long ch = 0; ch < channels; ++ch) {
            // Band weights: bands 0 and 1 are multiplied in double and rounded back to float, and
            // band 2 is doubled by adding it to itself. The paths must round the same way for
            // outputs to match bit for bit.
            float b[4] = {static_cast<float>(static_cast<double>(band[ch][0][i]) * 1.1),
                          static_cast<float>(static_cast<double>(band[ch][1][i]) * 2.4),
                          band[ch][2][i] + band[ch][2][i], band[ch][3][i]};
            // The input peak comes from the gained signal before filtering. Band peaks come from
            // the weighted bands, across all channels.
            KeepMax(c->inPeak, std::fabs(gained[ch][i]));
            for (int k = 0; k < 4; ++k)
                KeepMax(c->bandPeak[k].value, std::fabs(b[k]));
            float pre, y;
            if (c->band == 0) {
                // The sums run strictly left to right. Float addition is not associative, so
                // another order could change the last bit.
                pre = ((b[0] + b[1]) + b[2]) + b[3];
                y = ((Clip_Soft(b[0], c->limit[0], c->soft) + Clip_Soft(b[1], c->limit[1], c->soft)) +
                     Clip_Soft(b[2], c->limit[2], c->soft)) +
                    Clip_Soft(b[3], c->limit[3], c->soft);
            } else if (c->band >= 1 && c->band <= 4) {
                // Bands 1 to 4 solo one weighted band, clipped with that band's own limit.
                pre = b[c->band - 1];
                y = Clip_Soft(pre, c->limit[c->band - 1], c->soft);
            } else {
                // Any other band value writes no output, feeds no history and leaves the output
                // peak alone. The caller's samples keep their -7 marker, while band peaks were
                // already updated above.
                continue;
            }
            // Processed frames use channels·chunkLength as count for both histories, one point per
            // channel per frame.
            WaveformSample(&c->inWave, pre, h);
            out[ch][i] = y;
            KeepMax(c->outPeak, std::fabs(y));
            WaveformSample(&c->outWave, y, h);
        }
    // When soloing, the reported input peak becomes the soloed band's weighted peak, not the
    // gained input's.
    if (c->band >= 1 && c->band <= 4)
        c->inPeak = c->bandPeak[c->band - 1].value;
    if (c->learnState)
        for (int k = 0; k < 4; ++k)
            KeepMax(c->learnedPeak[k], c->bandPeak[k].value);
}

// Same bits; a NaN only has to meet a NaN: which operand's NaN an addition
// passes on is the compiler's choice, for the scalar code as well.
bool SameFloat(float a, float b)
{
    // memcmp tells 0.0 from -0.0, so signed zeros must match too.
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

bool SameFloats(const float* a, const float* b, long n)
{
    for (long i = 0; i < n; ++i)
        if (!SameFloat(a[i], b[i]))
            return false;
    return true;
}

// Everything but the buffer addresses and the announced block size.
void ExpectSameRecord(const CORE& a, const CORE& b, const std::string& where)
{
    // The bytes from maxBlock up to gain are skipped. The engines under test are built with other
    // maxBlock values than the model.
    EXPECT_EQ(std::memcmp(&a, &b, offsetof(CORE, maxBlock)), 0) << where;
    EXPECT_EQ(std::memcmp(&a.gain, &b.gain, offsetof(CORE, filter) - offsetof(CORE, gain)), 0) << where;
    for (int k = 0; k < 8; ++k) {
        const POLYFILTER& f = a.filter[k];
        const POLYFILTER& g = b.filter[k];
        // Filter bytes before x2 are compared raw. The four history values go through SameFloat,
        // since poison input can leave NaNs there.
        EXPECT_EQ(std::memcmp(&f, &g, offsetof(POLYFILTER, x2)), 0) << where << " filter " << k;
        for (float POLYFILTER::*history :
             {&POLYFILTER::x2, &POLYFILTER::x1, &POLYFILTER::y2, &POLYFILTER::y1})
            EXPECT_TRUE(SameFloat(f.*history, g.*history)) << where << " filter " << k;
        EXPECT_EQ(f.reserved, g.reserved) << where << " filter " << k;
    }
    // The rest of CORE from chunkLength on is compared raw, padding included.
    EXPECT_EQ(std::memcmp(&a.chunkLength, &b.chunkLength, sizeof(CORE) - offsetof(CORE, chunkLength)), 0)
        << where;
}

enum class Runner { Model, Sse2, Avx2, Avx2LibrarySine };

// Model maps to Sse2 here, but a Model engine never calls CoreProcessOn.
ClipPath PathOf(Runner r)
{
    return r == Runner::Avx2              ? ClipPath::Avx2
           : r == Runner::Avx2LibrarySine ? ClipPath::Avx2LibrarySine
                                          : ClipPath::Sse2;
}

class Engine {
public:
    Engine(Runner r, long maxBlock, long rate, long channels) : runner(r), channels(channels)
    {
        // Zeroing the whole record first makes padding bytes equal across engines, which the raw
        // memcmp ranges rely on.
        std::memset(&core, 0, sizeof core);
        EXPECT_EQ(CoreCreate(&core, maxBlock, channels, rate), 0);
    }
    ~Engine() { CoreDestroy(&core); }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void Set(const Settings& s)
    {
        CoreParameter(&core, s.bypass, 1, s.gain, s.limit[0], s.limit[1], s.limit[2], s.limit[3], s.soft,
                      s.band);
    }
    // Runs one block; unwritten output samples keep a marker.
    std::vector<std::vector<float>> Run(const std::vector<std::vector<float>>& in, long at, long n)
    {
        // The marker shows which samples a block left unwritten. Band 5 writes none, and the paths
        // must leave the same samples untouched.
        std::vector<std::vector<float>> out(channels, std::vector<float>(n, -7.0f));
        std::vector<float*> o;
        std::vector<const float*> i;
        for (long ch = 0; ch < channels; ++ch) {
            o.push_back(out[ch].data());
            // The input pointers start at frame at, so successive blocks walk one shared signal.
            i.push_back(in[ch].data() + at);
        }
        if (runner == Runner::Model)
            ModelProcess(&core, o.data(), i.data(), n, channels);
        else
            EXPECT_EQ(CoreProcessOn(PathOf(runner), &core, o.data(), i.data(), n, channels), 0);
        return out;
    }

    CORE core;

private:
    Runner runner;
    long channels;
};

// Partials in every band and noise; with `awkward`, now and then a signed
// zero, a subnormal or a spike, and in the last 150 frames values that leave
// the filters non-finite for good.
std::vector<std::vector<float>> Signal(long channels, long frames, float level, bool awkward)
{
    // These keep the filters finite: signed zeros, the smallest subnormal, a negative subnormal
    // below the normal float range, and two finite spikes.
    const float harmless[] = {0.0f, -0.0f, std::numeric_limits<float>::denorm_min(), -1e-39f, -2.5f, 40.0f};
    // Infinities, NaN and a value near the float maximum drive the filters non-finite.
    const float poison[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(), 3e38f};
    std::vector<std::vector<float>> data(channels, std::vector<float>(frames));
    // The fixed seed gives every engine and every run the same signal. The seed carries on from
    // channel to channel.
    unsigned seed = 99;
    for (long ch = 0; ch < channels; ++ch)
        for (long i = 0; i < frames; ++i) {
            // Linear congruential step. (seed >> 8) / 2^23 − 1 maps the top 24 bits into [-1, 1)
            // for the noise term.
            seed = seed * 1664525u + 1013904223u;
            const double t = i / 44100.0;
            data[ch][i] = static_cast<float>(
                level * (0.5 * std::sin(2 * M_PI * (70 + 30 * ch) * t) + 0.3 * std::sin(2 * M_PI * 900 * t) +
                         0.25 * std::sin(2 * M_PI * 5000 * t) + 0.2 * ((seed >> 8) / 8388608.0 - 1.0)));
            // Without awkward, or for roughly 52 of every 53 seeds, the sample stays the plain
            // mix.
            if (!awkward || seed % 53 != 0)
                continue;
            // Poison goes only into the last 150 frames, so most blocks are compared while the
            // filters are still finite.
            if (i >= frames - 150)
                data[ch][i] = poison[(seed >> 16) % std::size(poison)];
            else
                data[ch][i] = harmless[(seed >> 16) % std::size(harmless)];
        }
    return data;
}

// One parameter set: channels, band selection, knee width, gain, maxBlock for the paths, block
// sizes and whether the input is awkward.
struct PathCase {
    long channels;
    long band;
    float soft;
    float gain;
    long maxBlock;
    std::vector<long> blocks; // cycled
    bool awkward;
};

class ClipPaths : public testing::TestWithParam<PathCase> {};

TEST_P(ClipPaths, MatchModelAndEachOtherBitForBit)
{
    const PathCase& c = GetParam();
    Settings s;
    s.band = c.band;
    s.soft = c.soft;
    s.gain = c.gain;
    const long frames = 3000;
    const auto in = Signal(c.channels, frames, 1.0f, c.awkward);

    // The AVX2 runners join only when ClipAvx2Usable is true. Their engines are still constructed
    // but never run otherwise.
    std::vector<Runner> runners = {Runner::Model, Runner::Sse2};
    if (ClipAvx2Usable()) {
        runners.push_back(Runner::Avx2);
        runners.push_back(Runner::Avx2LibrarySine);
    }
    // The model takes the whole signal as maxBlock. The paths get the case's maxBlock, which some
    // cases exceed with their block sizes.
    Engine model(Runner::Model, frames, 44100, c.channels);
    Engine sse2(Runner::Sse2, c.maxBlock, 44100, c.channels);
    Engine avx2(Runner::Avx2, c.maxBlock, 44100, c.channels);
    Engine avx2LibrarySine(Runner::Avx2LibrarySine, c.maxBlock, 44100, c.channels);
    Engine* engines[] = {&model, &sse2, &avx2, &avx2LibrarySine};
    const char* const names[] = {"model", "SSE2", "AVX2", "AVX2 with the library sine"};

    long at = 0;
    for (size_t b = 0; at < frames; ++b) {
        // Block sizes cycle through the list, and the last block is cut to the frames left. For
        // example, {512} over 3000 frames gives five blocks of 512 and one of 440.
        const long n = std::min(c.blocks[b % c.blocks.size()], frames - at);
        // Sized for all four engines, although only the first runners.size() are filled.
        std::vector<std::vector<float>> out[std::size(engines)];
        for (size_t e = 0; e < runners.size(); ++e) {
            // Parameters are set before every block, so all engines see the same settings at the
            // same frames.
            engines[e]->Set(s);
            out[e] = engines[e]->Run(in, at, n);
        }
        // Each engine is compared with the model, index 0, after every block, so a divergence is
        // reported at the block where it starts.
        for (size_t e = 1; e < runners.size(); ++e) {
            const std::string where = names[e] + std::string(" block at ") + std::to_string(at);
            for (long ch = 0; ch < c.channels; ++ch)
                ASSERT_TRUE(SameFloats(out[e][ch].data(), out[0][ch].data(), n))
                    << where << " channel " << ch;
            ExpectSameRecord(engines[e]->core, model.core, where);
            // Stops at the first failing block, because once the states differ every later block
            // would fail too.
            if (HasFatalFailure() || HasNonfatalFailure())
                return;
        }
        at += n;
    }
}

// The cases cover mono and stereo, the all-band sum, solo bands 1 to 4 and out-of-range band 5.
// Knees range from 0 to 1 and gains from 0.25 to 16. Blocks run from single samples up to sizes
// above maxBlock, and some cases use awkward input.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipPaths,
    testing::Values(
        PathCase{2, 0, 0.5f, 1.0f, 512, {512}, false}, PathCase{2, 0, 1.0f, 1.0f, 512, {512}, false},
        PathCase{2, 0, 0.0f, 2.0f, 512, {100, 1, 63, 65, 7}, false},
        PathCase{1, 0, 0.5f, 4.0f, 512, {512, 13}, false}, PathCase{2, 1, 0.5f, 1.0f, 512, {300}, false},
        PathCase{2, 2, 0.2f, 4.0f, 64, {500}, false}, PathCase{1, 3, 1.0f, 0.25f, 1, {3, 1}, false},
        PathCase{2, 4, 0.7f, 16.0f, 512, {128}, false}, PathCase{2, 5, 0.5f, 1.0f, 512, {256, 31}, false},
        PathCase{2, 0, 0.5f, 1.0f, 97, {512, 5}, true}, PathCase{1, 0, 1.0f, 1.0f, 512, {512}, true},
        PathCase{2, 2, 0.0f, 1.0f, 512, {200}, true}, PathCase{2, 0, 0.3f, 3.0f, 512, {1, 2, 3, 4}, true}),
    [](const testing::TestParamInfo<PathCase>& info) {
        // The case index keeps names unique when channels and band repeat.
        return "Ch" + std::to_string(info.param.channels) + "Band" + std::to_string(info.param.band) + "_" +
               std::to_string(info.index);
    });

// Bypassed blocks between processed ones, of sizes that leave a history
// point half filled at either kind of block, in mono and stereo.
TEST(ClipPaths, BypassedBlocksBetweenProcessedOnesMatchTheModel)
{
    for (long channels : {1L, 2L}) {
        const long frames = 4000;
        const auto in = Signal(channels, frames, 1.0f, false);
        Engine model(Runner::Model, frames, 44100, channels);
        Engine sse2(Runner::Sse2, 512, 44100, channels);
        Engine avx2(Runner::Avx2, 512, 44100, channels);
        const long blocks[] = {333, 7, 219, 1, 512, 95, 221, 440};
        long at = 0;
        for (size_t b = 0; at < frames; ++b) {
            const long n = std::min(blocks[b % std::size(blocks)], frames - at);
            Settings s;
            // Two blocks of every three are bypassed (b % 3 != 2), so bypassed and processed runs
            // alternate across the irregular sizes.
            s.bypass = b % 3 != 2;
            model.Set(s);
            const auto expected = model.Run(in, at, n);
            for (Engine* e : {&sse2, &avx2}) {
                // AVX2 is skipped where the CPU cannot run it.
                if (e == &avx2 && !ClipAvx2Usable())
                    continue;
                const std::string where =
                    std::to_string(channels) + " channels, block at " + std::to_string(at);
                e->Set(s);
                const auto out = e->Run(in, at, n);
                for (long ch = 0; ch < channels; ++ch)
                    ASSERT_TRUE(SameFloats(out[ch].data(), expected[ch].data(), n)) << where;
                ExpectSameRecord(e->core, model.core, where);
            }
            at += n;
        }
    }
}

// Limits and knee widths outside what the processor passes take the same
// branches of the curve on both paths.
TEST(ClipPaths, UncheckedSettingsMatchTheModel)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float limit, soft;
    } curves[] = {{0.5f, 2.0f}, {0.5f, -0.25f}, {-0.5f, 0.2f}, {0.0f, 0.0f},    {nan, 0.5f},
                  {0.5f, nan},  {inf, inf},     {inf, 0.5f},   {1e-30f, 1e-30f}};
    // Level 2 with awkward input pushes the bands well past the limits and ends in poison.
    const auto in = Signal(2, 700, 2.0f, true);
    for (const auto& curve : curves) {
        Settings s;
        for (float& l : s.limit)
            l = curve.limit;
        s.soft = curve.soft;
        // Fresh engines for each curve keep a non-finite filter state from carrying into the next
        // curve. The paths split the 700 frames into blocks of at most 256.
        Engine model(Runner::Model, 700, 48000, 2);
        Engine sse2(Runner::Sse2, 256, 48000, 2);
        Engine avx2(Runner::Avx2, 256, 48000, 2);
        for (Engine* e : {&model, &sse2, &avx2})
            e->Set(s);
        const auto expected = model.Run(in, 0, 700);
        const std::string where = std::to_string(curve.limit) + " " + std::to_string(curve.soft);
        for (Engine* e : {&sse2, &avx2}) {
            if (e == &avx2 && !ClipAvx2Usable())
                continue;
            const auto out = e->Run(in, 0, 700);
            for (long ch = 0; ch < 2; ++ch)
                EXPECT_TRUE(SameFloats(out[ch].data(), expected[ch].data(), 700)) << where;
            ExpectSameRecord(e->core, model.core, where);
        }
    }
}

} // namespace
