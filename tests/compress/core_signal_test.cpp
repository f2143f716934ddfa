/*
 * Drives samples through CoreProcess and CoreFeedRing and checks the signal path. Each input frame
 * enters a ring, scaled by gain times the current gain factor, and leaves one ring length later,
 * 512 frames for mono or 256 for stereo. A moving sum of the scaled samples feeds the detector,
 * and per-call peaks plus per-chunk waveform histories are recorded for display. Further cases pin
 * down bypass, layouts other than one or two channels, missing buffers, ring bounds when switching
 * layout or sizing, and feeding the ring while bypassed.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "tests/compress/core_fixture.h"

namespace {

// expectedDelay is in frames. It is the ring length in floats divided by the channel count.
struct DelayCase {
    long channels, rate, impulseAt, blockFrames;
    bool setParameters;
    long expectedDelay;
};

// An impulse comes out exactly once, delayed by the ring, scaled by
// gain x currentGain at entry. Processed in place in blocks.
TEST(CompressCoreSignal, ImpulseDelay)
{
    // With parameters set, the ring is 512 floats whatever the rate, so the delay is 512/channels.
    // Before any parameters, it spans bufferFrames floats: 44100/8 = 5512, or 2756 stereo frames.
    // At 44104 the 5513 floats still give 2756 stereo frames. At rate 1000 the ring is at least
    // 512 floats even though bufferFrames is only 125.
    const DelayCase cases[] = {
        {1, 44100, 0, 512, true, 512},
        {1, 44100, 37, 100, true, 512},
        {2, 44100, 0, 512, true, 256},
        {2, 44100, 300, 77, true, 256},
        // Low rates still get a full 512-float ring.
        {1, 1000, 5, 64, true, 512},
        {1, 0, 5, 64, true, 512},
        {2, 7, 5, 64, true, 256},
        // Before the first parameters the ring spans bufferFrames floats.
        {2, 44100, 3, 256, false, 2756},
        {2, 44104, 3, 256, false, 2756},
        {1, 44100, 3, 1000, false, 5512},
        {2, 1000, 3, 64, false, 256},
    };
    for (const DelayCase& c : cases) {
        Engine e(c.channels, c.rate);
        if (c.setParameters)
            e.Set(0, 0, 2.0f, 1.0f, 1.0f);
        // 2.0 × 0.5 is exactly 1, so the delayed impulse must equal the input bit for bit. A zero
        // decay step keeps the factor from moving.
        e.core.gain = 2.0f;
        e.core.currentGain = 0.5f; // stays: no attack, no release step
        e.core.decayStep = 0.0f;
        // The impulse position plus one delay plus two blocks of slack keeps the echo inside the
        // buffer for every block size.
        const long total = c.expectedDelay + 2 * c.blockFrames + c.impulseAt;
        std::vector<float> l(total, 0.0f), r(total, 0.0f);
        l[c.impulseAt] = 0.25f;
        r[c.impulseAt] = -0.375f;
        // Block sizes such as 77 or 100 do not divide the ring, so the read and write positions
        // wrap in the middle of calls.
        for (long start = 0; start < total; start += c.blockFrames) {
            const long n = std::min(c.blockFrames, total - start);
            float* chans[] = {l.data() + start, r.data() + start};
            ASSERT_EQ(CoreProcess(&e.core, chans, chans, n, c.channels), 0);
        }
        for (long i = 0; i < total; ++i) {
            const bool hit = i == c.impulseAt + c.expectedDelay;
            ASSERT_EQ(l[i], hit ? 0.25f : 0.0f)
                << "channels " << c.channels << " rate " << c.rate << " at " << i;
            if (c.channels == 2) {
                ASSERT_EQ(r[i], hit ? -0.375f : 0.0f) << "rate " << c.rate << " at " << i;
            }
        }
    }
}

// CoreDelayFrames reports 512/channels for the two supported layouts and 0 for any other.
TEST(CompressCoreSignal, ReportedDelayMatchesRing)
{
    EXPECT_EQ(CoreDelayFrames(1), 512);
    EXPECT_EQ(CoreDelayFrames(2), 256);
    EXPECT_EQ(CoreDelayFrames(0), 0);
    EXPECT_EQ(CoreDelayFrames(3), 0);
}

struct SumCase {
    long channels;
    float a, left, right, gainFactor, sum;
};

// With a constant input the sum settles at its window count times the magnitude times the gain
// factor. Stereo counts 32 samples, mono counts 16, and a negative channel adds the same as a
// positive one. With a factor of 0.5, mono gives 8 × 0.05.
TEST(CompressCoreSignal, MovingSumLevels)
{
    const SumCase cases[] = {
        {2, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f},
        {2, 0.05f, 0.05f, 0.05f, 1.0f, 32 * 0.05f},
        {2, 0.05f, 0.05f, -0.05f, 1.0f, 32 * 0.05f},
        {1, 0.05f, 0.05f, 0.0f, 1.0f, 16 * 0.05f},
        {1, 0.05f, -0.05f, 0.0f, 1.0f, 16 * 0.05f},
        // The sum measures the signal after the gain factor.
        {1, 0.05f, 0.05f, 0.0f, 0.5f, 8 * 0.05f},
    };
    for (const SumCase& c : cases) {
        Engine e(c.channels);
        e.Set(0, 1, 1.0f, 1.0f, 0.5f);
        // The factor is planted and the decay step zeroed so that only an attack could change it.
        e.core.currentGain = c.gainFactor;
        e.core.decayStep = 0.0f;
        for (int block = 0; block < 5; ++block) {
            std::vector<float> l(300, c.left), r(300, c.right);
            if (c.channels == 2)
                e.Stereo(l, r);
            else
                e.Mono(l);
            EXPECT_NEAR(e.core.rmsSum, c.sum, 1e-5f) << "channels " << c.channels << " a " << c.a;
        }
        // Level sum / 12 stays below the threshold: no attack.
        EXPECT_EQ(e.core.currentGain, c.gainFactor);
    }
}

TEST(CompressCoreSignal, MovingSumAttacksAboveThreshold)
{
    Engine e(2);
    // A negative target is impossible for a real attack, so seeing it turn positive proves the
    // detector wrote it.
    e.core.targetGain = -1.0f;
    // Level settles at 32 * 0.25 / 12 = 0.667, above a threshold of 0.5.
    e.Set(0, 1, 1.0f, 0.5f, 0.5f);
    std::vector<float> l(64, 0.25f), r(64, 0.25f);
    e.Stereo(l, r);
    EXPECT_GT(e.core.targetGain, 0.0f);
    EXPECT_LT(e.core.currentGain, 1.0f);
}

// The first pass, active with a low threshold, leaves real state behind. The bypassed second pass
// must then copy input to output bit for bit and leave gain, ring position, sum and both peaks
// untouched.
TEST(CompressCoreSignal, BypassPassesThrough)
{
    const long channelCounts[] = {1, 2};
    for (long channels : channelCounts) {
        Engine e(channels);
        e.Set(0, 0, 2.0f, 0.1f, 0.5f);
        std::vector<float> l(300, 0.9f), r(300, 0.9f);
        if (channels == 2)
            e.Stereo(l, r);
        else
            e.Mono(l);
        const float gainBefore = e.core.currentGain;
        float* const posBefore = e.core.ringPos;
        const float sumBefore = e.core.rmsSum;
        e.core.inPeak = 0.3f;
        e.core.outPeak = 0.7f;

        e.Set(0, 0, 2.0f, 0.1f, 0.5f, 441, 4410, 1);
        std::vector<float> inL(512), inR(512);
        for (size_t i = 0; i < inL.size(); ++i) {
            inL[i] = std::sin(0.01f * i);
            inR[i] = -0.5f * std::cos(0.02f * i);
        }
        std::vector<float> outL = inL, outR = inR;
        float* outs[] = {outL.data(), outR.data()};
        std::vector<float> srcL = inL, srcR = inR;
        float* ins[] = {srcL.data(), srcR.data()};
        ASSERT_EQ(CoreProcess(&e.core, outs, ins, 512, channels), 0);

        EXPECT_EQ(outL, inL);
        if (channels == 2) {
            EXPECT_EQ(outR, inR);
        }
        EXPECT_EQ(e.core.gainMeter, 1.0f);
        EXPECT_EQ(e.core.inPeak, 0.3f);
        EXPECT_EQ(e.core.outPeak, 0.7f);
        EXPECT_EQ(e.core.currentGain, gainBefore);
        EXPECT_EQ(e.core.ringPos, posBefore);
        EXPECT_EQ(e.core.rmsSum, sumBefore);
        // 512 frames at 220 frames per chunk complete two history points. The remaining 72 frames
        // make no point.
        ASSERT_EQ(e.core.gainWave.count, 2);
        ASSERT_EQ(e.core.outWave.count, 2);
        ASSERT_EQ(e.core.inWave.count, 2);
        // Bypassed points record a gain of 1 and an output of 0. The input point is the largest
        // magnitude over both channels of its 220-frame chunk.
        for (int p = 0; p < 2; ++p) {
            EXPECT_EQ(e.core.gainWave.peak[p], 1.0f);
            EXPECT_EQ(e.core.outWave.peak[p], 0.0f);
            float peak = 0.0f;
            for (long i = p * 220; i < (p + 1) * 220; ++i) {
                peak = std::max(peak, std::fabs(inL[i]));
                if (channels == 2)
                    peak = std::max(peak, std::fabs(inR[i]));
            }
            EXPECT_EQ(e.core.inWave.peak[p], peak) << "channels " << channels << " point " << p;
        }
    }
}

// A single negative spike sets the input peak through its magnitude, 0.8 from frame 100 in both
// layouts.
TEST(CompressCoreSignal, ActiveHistoriesAndPeaks)
{
    const long channelCounts[] = {1, 2};
    for (long channels : channelCounts) {
        Engine e(channels);
        e.Set(0, 0, 1.0f, 1.0f, 1.0f);
        std::vector<float> l(600), r(600);
        for (size_t i = 0; i < l.size(); ++i) {
            l[i] = (i == 100) ? -0.8f : 0.1f;
            r[i] = (i == 300) ? 0.6f : -0.2f;
        }
        std::vector<float> yl(600), yr(600);
        float* ins[] = {l.data(), r.data()};
        float* outs[] = {yl.data(), yr.data()};
        // The 512-frame block yields outputs delayed by the ring. Mono output is all from the
        // still-silent ring, while stereo frames 256..511 replay input frames 0..255, which
        // contain the 0.8 spike.
        ASSERT_EQ(CoreProcess(&e.core, outs, ins, 512, channels), 0);
        EXPECT_EQ(e.core.inPeak, 0.8f);
        // Mono still hears the silent ring; stereo already frames 0 to 255.
        EXPECT_EQ(e.core.outPeak, channels == 2 ? 0.8f : 0.0f);
        for (const WAVEFORM* w : {&e.core.inWave, &e.core.outWave, &e.core.gainWave})
            EXPECT_EQ(w->count, 2);
        EXPECT_EQ(e.core.inWave.peak[0], 0.8f);
        // The second chunk covers frames 220..439. Stereo picks up the right channel's 0.6 at
        // frame 300, and mono sees only 0.1.
        EXPECT_EQ(e.core.inWave.peak[1], channels == 2 ? 0.6f : 0.1f);
        EXPECT_EQ(e.core.gainWave.peak[0], 1.0f);
        // The next block starts with fresh peaks.
        float* nextIns[] = {l.data() + 512, r.data() + 512};
        float* nextOuts[] = {yl.data() + 512, yr.data() + 512};
        // 88 frames replay input frames 256..343 in stereo (0.6 at 300) and 0..87 in mono (0.1).
        // Peaks restart for each call, and 88 frames are too few for a history point, so the count
        // is 0.
        ASSERT_EQ(CoreProcess(&e.core, nextOuts, nextIns, 88, channels), 0);
        EXPECT_EQ(e.core.inPeak, channels == 2 ? 0.2f : 0.1f);
        EXPECT_EQ(e.core.outPeak, channels == 2 ? 0.6f : 0.1f);
        EXPECT_EQ(e.core.inWave.count, 0);
    }
}

// Three channels is not a processed layout, so the call returns 0 without touching outputs or the
// input peak. The gain meter still reports the current factor, or 1 when bypassed.
TEST(CompressCoreSignal, UnsupportedLayoutsWriteNothing)
{
    const long bypassModes[] = {0, 1};
    for (long bypass : bypassModes) {
        Engine e(2);
        e.Set(0, 0, 1.0f, 0.5f, 0.5f, 441, 4410, bypass);
        e.core.currentGain = 0.75f;
        e.core.inPeak = 0.3f;
        std::vector<float> a(64, 0.5f), b(64, 0.5f), c(64, 0.5f);
        std::vector<float> y0(64, 9.0f), y1(64, 9.0f), y2(64, 9.0f);
        float* ins[] = {a.data(), b.data(), c.data()};
        float* outs[] = {y0.data(), y1.data(), y2.data()};
        EXPECT_EQ(CoreProcess(&e.core, outs, ins, 64, 3), 0);
        for (const auto* y : {&y0, &y1, &y2})
            for (float v : *y) {
                ASSERT_EQ(v, 9.0f);
            }
        EXPECT_EQ(e.core.gainMeter, bypass ? 1.0f : 0.75f);
        EXPECT_EQ(e.core.inPeak, 0.3f);
    }
}

// -2 means a missing array or a null pointer among the first `channels` entries. A null second
// pointer is fine for mono, and a zero or negative frame count returns 0 before any buffer is
// checked.
TEST(CompressCoreSignal, MissingChannelBuffers)
{
    Engine e(2);
    e.Set(0, 0, 1.0f, 0.5f, 0.5f);
    float x[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    float* full[] = {x, x};
    float* halfEmpty[] = {x, nullptr};
    EXPECT_EQ(CoreProcess(&e.core, nullptr, full, 4, 2), -2);
    EXPECT_EQ(CoreProcess(&e.core, full, nullptr, 4, 1), -2);
    EXPECT_EQ(CoreProcess(&e.core, halfEmpty, full, 4, 2), -2);
    EXPECT_EQ(CoreProcess(&e.core, full, halfEmpty, 4, 2), -2);
    EXPECT_EQ(CoreProcess(&e.core, full, halfEmpty, 4, 1), 0);
    // An empty block needs no buffers.
    EXPECT_EQ(CoreProcess(&e.core, nullptr, nullptr, 0, 2), 0);
    EXPECT_EQ(CoreProcess(&e.core, nullptr, nullptr, -5, 1), 0);
}

TEST(CompressCoreSignal, SwitchingLayoutKeepsRingInBounds)
{
    // Odd mono positions followed by stereo blocks must stay inside the ring.
    Engine e(2);
    e.Set(0, 1, 1.0f, 0.5f, 0.5f);
    // Mono lengths round+7 and stereo lengths 3×round+1 keep changing the parity of the float
    // position before the stereo blocks.
    for (int round = 0; round < 50; ++round) {
        std::vector<float> m(round + 7, 0.3f);
        e.Mono(m);
        std::vector<float> l(round * 3 + 1, 0.2f), r(round * 3 + 1, -0.2f);
        ASSERT_EQ(e.Stereo(l, r), 0);
        ASSERT_GE(e.core.ringPos, e.core.ringBase);
        ASSERT_LT(e.core.ringPos, e.core.ringEnd);
    }
}

} // namespace

namespace {

TEST(CompressCoreSignal, RingShrinksToItsFixedSpan)
{
    // Frames processed before the first parameters leave the position far
    // into the creation ring; the fixed ring must restart from its base.
    const long channelCounts[] = {1, 2};
    for (long channels : channelCounts) {
        Engine e(channels);
        // 1500 mono frames or 3000 stereo floats move the position well past 512 in the 5512-float
        // creation ring, as the next assertion confirms.
        std::vector<float> l(1500, 0.1f), r(1500, 0.1f);
        if (channels == 2)
            e.Stereo(l, r);
        else
            e.Mono(l);
        ASSERT_GT(e.core.ringPos, e.core.ringBase + 512);
        e.Set(0, 1, 1.0f, 1.0f, 1.0f);
        for (int block = 0; block < 8; ++block) {
            if (channels == 2)
                e.Stereo(l, r);
            else
                e.Mono(l);
            ASSERT_GE(e.core.ringPos, e.core.ringBase);
            ASSERT_LT(e.core.ringPos, e.core.ringBase + 512);
        }
    }
}

} // namespace

namespace {

// Runs `frames` frames from `from` of the two signals through one engine:
// active, or bypassed with the frames fed to the ring. Returns the output.
std::vector<float> RunPiece(Engine& e, const std::vector<float>& l, const std::vector<float>& r, long from,
                            long frames, long channels, bool bypassed)
{
    // The slice is copied into separate input buffers, so processing is not in place and the
    // caller's signals stay intact for the other engine.
    std::vector<float> x(l.begin() + from, l.begin() + from + frames);
    std::vector<float> y(r.begin() + from, r.begin() + from + frames);
    float* ins[] = {x.data(), y.data()};
    std::vector<float> outL(frames), outR(frames);
    float* outs[] = {outL.data(), outR.data()};
    // A bypassed piece is first fed to the ring, then passed through by the bypassed CoreProcess.
    if (bypassed) {
        EXPECT_EQ(CoreFeedRing(&e.core, ins, frames, channels), 0);
    }
    EXPECT_EQ(CoreProcess(&e.core, outs, ins, frames, channels), 0);
    if (channels == 2)
        outL.insert(outL.end(), outR.begin(), outR.end());
    return outL;
}

// While the gain factor stays where it is, bypassed frames fed to the ring
// leave the ring, its position and the moving sum exactly as the active path
// leaves them: the active path resumes in step, in any detector.
TEST(CompressCoreSignal, FedRingResumesInStep)
{
    struct Case {
        long channels, rms, bypassFrames;
    };
    // The cases cover both detectors and both layouts. Bypass pieces longer than the 512-float
    // ring (700 mono frames, 300 stereo frames = 600 floats) replace it entirely, while 100 and 7
    // frames replace only part.
    const Case cases[] = {{1, 0, 700}, {1, 1, 700}, {2, 0, 300}, {2, 1, 300}, {1, 1, 100}, {2, 1, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.channels << " channels, rms " << c.rms << ", " << c.bypassFrames);
        std::vector<float> l(2000), r(2000);
        for (size_t i = 0; i < l.size(); ++i) {
            l[i] = 0.3f * std::sin(0.013f * i);
            r[i] = -0.2f * std::cos(0.031f * i);
        }
        Engine fed(c.channels), active(c.channels);
        // no level reaches this threshold: the gain factor stays at 1
        for (Engine* e : {&fed, &active})
            e->Set(0, c.rms, 1.25f, 1.0f, 0.5f);
        EXPECT_EQ(RunPiece(fed, l, r, 0, 333, c.channels, false),
                  RunPiece(active, l, r, 0, 333, c.channels, false));

        // The threshold of 1 with a 1.25 gain is never reached by these signals, so the factor
        // stays 1 on both engines and the fed engine's ring can be compared directly.
        fed.Set(0, c.rms, 1.25f, 1.0f, 0.5f, 441, 4410, 1);
        RunPiece(fed, l, r, 333, c.bypassFrames, c.channels, true);
        RunPiece(active, l, r, 333, c.bypassFrames, c.channels, false);

        fed.Set(0, c.rms, 1.25f, 1.0f, 0.5f);
        const long resume = 333 + c.bypassFrames;
        // After resuming, the next 600 frames, the moving sum and the ring offset must match the
        // never-bypassed engine exactly.
        EXPECT_EQ(RunPiece(fed, l, r, resume, 600, c.channels, false),
                  RunPiece(active, l, r, resume, 600, c.channels, false));
        EXPECT_EQ(fed.core.rmsSum, active.core.rmsSum);
        EXPECT_EQ(fed.core.ringPos - fed.core.ringBase, active.core.ringPos - active.core.ringBase);
        EXPECT_EQ(fed.core.currentGain, 1.0f);
    }
}

// The fed frames carry the gain factor as it was when the bypass began; the
// factor itself neither attacks nor releases.
TEST(CompressCoreSignal, FedFramesCarryTheHeldGainFactor)
{
    Engine e(1);
    // A threshold of 0.01 and a nonzero decay step would each move the factor on the active path.
    // Feeding must leave it at 0.5.
    e.Set(0, 0, 2.0f, 0.01f, 0.5f, 441, 4410, 1);
    e.core.currentGain = 0.5f;
    e.core.decayStep = 0.01f;
    std::vector<float> x(512);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = 0.001f * static_cast<float>(i);
    float* ins[] = {x.data()};
    ASSERT_EQ(CoreFeedRing(&e.core, ins, 512, 1), 0);
    EXPECT_EQ(e.core.currentGain, 0.5f);

    // With the threshold raised, 512 mono zeros push out exactly the fed frames. Each one was
    // stored scaled by gain 2 and the held factor 0.5 at entry, so later factor changes do not
    // affect it.
    e.Set(0, 0, 2.0f, 1.0f, 0.5f);
    const auto out = e.Mono(std::vector<float>(512, 0.0f));
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_EQ(out[i], 0.5f * (2.0f * x[i])) << i;
}

TEST(CompressCoreSignal, FeedingNeedsTheRecordMemoryAndItsInputs)
{
    Engine e(2);
    e.Set(0, 0, 1.0f, 0.5f, 0.5f);
    CORE empty{};
    float x[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    float* both[] = {x, x};
    float* leftOnly[] = {x, nullptr};
    struct Case {
        CORE* core;
        float** in;
        long frames, channels, status;
    };
    // Status codes: -1 for a null record, -3 for a record with no memory, -2 for missing input
    // pointers. Mono with a null second pointer, zero frames and a three-channel layout each
    // return 0.
    const Case cases[] = {
        {nullptr, both, 4, 2, -1},     {&empty, both, 4, 2, -3},     {&e.core, nullptr, 4, 1, -2},
        {&e.core, leftOnly, 4, 2, -2}, {&e.core, leftOnly, 4, 1, 0}, {&e.core, nullptr, 0, 2, 0},
        {&e.core, both, 4, 3, 0}, // a layout the engine does not process: nothing moves
    };
    for (const Case& c : cases) {
        float* const posBefore = e.core.ringPos;
        EXPECT_EQ(CoreFeedRing(c.core, c.in, c.frames, c.channels), c.status)
            << c.frames << " frames, " << c.channels << " channels";
        // Only the mono case moves the position, by its 4 frames. Every other case must leave it
        // where it was.
        if (c.channels != 1) {
            EXPECT_EQ(e.core.ringPos, posBefore);
        }
    }
}

} // namespace
