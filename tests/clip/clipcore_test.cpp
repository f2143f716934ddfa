/*
 * Tests the four-band clipper core through its C entry points, each working on a caller-owned CORE
 * record: create, set parameters, process blocks, clear, destroy. The main check runs a per-frame
 * reference made of four Polyfilter stages per channel, fixed band gains and Clip_Soft, and
 * demands bit-identical output and peaks. Other tests pin the defaults after creation, filter
 * design, the learn switch, bypass, the per-chunk peak histories and independence from block
 * splitting. They also cover refusals on null records, missing pointers, unusable block sizes and
 * a destroyed record.
 */
#include "Zelk4BandClip/source/plugcore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Mirrors the CoreParameter argument list. Its limits (0.804) and soft value differ from what
// CoreCreate sets (0.5 and 1.0), so calling Set visibly changes the core.
struct Settings {
    long bypass = 0, learn = 0;
    float gain = 1.0f;
    float limit[4] = {0.804f, 0.804f, 0.804f, 0.804f};
    float soft = 0.5f;
    long band = 0;
};

// Owns an engine record the way the processor does: zeroed, created, destroyed.
class Engine {
public:
    // Channels default to 2, so tests that give only a block size and rate run in stereo.
    explicit Engine(long maxBlock = 512, long rate = 44100, long channels = 2)
    {
        std::memset(&core, 0xAB, sizeof core); // creation must not depend on prior content
        // status keeps the creation result; a block size that cannot be served leaves
        // kCoreNoBuffers here, and the record is still used by the error tests.
        status = CoreCreate(&core, maxBlock, channels, rate);
    }
    // Runs even after a test has destroyed the record itself, relying on a repeated CoreDestroy
    // returning 0.
    ~Engine() { CoreDestroy(&core); }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    long Set(const Settings& s)
    {
        return CoreParameter(&core, s.bypass, s.learn, s.gain, s.limit[0], s.limit[1], s.limit[2], s.limit[3],
                             s.soft, s.band);
    }

    // Public so tests can read and preset fields such as learnState and learnedPeak directly.
    CORE core;
    long status;
};

// Planar test signal: several partials across the bands plus a pseudo-random
// part, loud enough to drive every band into its knee.
struct Signal {
    // With level 1 the samples stay within ±1.2 (0.5 + 0.3 + 0.25 + 0.15); level 0 gives a silent
    // buffer used for outputs.
    Signal(long channels, long frames, float level = 1.0f) : data(channels, std::vector<float>(frames))
    {
        // One generator runs through all channels, so channel 1 gets different noise, and its low
        // partial sits 20 Hz higher.
        unsigned seed = 12345;
        for (long ch = 0; ch < channels; ++ch)
            for (long i = 0; i < frames; ++i) {
                seed = seed * 1664525u + 1013904223u;
                const double t = i / 44100.0;
                // seed >> 8 leaves a 24-bit value; divided by 8388608 and less 1, it lies in [-1,
                // 1). Time is always measured at 44100 Hz, whatever rate the engine uses.
                const double v = 0.5 * std::sin(2 * M_PI * (90 + 20 * ch) * t) +
                                 0.3 * std::sin(2 * M_PI * 650 * t) + 0.25 * std::sin(2 * M_PI * 3100 * t) +
                                 0.15 * ((seed >> 8) / 8388608.0 - 1.0);
                data[ch][i] = static_cast<float>(level * v);
            }
    }
    // Each pointer starts at frame at, so a block can be processed inside the longer signal.
    std::vector<float*> Pointers(long at = 0)
    {
        std::vector<float*> p;
        for (auto& ch : data)
            p.push_back(ch.data() + at);
        return p;
    }
    std::vector<std::vector<float>> data;
};

