/*
 * Checks how a CORE record is built, adjusted, emptied and torn down. CoreCreate derives buffer
 * sizes and timing from the sample rate, CoreParameter stores the controls with a few corrections,
 * CoreClear empties the ring and moving sum, and CoreDestroy releases the record. Every entry
 * point refuses a null record with -1. A record whose allocation failed still accepts parameters,
 * but processing reports -3 and clearing reports -2. The Engine fixture wraps a record and drives
 * processing between checks.
 */
#include <climits>
#include <cstring>

#include <gtest/gtest.h>

#include "tests/compress/core_fixture.h"

namespace {

// Each call returns -1 on a null record before its other arguments are looked at, so the empty
// channel arrays are never read.
TEST(CompressCoreSetup, NullRecord)
{
    float* none[2] = {};
    EXPECT_EQ(CoreCreate(nullptr, 0, 2, 44100), -1);
    EXPECT_EQ(CoreParameter(nullptr, 0, 0, 0, 1, 1, 1, 1, 1), -1);
    EXPECT_EQ(CoreProcess(nullptr, none, none, 0, 2), -1);
    EXPECT_EQ(CoreClear(nullptr), -1);
    EXPECT_EQ(CoreDestroy(nullptr), -1);
}

// Each case's numbers follow from the rate with truncation: bufferFrames is rate/8, attack
// rate/100, decay rate/10 and chunk rate/200. At 44100 that gives 5512, 441, 4410 and 220. A rate
// of 0 zeroes them all but still yields a non-null buffer.
TEST(CompressCoreSetup, CreateValues)
{
    struct Case {
        long channels, rate;
        int64_t bufferFrames, attack, decay, chunk;
    } const cases[] = {
        {2, 44100, 5512, 441, 4410, 220},
        {1, 48000, 6000, 480, 4800, 240},
        {2, 96000, 12000, 960, 9600, 480},
        {1, 1000, 125, 10, 100, 5},
        {2, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CORE core;
        // The record is zeroed and then three fields are planted so the checks can tell which
        // fields creation writes (the inWave count is reset) and which it leaves alone.
        std::memset(&core, 0, sizeof core);
        core.slope = 0.25f;
        core.targetGain = 0.125f;
        core.inWave.count = 7;
        ASSERT_EQ(CoreCreate(&core, 512, c.channels, c.rate), 0);
        EXPECT_NE(core.buffer, nullptr);
        EXPECT_EQ(core.bufferFrames, c.bufferFrames);
        EXPECT_EQ(core.channels, c.channels);
        EXPECT_EQ(core.sampleRate, c.rate);
        EXPECT_EQ(core.attackSamples, c.attack);
        EXPECT_EQ(core.decaySamples, c.decay);
        EXPECT_EQ(core.chunkLength, c.chunk);
        EXPECT_EQ(core.gain, 1.0f);
        EXPECT_EQ(core.threshold, 1.0f);
        EXPECT_EQ(core.currentGain, 1.0f);
        EXPECT_EQ(core.gainMeter, 1.0f);
        EXPECT_EQ(core.ringBase, core.buffer);
        EXPECT_EQ(core.ringPos, core.buffer);
        EXPECT_EQ(core.inWave.count, 0);
        // Not part of creation.
        EXPECT_EQ(core.slope, 0.25f);
        EXPECT_EQ(core.targetGain, 0.125f);
        CoreDestroy(&core);
    }
}

// LONG_MAX channels makes the buffer request impossible, so creation returns -3 and leaves both
// pointers null. Later calls must not write through them: processing leaves the sample at 0.5, and
// destroy still succeeds.
TEST(CompressCoreSetup, CreateFailsWithoutMemory)
{
    CORE core{};
    EXPECT_EQ(CoreCreate(&core, 0, LONG_MAX, 44100), -3);
    EXPECT_EQ(core.buffer, nullptr);
    EXPECT_EQ(core.ringBase, nullptr);
    EXPECT_EQ(CoreParameter(&core, 0, 0, 0, 1, 1, 1, 1, 1), 0);
    float sample = 0.5f;
    float* chans[] = {&sample};
    EXPECT_EQ(CoreProcess(&core, chans, chans, 1, 1), -3);
    EXPECT_EQ(sample, 0.5f);
    EXPECT_EQ(CoreClear(&core), -2);
    EXPECT_EQ(CoreDestroy(&core), 0);
}

// A threshold at or below zero becomes 0.05, and attack or decay below 1 (including LONG_MIN) is
// raised to 1. Large values such as LONG_MAX are kept as given.
TEST(CompressCoreSetup, ParameterCorrections)
{
    struct Case {
        float threshold;
        long attack, decay;
        float storedThreshold;
        int64_t storedAttack, storedDecay;
    } const cases[] = {
        {0.0f, 0, 0, 0.05f, 1, 1},          {-1.0f, -5, -7, 0.05f, 1, 1},
        {0.5f, 441, 4410, 0.5f, 441, 4410}, {1e-9f, 1, LONG_MAX, 1e-9f, 1, LONG_MAX},
        {4.0f, LONG_MIN, 2, 4.0f, 1, 2},
    };
    Engine e(2, 44100);
    // Right after creation the ring spans all 5512 buffer frames' worth of floats. After any
    // CoreParameter call it spans 512, as checked inside the loop.
    ASSERT_EQ(e.core.ringEnd, e.core.ringBase + 5512);
    for (const Case& c : cases) {
        ASSERT_EQ(CoreParameter(&e.core, 3, 4, 5, -2.0f, c.threshold, 7.0f, c.attack, c.decay), 0);
        EXPECT_EQ(e.core.threshold, c.storedThreshold);
        EXPECT_EQ(e.core.attackSamples, c.storedAttack);
        EXPECT_EQ(e.core.decaySamples, c.storedDecay);
        // Everything else is taken as given.
        EXPECT_EQ(e.core.bypass, 3);
        EXPECT_EQ(e.core.rmsMode, 4);
        EXPECT_EQ(e.core.kneeMode, 5);
        EXPECT_EQ(e.core.gain, -2.0f);
        EXPECT_EQ(e.core.slope, 7.0f);
        EXPECT_EQ(e.core.ringEnd, e.core.ringBase + 512);
    }
}

// Destroy zeroes every size and pointer, resets the gain meter to 1 and the moving sum to 0, and
// leaves the controls such as slope as they were. A second destroy is harmless, and processing
// afterwards reports -3.
TEST(CompressCoreSetup, DestroyForgetsSetup)
{
    Engine e(2, 44100);
    e.Set(0, 1, 1.0f, 0.1f, 0.5f);
    std::vector<float> l(300, 0.5f), r(300, 0.5f);
    e.Stereo(l, r);
    const float slope = e.core.slope;
    ASSERT_EQ(CoreDestroy(&e.core), 0);
    EXPECT_EQ(e.core.buffer, nullptr);
    EXPECT_EQ(e.core.bufferFrames, 0);
    EXPECT_EQ(e.core.channels, 0);
    EXPECT_EQ(e.core.sampleRate, 0);
    EXPECT_EQ(e.core.attackSamples, 0);
    EXPECT_EQ(e.core.decaySamples, 0);
    EXPECT_EQ(e.core.ringBase, nullptr);
    EXPECT_EQ(e.core.ringEnd, nullptr);
    EXPECT_EQ(e.core.ringPos, nullptr);
    EXPECT_EQ(e.core.gainMeter, 1.0f);
    EXPECT_EQ(e.core.rmsSum, 0.0f);
    EXPECT_EQ(e.core.slope, slope);
    EXPECT_EQ(CoreDestroy(&e.core), 0);
    EXPECT_EQ(e.Stereo(l, r), -3);
}

TEST(CompressCoreSetup, ClearEmptiesRingAndSum)
{
    Engine e(1, 44100);
    e.Set(0, 1, 1.0f, 1.0f, 1.0f);
    // 700 frames of 0.25 go through with RMS detection on, so the sum is nonzero and the ring
    // holds signal.
    e.Mono(std::vector<float>(700, 0.25f));
    ASSERT_NE(e.core.rmsSum, 0.0f);
    ASSERT_EQ(CoreClear(&e.core), 0);
    EXPECT_EQ(e.core.rmsSum, 0.0f);
    EXPECT_EQ(e.core.ringPos, e.core.ringBase);
    EXPECT_EQ(e.core.ringEnd, e.core.ringBase + 512);
    // The mono delay equals the 512-float ring, so these 512 outputs come entirely from the
    // cleared ring and must be exact zeros.
    const std::vector<float> out = e.Mono(std::vector<float>(512, 0.0f));
    for (float y : out)
        ASSERT_EQ(y, 0.0f);
}

} // namespace
