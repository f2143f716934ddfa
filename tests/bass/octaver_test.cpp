/*
 * Tests the octaver, which writes input into a ring two samples per step while two read heads
 * advance one sample per step, each weighted by a window that repeats every half ring, so the ring
 * plays back at half speed. The tests check how a requested length becomes the ring, the state
 * OctaverCreate leaves, how heads and writer wrap, and that block splits and the pending half of a
 * pair leave output unchanged. They also cover a pair-by-pair reference, the effect on a sine and
 * the status codes.
 */
#include "ZelkBass/source/octaver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "ZelkBass/source/modstatus.h"
#include "tests/bass/frequencymeasures.h"

namespace {

// Creates on construction and destroys on scope exit, so storage is released even when an ASSERT
// ends a test early.
struct Octaver {
    OCTAVER o{};
    Octaver(int64_t rate, int64_t length) { EXPECT_EQ(OctaverCreate(&o, rate, length), kBassOk); }
    ~Octaver() { OctaverDestroy(&o); }
};

std::vector<float> Noise(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> x(n);
    for (float& v : x)
        v = dist(rng);
    return x;
}

// The cases give the rule: even lengths of four or more are kept (2206 although it is not a
// multiple of four), odd ones move to the neighbour that is a multiple of four (2205 → 2204, 2207
// → 2208), anything below four becomes four, and INT64_MAX steps down because its upper neighbour
// does not fit in int64_t.
TEST(Octaver, RingLengthKeepsHeadsJumpingAtZeroWeight)
{
    const struct {
        int64_t requested, used;
    } cases[] = {
        {9600, 9600}, {8820, 8820}, {2206, 2206}, {2205, 2204}, {2207, 2208}, {7, 8},
        {5, 4},       {3, 4},       {1, 4},       {0, 4},       {-9, 4},      {INT64_MAX, INT64_MAX - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OctaverRingLength(c.requested), c.used) << c.requested;
}

// Each rate asks for a fifth of a second. halfLength is ring / 2 and headB starts at halfLength +
// ring / 4 (48000: 4800 + 2400 = 7200), so headA starts on a window zero and headB on a peak.
TEST(Octaver, CreationAtEngineRates)
{
    const struct {
        int64_t rate, ring, half, headB;
    } cases[] = {
        {44100, 8820, 4410, 6615},
        {48000, 9600, 4800, 7200},
        {11025, 2204, 1102, 1653}, // 2205 is odd: the even neighbour divisible by 4
    };
    for (const auto& c : cases) {
        Octaver oct(c.rate, c.rate / 5);
        const OCTAVER& o = oct.o;
        EXPECT_EQ(o.sampleRate, c.rate);
        EXPECT_EQ(o.ringLength, c.ring);
        EXPECT_EQ(o.storageLength, c.ring);
        EXPECT_EQ(o.halfLength, c.half);
        EXPECT_EQ(o.headA, 0);
        EXPECT_EQ(o.headB, c.headB);
        EXPECT_EQ(o.writePos, 0);
        EXPECT_EQ(o.window[0], 0.0f);
        EXPECT_EQ(o.window[c.half], 0.0f);
        EXPECT_EQ(o.window[c.ring / 4], 1.0f);
        EXPECT_EQ(o.window[c.headB], 1.0f);
        // Storage has four silent slack samples past the ring that storageLength does not count.
        for (int64_t i = 0; i < c.ring + 4; ++i)
            ASSERT_EQ(o.storage[i], 0.0f);
        for (int64_t i = c.half; i < c.ring; ++i)
            ASSERT_EQ(o.window[i], o.window[i - c.half]);
    }
}

TEST(Octaver, WindowValuesAt44100)
{
    Octaver oct(44100, 8820);
    const struct {
        int64_t index;
        float value;
    } cases[] = {
        {0, 0.0f}, {1, 0.00071237923f}, {2205, 1.0f}, {4409, 0.00071237923f}, {4410, 0.0f}, {6615, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(oct.o.window[c.index], c.value) << c.index;
}

// The first pair reads headA = 0, whose weight is exactly 0, and headB = 7200, which is not yet
// written, so both outputs are 0 even for 1e6; the 9.0 fill shows they were written.
TEST(Octaver, FirstPairIsSilentForAnyInput)
{
    for (const float v : {1.0f, -0.7f, 1e6f}) {
        Octaver oct(48000, 9600);
        float in[2] = {v, -v};
        float out[2] = {9.0f, 9.0f};
        ASSERT_EQ(OctaverProcess(&oct.o, out, in, 2), kBassOk);
        EXPECT_EQ(out[0], 0.0f);
        EXPECT_EQ(out[1], 0.0f);
    }
}

// Trace at ring 9600: headA = k never passes the writer at 2k, so it always reads a 1. headB
// starts at 7200 + k in unwritten storage and adds nothing until k = 2400, when it wraps to 4800;
// from then on it sits at k + 2400 ≤ 2k and adds w[ring / 4 + k].
TEST(Octaver, ConstantInputFollowsTheWindows)
{
    Octaver oct(48000, 9600);
    const int64_t ring = oct.o.ringLength;
    const float* w = oct.o.window;
    std::vector<float> in(ring, 1.0f), out(ring);
    ASSERT_EQ(OctaverProcess(&oct.o, out.data(), in.data(), ring), kBassOk);
    for (int64_t k = 0; k < ring / 2; ++k) {
        const float expected = k < ring / 4 ? w[k] : w[k] + w[ring / 4 + k];
        ASSERT_EQ(out[2 * k], expected) << k;
    }
}

// One ring of input is ring / 2 pairs: the writer moves 2 per pair and returns to 0, and each head
// moves halfLength steps, its whole range, landing where it began.
TEST(Octaver, HeadsAndWriterReturnAfterOneRing)
{
    for (const int64_t rate : {48000, 44100, 11025}) {
        Octaver oct(rate, rate / 5);
        const OCTAVER start = oct.o;
        const std::vector<float> in = Noise(oct.o.ringLength, 3);
        std::vector<float> out(in.size());
        for (int round = 0; round < 3; ++round) {
            ASSERT_EQ(OctaverProcess(&oct.o, out.data(), in.data(), in.size()), kBassOk);
            EXPECT_EQ(oct.o.headA, start.headA) << rate;
            EXPECT_EQ(oct.o.headB, start.headB) << rate;
            EXPECT_EQ(oct.o.writePos, 0) << rate;
        }
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(oct.o.storage[oct.o.ringLength + k], 0.0f) << "slack stays silent";
    }
}

// Rate 2000 with length 400 gives a 400-sample ring that 2500 samples wrap six times; odd block
// lengths split pairs across calls, and in-place runs must match too.
TEST(Octaver, AnySplitIntoBlocksGivesTheSameOutput)
{
    const std::vector<float> in = Noise(2500, 7);
    Octaver whole(2000, 400);
    std::vector<float> expected(in.size());
    ASSERT_EQ(OctaverProcess(&whole.o, expected.data(), in.data(), in.size()), kBassOk);

    const std::vector<std::vector<int64_t>> patterns = {{1}, {2}, {3}, {7, 1, 5}, {64, 3}, {1, 1, 2, 9}};
    for (const auto& pattern : patterns) {
        for (const bool inPlace : {false, true}) {
            Octaver split(2000, 400);
            std::vector<float> buffer = in;
            std::vector<float> out(in.size());
            size_t done = 0;
            for (size_t p = 0; done < in.size(); ++p) {
                const int64_t n = std::min<int64_t>(pattern[p % pattern.size()], in.size() - done);
                float* target = inPlace ? buffer.data() + done : out.data() + done;
                ASSERT_EQ(OctaverProcess(&split.o, target, buffer.data() + done, n), kBassOk);
                done += n;
            }
            EXPECT_EQ(inPlace ? buffer : out, expected) << pattern.size() << inPlace;
        }
    }
}

// The generator one pair at a time as described, on a second record: write
// the pair, read both heads, advance. A block of odd length writes and reads
// the first sample of its last pair and leaves the rest of the pair pending,
// as OctaverProcess does.
void ReferencePairs(OCTAVER& o, float* out, const float* in, int64_t n)
{
    float* s = o.storage;
    const float* w = o.window;
    // First output of a pair: each head's sample times its weight.
    const auto whole = [&] { return s[o.headA] * w[o.headA] + s[o.headB] * w[o.headB]; };
    // Second output: the weight times the mean of the head's sample and the next, in double,
    // rounded once to float; at ringLength - 1 the next is slack.
    const auto halfStep = [&](int64_t h) {
        return static_cast<float>(static_cast<double>(w[h]) * (static_cast<double>(s[h] + s[h + 1]) * 0.5));
    };
    // Second output of the pair, then the writer and heads move on.
    const auto finishPair = [&] {
        o.writePos += 2;
        if (o.writePos >= o.ringLength)
            o.writePos = 0;
        const float second = halfStep(o.headA) + halfStep(o.headB);
        // headA stays in [0, halfLength) and headB in [halfLength, ringLength).
        if (++o.headA >= o.halfLength)
            o.headA = 0;
        if (++o.headB >= o.ringLength)
            o.headB = o.halfLength;
        return second;
    };
    int64_t i = 0;
    // The previous block stored and read this pair's first sample; this block's first sample
    // completes it and yields only the second output.
    if (o.pendingCount && n > 0) {
        s[o.writePos + 1] = in[0];
        out[0] = finishPair();
        o.pendingCount = 0;
        i = 1;
    }
    for (; i < n; i += 2) {
        s[o.writePos] = in[i];
        // Odd remainder: writer and heads stay put so the next block finishes this pair.
        if (i + 1 == n) {
            out[i] = whole();
            o.pendingCount = 1;
            break;
        }
        s[o.writePos + 1] = in[i + 1];
        out[i] = whole();
        out[i + 1] = finishPair();
    }
}

// Every length is even and at least four, so the ring equals it and length - half is the size of
// headB's range.
TEST(Octaver, MatchesThePairByPairReadingBitForBit)
{
    // Short rings make batches of whole spans and single pairs alternate;
    // blocks of odd lengths, in place or not.
    std::mt19937 rng(4101);
    for (const int64_t length : {4, 6, 8, 12, 20, 30, 102, 400, 9600}) {
        Octaver o(48000, length), reference(48000, length);
        for (int block = 0; block < 30; ++block) {
            if (block % 7 == 3) {
                // Heads and writer anywhere in their ranges, such as a head
                // just ahead of the writer, which the running order never gives.
                const int64_t half = reference.o.halfLength;
                reference.o.headA = o.o.headA = static_cast<int64_t>(rng() % half);
                reference.o.headB = o.o.headB = half + static_cast<int64_t>(rng() % (length - half));
                reference.o.writePos = o.o.writePos = 2 * static_cast<int64_t>(rng() % half);
                if (block == 3)
                    reference.o.writePos = o.o.writePos = std::max<int64_t>(o.o.headA - 2, 0) & ~int64_t{1};
            }
            // Every fifth block may span many rings; the rest are short, so pairs often straddle
            // blocks.
            const int64_t n = 1 + static_cast<int64_t>(rng() % (block % 5 == 0 ? 3000 : 40));
            std::vector<float> in = Noise(n, rng()), out(n), expected(n);
            ReferencePairs(reference.o, expected.data(), in.data(), n);
            // Odd blocks run in place; the reference has already read the input.
            float* target = block % 2 ? in.data() : out.data();
            ASSERT_EQ(OctaverProcess(&o.o, target, in.data(), n), kBassOk);
            ASSERT_EQ(std::memcmp(target, expected.data(), n * sizeof(float)), 0) << length << " " << block;
            ASSERT_EQ(o.o.headA, reference.o.headA);
            ASSERT_EQ(o.o.headB, reference.o.headB);
            ASSERT_EQ(o.o.writePos, reference.o.writePos);
            ASSERT_EQ(o.o.pendingCount, reference.o.pendingCount);
        }
        EXPECT_EQ(std::memcmp(o.o.storage, reference.o.storage, (o.o.ringLength + 4) * sizeof(float)), 0);
    }
}

// The 50–60 Hz band holds the input pitch, so the tenfold margin shows little of it survives.
TEST(Octaver, HalvesTheFrequencyOfABassNote)
{
    const double rate = 48000.0;
    const size_t seconds = 2;
    const std::vector<float> in = Sine(55.0, rate, (seconds + 1) * 48000, 0.5f);
    std::vector<float> out(in.size());
    Octaver oct(48000, 48000 / 5);
    ASSERT_EQ(OctaverProcess(&oct.o, out.data(), in.data(), in.size()), kBassOk);

    // Skip the first second, while the ring fills. The heads restart every
    // ring, which moves the octave a few hertz off 27.5 (to 25 Hz here).
    const size_t first = 48000, count = seconds * 48000;
    const double strongest = StrongestFrequency(out, first, count, 5.0, 200.0, rate);
    EXPECT_GT(strongest, 22.0);
    EXPECT_LT(strongest, 33.0);
    const double octave = BandAmplitude(out, first, count, 20.0, 35.0, rate);
    EXPECT_GT(octave, 0.25);
    EXPECT_GT(octave, 10.0 * BandAmplitude(out, first, count, 50.0, 60.0, rate));
    EXPECT_GT(octave, 3.0 * BandAmplitude(out, first, count, 36.0, 49.0, rate));
}

// 101 samples leave a pair pending; empty and negative blocks must keep output, state and that
// pending sample, and OctaverClear silences storage without moving the heads.
TEST(Octaver, EmptyBlockAndClear)
{
    Octaver oct(2000, 400);
    std::vector<float> in = Noise(101, 2), out(101);
    ASSERT_EQ(OctaverProcess(&oct.o, out.data(), in.data(), 101), kBassOk);
    const OCTAVER before = oct.o;
    float untouched = 5.0f;
    EXPECT_EQ(OctaverProcess(&oct.o, &untouched, in.data(), 0), kBassOk);
    EXPECT_EQ(OctaverProcess(&oct.o, &untouched, in.data(), -4), kBassOk);
    EXPECT_EQ(untouched, 5.0f);
    EXPECT_EQ(oct.o.headA, before.headA);
    EXPECT_EQ(oct.o.writePos, before.writePos);
    EXPECT_EQ(oct.o.pendingCount, 1);

    EXPECT_EQ(OctaverClear(&oct.o), kBassOk);
    EXPECT_EQ(oct.o.headA, before.headA);
    EXPECT_EQ(oct.o.headB, before.headB);
    for (int64_t i = 0; i < oct.o.ringLength; ++i)
        ASSERT_EQ(oct.o.storage[i], 0.0f);
}

// A null record gives kBassNullRecord everywhere; a record never created or already destroyed
// gives kBassNoStorage; a failed allocation or a null sample buffer gives kBassNoBuffers.
// OctaverParameter accepts any values and a second destroy succeeds.
TEST(Octaver, ErrorCodes)
{
    float buffer[4] = {};
    EXPECT_EQ(OctaverCreate(nullptr, 48000, 9600), kBassNullRecord);
    EXPECT_EQ(OctaverParameter(nullptr, 0, 0), kBassNullRecord);
    EXPECT_EQ(OctaverProcess(nullptr, buffer, buffer, 4), kBassNullRecord);
    EXPECT_EQ(OctaverClear(nullptr), kBassNullRecord);
    EXPECT_EQ(OctaverDestroy(nullptr), kBassNullRecord);

    OCTAVER o{};
    EXPECT_EQ(OctaverProcess(&o, buffer, buffer, 4), kBassNoStorage);
    EXPECT_EQ(OctaverCreate(&o, 48000, INT64_MAX), kBassNoBuffers);
    EXPECT_EQ(o.storage, nullptr);
    ASSERT_EQ(OctaverCreate(&o, 48000, 9600), kBassOk);
    EXPECT_EQ(OctaverParameter(&o, 1, 2), kBassOk);
    EXPECT_EQ(OctaverProcess(&o, nullptr, buffer, 4), kBassNoBuffers);
    EXPECT_EQ(OctaverProcess(&o, buffer, nullptr, 4), kBassNoBuffers);
    EXPECT_EQ(OctaverDestroy(&o), kBassOk);
    EXPECT_EQ(o.storage, nullptr);
    EXPECT_EQ(o.window, nullptr);
    EXPECT_EQ(o.storageLength, 0);
    EXPECT_EQ(OctaverProcess(&o, buffer, buffer, 4), kBassNoStorage);
    EXPECT_EQ(OctaverDestroy(&o), kBassOk);
}

} // namespace