// Runs `frames` of `in` through the engine in blocks of the given sizes (cycled).
std::vector<std::vector<float>> RunBlocks(CORE* core, Signal& in, const std::vector<long>& sizes)
{
    const long channels = static_cast<long>(in.data.size());
    const long frames = static_cast<long>(in.data[0].size());
    // Output starts silent, so any frames a block fails to write stay at zero.
    Signal out(channels, frames, 0.0f);
    long at = 0;
    // The size list repeats until the signal is used up, and the last block is cut to what
    // remains: 3000 frames in blocks of 512 end with a 440-frame block.
    for (size_t b = 0; at < frames; ++b) {
        const long n = std::min(sizes[b % sizes.size()], frames - at);
        std::vector<float*> o = out.Pointers(at);
        std::vector<float*> i = in.Pointers(at);
        EXPECT_EQ(CoreProcess(core, o.data(), i.data(), n, channels), 0);
        at += n;
    }
    return out.data;
}

// Straightforward per-frame model of the signal path built from the modules.
class Reference {
public:
    Reference(long rate, const Settings& s) : s_(s)
    {
        // Types and corner frequencies must equal the core's bands: lowpass at 200 Hz, bandpass at
        // 300 and 2000 Hz, highpass at 2500 Hz, each with level 1 and q 0.5.
        const long types[4] = {kPolyfilterLowpass, kPolyfilterBandpass, kPolyfilterBandpass,
                               kPolyfilterHighpass};
        const long hz[4] = {200, 300, 2000, 2500};
        for (auto& channel : filter_)
            for (int k = 0; k < 4; ++k) {
                PolyfilterCreate(&channel[k], rate);
                PolyfilterParameter(&channel[k], types[k], hz[k], 1, 0.5f);
            }
    }
    // Bands after makeup gain for one sample of one channel.
    void Bands(int ch, float x, float band[4])
    {
        // Makeup gain is applied before filtering, so it also drives how hard each band meets its
        // limit.
        const float gained = x * s_.gain;
        for (int k = 0; k < 4; ++k)
            PolyfilterProcess(&filter_[ch][k], &band[k], &gained, 1);
        // Gains 1.1 and 2.4 are applied in double and rounded once to float, and band 2's 2.0f in
        // float; these roundings must equal the core's for the exact comparison.
        band[0] = static_cast<float>(band[0] * 1.1);
        band[1] = static_cast<float>(band[1] * 2.4);
        band[2] = band[2] * 2.0f;
    }
    float Out(const float band[4]) const
    {
        // A band setting of 1 to 4 returns only that band, clipped. Otherwise all four clipped
        // bands are summed in order 0 to 3, since float addition depends on order.
        if (s_.band >= 1 && s_.band <= 4)
            return Clip_Soft(band[s_.band - 1], s_.limit[s_.band - 1], s_.soft);
        float y = 0.0f;
        for (int k = 0; k < 4; ++k)
            y = y + Clip_Soft(band[k], s_.limit[k], s_.soft);
        return y;
    }

private:
    Settings s_;
    // Two channels of four filters, each keeping its own state from sample to sample.
    POLYFILTER filter_[2][4];
};

struct PathCase {
    long channels;
    long band;
    float soft;
    float gain;
};

class ClipCorePath : public testing::TestWithParam<PathCase> {};

