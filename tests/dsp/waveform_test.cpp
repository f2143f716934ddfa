/*
 * Exercises a peak-history recorder. WaveformSample folds each sample's magnitude into the point
 * at peak[count] and counts it in counter. After chunk samples it completes that point and moves
 * to the next. Once 256 points are complete it returns −1 and ignores further samples.
 * WaveformStart clears the history only when a point has completed; otherwise the partial point
 * carries over into the next block.
 */
#include "dsp/waveform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Signed ramp-like signal with distinct magnitudes, negative on odd indices.
float Sample(int i)
{
    // Magnitudes (i·37 mod 101) / 100 differ from one index to the next, and odd indices are
    // negative, so a test can only pass if peaks are taken of absolute values.
    const float m = static_cast<float>((i * 37) % 101) / 100.0f;
    return (i % 2) ? -m : m;
}

float PeakOf(int from, int to)
{
    float p = 0.0f;
    for (int i = from; i < to; ++i)
        p = std::max(p, std::fabs(Sample(i)));
    return p;
}

WAVEFORM Fresh()
{
    WAVEFORM w;
    // Garbage is written first, so the test proves that WaveformInit clears every field.
    std::fill(std::begin(w.peak), std::end(w.peak), 9.0f);
    w.count = 77;
    w.counter = 5;
    WaveformInit(&w);
    return w;
}

TEST(Waveform, InitClearsEverything)
{
    const WAVEFORM w = Fresh();
    EXPECT_EQ(w.count, 0);
    EXPECT_EQ(w.counter, 0);
    for (float p : w.peak)
        EXPECT_EQ(p, 0.0f);
}

// 512 samples at chunk 220 complete two points and leave 72 samples (512 − 440) in the third.
TEST(Waveform, OneBlockOf512WithChunk220)
{
    WAVEFORM w = Fresh();
    WaveformStart(&w);
    for (int i = 0; i < 512; ++i)
        EXPECT_EQ(WaveformSample(&w, Sample(i), 220), 0);
    EXPECT_EQ(w.count, 2);
    EXPECT_EQ(w.counter, 72);
    EXPECT_EQ(w.peak[0], PeakOf(0, 220));
    EXPECT_EQ(w.peak[1], PeakOf(220, 440));
    EXPECT_EQ(w.peak[2], PeakOf(440, 512));
    EXPECT_EQ(w.peak[3], 0.0f);
}

// After 128 samples no point has completed, so Start keeps the partial one. 256 samples then give
// one point plus 36 samples. The next Start clears everything.
TEST(Waveform, PartialPointSpansBlocksUntilAPointCompletes)
{
    WAVEFORM w = Fresh();
    int pos = 0;
    auto block = [&] {
        WaveformStart(&w);
        for (int i = 0; i < 128; ++i, ++pos)
            WaveformSample(&w, Sample(pos), 220);
    };
    block();
    EXPECT_EQ(w.count, 0);
    EXPECT_EQ(w.counter, 128);
    block();
    EXPECT_EQ(w.count, 1);
    EXPECT_EQ(w.counter, 36);
    EXPECT_EQ(w.peak[0], PeakOf(0, 220));
    EXPECT_EQ(w.peak[1], PeakOf(220, 256));
    WaveformStart(&w);
    EXPECT_EQ(w.count, 0);
    EXPECT_EQ(w.counter, 0);
    EXPECT_EQ(w.peak[0], 0.0f);
    EXPECT_EQ(w.peak[1], 0.0f);
}

TEST(Waveform, ZerosAndNaNLeaveAPointAtZero)
{
    WAVEFORM w = Fresh();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float s : {0.0f, -0.0f, nan, 0.0f})
        WaveformSample(&w, s, 4);
    EXPECT_EQ(w.count, 1);
    EXPECT_EQ(w.peak[0], 0.0f);
    for (float s : {nan, -0.5f, nan, 0.25f})
        WaveformSample(&w, s, 4);
    EXPECT_EQ(w.peak[1], 0.5f);
}

// The sample that completes the 256th point already returns −1. After that, samples leave the
// record byte-identical until Start.
TEST(Waveform, FullHistoryIgnoresFurtherSamples)
{
    const long chunk = 3;
    WAVEFORM w = Fresh();
    int i = 0;
    for (; i < 256 * chunk - 1; ++i)
        ASSERT_EQ(WaveformSample(&w, Sample(i), chunk), 0) << i;
    EXPECT_EQ(WaveformSample(&w, Sample(i), chunk), -1); // the 256th completion
    ++i;
    EXPECT_EQ(w.count, 256);
    EXPECT_EQ(w.counter, 0);
    EXPECT_EQ(w.peak[255], PeakOf(255 * chunk, 256 * chunk));
    const WAVEFORM full = w;
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(WaveformSample(&w, 5.0f, chunk), -1);
    EXPECT_EQ(std::memcmp(&w, &full, sizeof w), 0);
    EXPECT_EQ(WaveformStart(&w), 0);
    EXPECT_EQ(w.count, 0);
}

// A chunk of 1, 0 or a negative value makes every sample a point of its own.
TEST(Waveform, ChunkLengthOneOrLessMakesEverySampleAPoint)
{
    for (long chunk : {1L, 0L, -4L}) {
        WAVEFORM w = Fresh();
        for (int i = 0; i < 255; ++i)
            ASSERT_EQ(WaveformSample(&w, Sample(i), chunk), 0);
        EXPECT_EQ(WaveformSample(&w, Sample(255), chunk), -1);
        EXPECT_EQ(w.count, 256);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(w.peak[i], std::fabs(Sample(i))) << chunk << " " << i;
    }
}

TEST(Waveform, StartOnEmptyHistoryKeepsPartialPoint)
{
    WAVEFORM w = Fresh();
    WaveformSample(&w, -0.75f, 10);
    WaveformSample(&w, 0.5f, 10);
    EXPECT_EQ(WaveformStart(&w), 0);
    EXPECT_EQ(w.counter, 2);
    EXPECT_EQ(w.peak[0], 0.75f);
}

TEST(Waveform, NullRecordIsRefused)
{
    EXPECT_EQ(WaveformInit(nullptr), -1);
    EXPECT_EQ(WaveformStart(nullptr), -1);
    EXPECT_EQ(WaveformSample(nullptr, 1.0f, 1), -1);
}

} // namespace