TEST_P(ClipCorePath, MatchesModelBitForBitWithPeaks)
{
    const PathCase& c = GetParam();
    Settings s;
    s.band = c.band;
    s.soft = c.soft;
    s.gain = c.gain;
    s.limit[0] = 0.3f;
    s.limit[1] = 0.5f;
    s.limit[2] = 0.804f;
    s.limit[3] = 1.0f;
    Engine e(512, 44100, c.channels);
    ASSERT_EQ(e.status, 0);
    Reference ref(44100, s);
    Signal in(c.channels, 2000);
    std::vector<std::vector<float>> out;
    float inPeak = 0, outPeak = 0, bandPeak[4] = {};
    // Parameters are set again before each 500-frame block while the reference filters never
    // restart, so exact equality also shows that repeating CoreParameter leaves filter state
    // alone.
    for (long at = 0; at < 2000; at += 500) {
        ASSERT_EQ(e.Set(s), 0);
        Signal block(c.channels, 500, 0.0f);
        std::vector<float*> o = block.Pointers();
        std::vector<float*> i = in.Pointers(at);
        ASSERT_EQ(CoreProcess(&e.core, o.data(), i.data(), 500, c.channels), 0);
        // Reset per block because the core reports peaks for the latest block only.
        inPeak = outPeak = 0;
        std::fill(bandPeak, bandPeak + 4, 0.0f);
        for (long f = 0; f < 500; ++f)
            for (long ch = 0; ch < c.channels; ++ch) {
                float band[4];
                ref.Bands(ch, in.data[ch][at + f], band);
                const float y = ref.Out(band);
                ASSERT_EQ(block.data[ch][f], y) << "frame " << at + f << " channel " << ch;
                inPeak = std::max(inPeak, std::fabs(in.data[ch][at + f] * s.gain));
                outPeak = std::max(outPeak, std::fabs(y));
                for (int k = 0; k < 4; ++k)
                    bandPeak[k] = std::max(bandPeak[k], std::fabs(band[k]));
            }
    }
    // Peaks describe the last block only.
    EXPECT_EQ(e.core.outPeak, outPeak);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(e.core.bandPeak[k].value, bandPeak[k]) << k;
    // With a solo band the core reports that band's peak as its input peak; with band 0 it reports
    // the peak of the gained input.
    EXPECT_EQ(e.core.inPeak, c.band == 0 ? inPeak : bandPeak[c.band - 1]);
    // Rules out a run where everything is silent and matches trivially.
    EXPECT_GT(outPeak, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ClipCorePath,
                         testing::Values(PathCase{1, 0, 0.5f, 1.0f}, PathCase{2, 0, 0.5f, 1.0f},
                                         PathCase{2, 0, 0.0f, 2.0f}, PathCase{2, 0, 1.0f, 0.25f},
                                         PathCase{1, 1, 0.5f, 1.0f}, PathCase{2, 2, 0.2f, 4.0f},
                                         PathCase{2, 3, 1.0f, 1.0f}, PathCase{1, 4, 0.0f, 16.0f}),
                         [](const testing::TestParamInfo<PathCase>& info) {
                             // The index keeps names unique, since Ch2Band0 occurs three times.
                             return "Ch" + std::to_string(info.param.channels) + "Band" +
                                    std::to_string(info.param.band) + "_" + std::to_string(info.index);
                         });

TEST(ClipCore, CreateSetsDefaultsAndDefinedBytes)
{
    const struct {
        long rate, chunk;
    } rates[] = {{44100, 220}, {48000, 240}, {96000, 480}, {150, 0}};
    for (const auto& r : rates) {
        Engine e(256, r.rate);
        ASSERT_EQ(e.status, 0);
        const CORE& c = e.core;
        EXPECT_EQ(c.channels, 2);
        EXPECT_EQ(c.sampleRate, r.rate);
        EXPECT_EQ(c.maxBlock, 256);
        EXPECT_EQ(c.chunkLength, r.chunk);
        EXPECT_EQ(c.gain, 1.0f);
        EXPECT_EQ(c.soft, 1.0f);
        EXPECT_EQ(c.band, 0);
        EXPECT_EQ(c.bypass, 0);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(c.limit[k], 0.5f);
            EXPECT_EQ(c.bandPeak[k].value, 0.0f);
            EXPECT_EQ(c.bandPeak[k].reserved, 0u);
            EXPECT_EQ(c.learnedPeak[k], 0.0f);
        }
        for (const POLYFILTER& f : c.filter) {
            EXPECT_EQ(f.sampleRate, r.rate);
            EXPECT_EQ(f.a0, 1.0f);
            EXPECT_EQ(f.y1, 0.0f);
            const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&f);
            // These bytes started as 0xAB from the Engine constructor, so zero here shows that
            // creation writes them.
            for (size_t b : {12, 13, 14, 15, 72, 73, 74, 75, 76, 77, 78, 79})
                EXPECT_EQ(bytes[b], 0) << b;
        }
        for (float* b : c.buffer)
            EXPECT_NE(b, nullptr);
        EXPECT_EQ(c.inWave.count, 0);
        EXPECT_EQ(c.outWave.peak[17], 0.0f);
    }
}

TEST(ClipCore, ParameterDesignsAllEightFilters)
{
    Engine e(64, 44100);
    // Copied before design, to show that CoreParameter leaves the running filter state (x1)
    // untouched.
    const POLYFILTER before = e.core.filter[5];
    ASSERT_EQ(e.Set(Settings{}), 0);
    const long types[4] = {kPolyfilterLowpass, kPolyfilterBandpass, kPolyfilterBandpass, kPolyfilterHighpass};
    // Frequencies are stored relative to half the rate: 200 / 22050 for the first band at 44100
    // Hz.
    const float w[4] = {200 / 22050.0f, 300 / 22050.0f, 2000 / 22050.0f, 2500 / 22050.0f};
    for (int k = 0; k < 8; ++k) {
        const POLYFILTER& f = e.core.filter[k];
        // k % 4 picks the band for both halves of the eight-filter array.
        EXPECT_EQ(f.type, types[k % 4]) << k;
        EXPECT_FLOAT_EQ(f.frequency, w[k % 4]) << k;
        EXPECT_EQ(f.q, 0.5f);
        EXPECT_EQ(f.level, 1.0f);
        // The six floats starting at a2 must be byte-equal to those of the same band in the first
        // half, so both halves carry identical coefficients.
        EXPECT_EQ(std::memcmp(&f.a2, &e.core.filter[k % 4].a2, 6 * sizeof(float)), 0) << k;
    }
    EXPECT_NEAR(e.core.filter[0].b0, 0.0002029836, 1e-10);
    EXPECT_NEAR(e.core.filter[2].a1, -1.919351, 1e-6);
    EXPECT_NEAR(e.core.filter[7].b1, -1.937232, 1e-6);
    EXPECT_EQ(e.core.filter[5].x1, before.x1);
}

TEST(ClipCore, LearnSwitchStates)
{
    const struct {
        int64_t stateBefore;
        long learn;
        int64_t stateAfter;
        bool cleared;
    } cases[] = {
        {0, 1, 1, true},  {1, 1, 1, false}, {1, 0, 0, false},
        {0, 0, 0, false}, {0, 2, 0, false}, {1, -1, 1, false},
    };
    // Only a change of learn from 0 to 1 clears the learned peaks. Values other than 0 and 1 leave
    // learnState as it was, and switching off keeps the peaks.
    for (const auto& c : cases) {
        Engine e(64);
        e.core.learnState = c.stateBefore;
        std::fill(e.core.learnedPeak, e.core.learnedPeak + 4, 0.7f);
        Settings s;
        s.learn = c.learn;
        e.Set(s);
        EXPECT_EQ(e.core.learnState, c.stateAfter) << c.stateBefore << " " << c.learn;
        EXPECT_EQ(e.core.learnedPeak[2], c.cleared ? 0.0f : 0.7f) << c.stateBefore << " " << c.learn;
    }
}

TEST(ClipCore, LearnKeepsRunningMaximumOfProcessedBlocks)
{
    Engine e(512);
    Settings s;
    s.learn = 1;
    e.Set(s);
    Signal loud(2, 512, 1.0f), quiet(2, 512, 0.1f);
    RunBlocks(&e.core, loud, {512});
    float learned[4];
    for (int k = 0; k < 4; ++k) {
        learned[k] = e.core.learnedPeak[k];
        EXPECT_EQ(learned[k], e.core.bandPeak[k].value);
        EXPECT_GT(learned[k], 0.0f);
    }
    // Setting learn to 1 while already learning does not clear, so the quiet block can be compared
    // against the loud maxima.
    e.Set(s);
    RunBlocks(&e.core, quiet, {512});
    for (int k = 0; k < 4; ++k) {
        EXPECT_LT(e.core.bandPeak[k].value, learned[k]);
        EXPECT_EQ(e.core.learnedPeak[k], learned[k]);
    }
    // A bypassed block while learning changes nothing.
    s.bypass = 1;
    e.Set(s);
    Signal louder(2, 512, 3.0f);
    RunBlocks(&e.core, louder, {512});
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(e.core.learnedPeak[k], learned[k]);
    // Off keeps them; on again (here while bypassed) clears them at once.
    s.learn = 0;
    e.Set(s);
    EXPECT_EQ(e.core.learnedPeak[0], learned[0]);
    s.learn = 1;
    e.Set(s);
    for (float p : e.core.learnedPeak)
        EXPECT_EQ(p, 0.0f);
    // Not learning: processed blocks leave them alone.
    s = Settings{};
    e.Set(s);
    RunBlocks(&e.core, loud, {512});
    for (float p : e.core.learnedPeak)
        EXPECT_EQ(p, 0.0f);
}

TEST(ClipCore, BypassPassesInputAndRecordsItsHistory)
{
    for (long channels : {1L, 2L}) {
        Engine e(512, 44100, channels);
        Settings s;
        s.learn = 1;
        e.Set(s);
        s.bypass = 1;
        e.Set(s);
        // Filled after learning was switched on, so that switch cannot clear them; bypass must
        // then leave them as they are.
        std::fill(e.core.learnedPeak, e.core.learnedPeak + 4, 0.25f);
        Signal in(channels, 512, 2.0f);
        const auto out = RunBlocks(&e.core, in, {512});
        for (long ch = 0; ch < channels; ++ch)
            EXPECT_EQ(out[ch], in.data[ch]) << channels;
        // Bypass leaves the level meters at zero even with a 2.0 input.
        EXPECT_EQ(e.core.inPeak, 0.0f);
        EXPECT_EQ(e.core.outPeak, 0.0f);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(e.core.bandPeak[k].value, 0.0f);
            EXPECT_EQ(e.core.learnedPeak[k], 0.25f);
        }
        // One point per 220 frames of all channels.
        for (const WAVEFORM* w : {&e.core.inWave, &e.core.outWave}) {
            EXPECT_EQ(w->count, 2) << channels;
            // 512 frames at 220 per point give two points and 72 leftover frames. The input
            // counter counts samples of all channels, while in bypass the output counter counts
            // only 72.
            EXPECT_EQ(w->counter, w == &e.core.inWave ? 72 * channels : 72);
        }
        for (int p = 0; p < 2; ++p) {
            float peak = 0.0f;
            for (long ch = 0; ch < channels; ++ch)
                for (int i = 220 * p; i < 220 * (p + 1); ++i)
                    peak = std::max(peak, std::fabs(in.data[ch][i]));
            EXPECT_EQ(e.core.inWave.peak[p], peak);
            EXPECT_EQ(e.core.outWave.peak[p], 0.0f);
        }
        // The filters did not run.
        EXPECT_EQ(e.core.filter[0].x1, 0.0f);
    }
}

TEST(ClipCore, StereoPeaksAndHistoriesCoverBothChannels)
{
    Engine e(512);
    e.Set(Settings{});
    Signal in(2, 512);
    // Channel 1 is a hundredth of channel 0, so a peak taken from one channel only would change
    // once the channels are swapped.
    for (float& v : in.data[1])
        v *= 0.01f;
    Signal swapped(2, 512);
    swapped.data[0] = in.data[1];
    swapped.data[1] = in.data[0];

    const auto out = RunBlocks(&e.core, in, {512});
    const CORE first = e.core;
    Engine f(512);
    f.Set(Settings{});
    RunBlocks(&f.core, swapped, {512});
    EXPECT_EQ(first.inPeak, f.core.inPeak);
    EXPECT_EQ(first.outPeak, f.core.outPeak);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(first.bandPeak[k].value, f.core.bandPeak[k].value);
    // 512 frames of two channels with points of 220 frames.
    EXPECT_EQ(first.inWave.count, 2);
    // 72 leftover frames on each of two channels give 144.
    EXPECT_EQ(first.inWave.counter, 144);
    EXPECT_EQ(first.outWave.count, 2);
    EXPECT_EQ(first.outWave.counter, 144);
    EXPECT_EQ(std::memcmp(first.inWave.peak, f.core.inWave.peak, sizeof first.inWave.peak), 0);
    // Point 2 covers frames 440 to 511: it is still filling, but its peak is already stored.
    for (int p = 0; p < 3; ++p) {
        float peak = 0.0f;
        for (int i = 220 * p; i < std::min(220 * (p + 1), 512); ++i)
            peak = std::max({peak, std::fabs(out[0][i]), std::fabs(out[1][i])});
        EXPECT_EQ(first.outWave.peak[p], peak) << p;
    }
}

// Everything but the buffer addresses and the announced block size.
void ExpectSameState(const CORE& a, const CORE& b)
{
    // Compares the bytes from gain up to buffer, and from chunkLength to the end, skipping
    // whatever lies between; this depends on the field order of CORE.
    EXPECT_EQ(std::memcmp(&a.gain, &b.gain, offsetof(CORE, buffer) - offsetof(CORE, gain)), 0);
    EXPECT_EQ(std::memcmp(&a.chunkLength, &b.chunkLength, sizeof(CORE) - offsetof(CORE, chunkLength)), 0);
}

TEST(ClipCore, BlockSizesDoNotChangeTheResult)
{
    for (long channels : {1L, 2L}) {
        Signal in(channels, 3000);
        Engine whole(3000, 44100, channels);
        whole.Set(Settings{});
        const auto expected = RunBlocks(&whole.core, in, {3000});
        // The splits include single-frame blocks and an uneven cycle, so block boundaries fall at
        // many different frames.
        const std::vector<std::vector<long>> splits = {{1}, {512}, {1, 7, 100, 1, 511}};
        for (const auto& sizes : splits) {
            Engine e(512, 44100, channels);
            e.Set(Settings{});
            EXPECT_EQ(RunBlocks(&e.core, in, sizes), expected) << channels << " " << sizes.size();
            // Filter states must also end byte-equal, not just the output.
            EXPECT_EQ(std::memcmp(e.core.filter, whole.core.filter, sizeof e.core.filter), 0);
        }
    }
}

TEST(ClipCore, BlockLongerThanMaximumRunsAsOneBlock)
{
    for (long channels : {1L, 2L}) {
        Settings s;
        s.learn = 1;
        Signal in(channels, 1500);
        Engine whole(1500, 44100, channels);
        whole.Set(s);
        const auto expected = RunBlocks(&whole.core, in, {1500});
        // Each maxBlock is below the 1500-frame block, which must still give the same output and
        // state as an engine created for 1500.
        for (long maxBlock : {1L, 64L, 1499L}) {
            Engine e(maxBlock, 44100, channels);
            e.Set(s);
            EXPECT_EQ(RunBlocks(&e.core, in, {1500}), expected) << maxBlock;
            ExpectSameState(e.core, whole.core);
        }
        // In place too.
        Engine e(64, 44100, channels);
        e.Set(s);
        // The same arrays serve as input and output.
        std::vector<float*> p = in.Pointers();
        ASSERT_EQ(CoreProcess(&e.core, p.data(), p.data(), 1500, channels), 0);
        EXPECT_EQ(in.data, expected);
    }
}

TEST(ClipCore, LongBlockFillsHistoriesAt256Points)
{
    // 8000 Hz: 40 frames per point.
    const long frames = 256 * 40 + 100;
    Engine e(frames, 8000, 1);
    e.Set(Settings{});
    Signal in(1, frames);
    // These frames follow 256 full points. The history stops at 256, so none of these samples may
    // reach a point.
    for (long i = 256 * 40; i < frames; ++i)
        in.data[0][i] = 50.0f; // would dominate any point it reached
    RunBlocks(&e.core, in, {frames});
    for (const WAVEFORM* w : {&e.core.inWave, &e.core.outWave}) {
        EXPECT_EQ(w->count, 256);
        EXPECT_LT(w->peak[255], 5.0f);
    }
}

TEST(ClipCore, RateBelow200MakesEverySampleAPoint)
{
    Engine e(16, 150, 1);
    Settings s;
    s.band = 2;
    e.Set(s);
    Signal in(1, 10);
    const auto out = RunBlocks(&e.core, in, {10});
    // 150 / 200 rounds to 0 frames per point, and the core then records one point per sample.
    EXPECT_EQ(e.core.chunkLength, 0);
    EXPECT_EQ(e.core.inWave.count, 10);
    EXPECT_EQ(e.core.outWave.count, 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(e.core.outWave.peak[i], std::fabs(out[0][i]));
}

TEST(ClipCore, HistoryPointSpanningBlocksKeepsFilling)
{
    Engine e(128, 44100, 1);
    e.Set(Settings{});
    Signal first(1, 256), second(1, 128);
    RunBlocks(&e.core, first, {128});
    EXPECT_EQ(e.core.inWave.count, 1);
    // After two 128-frame blocks, the second block completes the first point and has 36 frames
    // left over.
    EXPECT_EQ(e.core.inWave.counter, 36);
    // The next 128 frames complete no point (36 + 128 is below 220). Count and counter reflect the
    // latest block only, so they read 0 and 128 while the point keeps filling.
    RunBlocks(&e.core, second, {128});
    EXPECT_EQ(e.core.inWave.count, 0);
    EXPECT_EQ(e.core.inWave.counter, 128);
}

TEST(ClipCore, UnknownBandWritesNoOutputAndNoHistory)
{
    // The filters and band peaks still run for an out-of-range band, but the output and histories
    // are skipped.
    for (long band : {5L, -1L}) {
        Engine e(64, 44100, 1);
        Settings s;
        s.band = band;
        e.Set(s);
        std::vector<float> in(64, 0.5f), out(64, 9.0f);
        float* o = out.data();
        const float* i = in.data();
        EXPECT_EQ(CoreProcess(&e.core, &o, &i, 64, 1), 0);
        EXPECT_EQ(out, std::vector<float>(64, 9.0f));
        EXPECT_EQ(e.core.inWave.counter, 0);
        EXPECT_EQ(e.core.outWave.counter, 0);
        EXPECT_GT(e.core.bandPeak[0].value, 0.0f);
    }
}

TEST(ClipCore, OtherChannelCountsLeaveOutputUntouched)
{
    Engine e(64);
    e.Set(Settings{});
    std::vector<float> buf(64, 0.5f), out(64, 9.0f);
    float* o[3] = {out.data(), out.data(), out.data()};
    const float* i[3] = {buf.data(), buf.data(), buf.data()};
    // Any channel count other than 1 or 2 returns 0 without writing.
    for (long channels : {0L, 3L, -2L}) {
        EXPECT_EQ(CoreProcess(&e.core, o, i, 64, channels), 0);
        EXPECT_EQ(out, std::vector<float>(64, 9.0f));
    }
}

TEST(ClipCore, MissingChannelPointersAreRefusedWithSilence)
{
    Engine e(64);
    e.Set(Settings{});
    std::vector<float> in(64, 0.5f), left(64, 9.0f), right(64, 9.0f);
    const float* inputs[2] = {in.data(), nullptr};
    float* outputs[2] = {left.data(), right.data()};
    // A missing input channel refuses the whole block and zeroes every output that has a pointer,
    // the left one included.
    EXPECT_EQ(CoreProcess(&e.core, outputs, inputs, 64, 2), kCoreNoBuffers);
    EXPECT_EQ(left, std::vector<float>(64, 0.0f));
    EXPECT_EQ(right, std::vector<float>(64, 0.0f));

    inputs[1] = in.data();
    outputs[0] = nullptr;
    std::fill(right.begin(), right.end(), 9.0f);
    EXPECT_EQ(CoreProcess(&e.core, outputs, inputs, 64, 2), kCoreNoBuffers);
    EXPECT_EQ(right, std::vector<float>(64, 0.0f));

    // A null pointer array is refused the same way; with a null input array, the outputs are still
    // silenced.
    EXPECT_EQ(CoreProcess(&e.core, nullptr, inputs, 64, 2), kCoreNoBuffers);
    outputs[0] = left.data();
    std::fill(left.begin(), left.end(), 9.0f);
    EXPECT_EQ(CoreProcess(&e.core, outputs, nullptr, 64, 2), kCoreNoBuffers);
    EXPECT_EQ(left, std::vector<float>(64, 0.0f));
}

TEST(ClipCore, WithoutWorkBuffersBlocksAreSilentAndRefused)
{
    std::vector<long> sizes = {0, -5, LONG_MAX};
#if !defined(__SANITIZE_ADDRESS__)
    sizes.push_back(1L << 60); // a real allocation failure
#endif
    for (long maxBlock : sizes) {
        Engine e(maxBlock);
        // Each of these sizes must leave every work buffer null and report kCoreNoBuffers.
        EXPECT_EQ(e.status, kCoreNoBuffers) << maxBlock;
        for (float* b : e.core.buffer)
            EXPECT_EQ(b, nullptr);
        for (long bypass : {0L, 1L}) {
            Settings s;
            s.bypass = bypass;
            // Parameters still take effect without buffers. Only processing refuses, and it
            // silences the output even when bypassed.
            EXPECT_EQ(e.Set(s), 0);
            std::vector<float> in(32, 0.5f), out(32, 9.0f);
            float* o = out.data();
            const float* i = in.data();
            EXPECT_EQ(CoreProcess(&e.core, &o, &i, 32, 1), kCoreNoBuffers);
            EXPECT_EQ(out, std::vector<float>(32, 0.0f));
        }
    }
}

TEST(ClipCore, DestroyReleasesBuffersAndLaterBlocksAreSilent)
{
    Engine e(64);
    e.Set(Settings{});
    EXPECT_EQ(CoreDestroy(&e.core), 0);
    // Destroy clears channels and rate but leaves maxBlock at 64.
    EXPECT_EQ(e.core.channels, 0);
    EXPECT_EQ(e.core.sampleRate, 0);
    EXPECT_EQ(e.core.maxBlock, 64);
    for (float* b : e.core.buffer)
        EXPECT_EQ(b, nullptr);
    std::vector<float> in(16, 0.5f), out(16, 9.0f);
    float* o = out.data();
    const float* i = in.data();
    EXPECT_EQ(CoreProcess(&e.core, &o, &i, 16, 1), kCoreNoBuffers);
    EXPECT_EQ(out, std::vector<float>(16, 0.0f));
    EXPECT_EQ(CoreDestroy(&e.core), 0); // twice is harmless
}

TEST(ClipCore, EmptyBlockWritesNothing)
{
    Engine e(64);
    e.Set(Settings{});
    std::vector<float> buf(4, 9.0f);
    float* o[2] = {buf.data(), buf.data()};
    const float* i[2] = {buf.data(), buf.data()};
    for (long n : {0L, -3L})
        EXPECT_EQ(CoreProcess(&e.core, o, i, n, 2), 0);
    EXPECT_EQ(buf, std::vector<float>(4, 9.0f));
    EXPECT_EQ(e.core.filter[0].x1, 0.0f);
}

TEST(ClipCore, ClearResetsPeaksOnly)
{
    Engine e(512);
    Settings s;
    s.learn = 1;
    s.soft = 0.25f;
    e.Set(s);
    Signal in(2, 512);
    RunBlocks(&e.core, in, {512});
    const POLYFILTER filter = e.core.filter[3];
    // Clear zeroes the meters and learned peaks but keeps the settings, learnState, the histories
    // and the filter state.
    EXPECT_EQ(CoreClear(&e.core), 0);
    EXPECT_EQ(e.core.inPeak, 0.0f);
    EXPECT_EQ(e.core.outPeak, 0.0f);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(e.core.bandPeak[k].value, 0.0f);
        EXPECT_EQ(e.core.learnedPeak[k], 0.0f);
    }
    EXPECT_EQ(e.core.soft, 0.25f);
    EXPECT_EQ(e.core.learnState, 1);
    EXPECT_EQ(e.core.inWave.count, 2);
    EXPECT_EQ(std::memcmp(&filter, &e.core.filter[3], sizeof filter), 0);
}

TEST(ClipCore, NullRecordIsRefused)
{
    float s = 0.0f;
    float* o = &s;
    const float* i = &s;
    // Each entry point reports kCoreNoRecord for a null record.
    EXPECT_EQ(CoreCreate(nullptr, 64, 2, 44100), kCoreNoRecord);
    EXPECT_EQ(CoreParameter(nullptr, 0, 0, 1, 1, 1, 1, 1, 1, 0), kCoreNoRecord);
    EXPECT_EQ(CoreProcess(nullptr, &o, &i, 1, 1), kCoreNoRecord);
    EXPECT_EQ(CoreClear(nullptr), kCoreNoRecord);
    EXPECT_EQ(CoreDestroy(nullptr), kCoreNoRecord);
}

} // namespace
