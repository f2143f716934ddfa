/*
 * Google Test checks for the MULTIDELAYLINE record: a ring of past samples read by a list of taps,
 * each with a delay and a gain. Process scales their sum by level, and ProcessSum adds that sum
 * unscaled to the output. Line owns one record from create to destroy. The tests cover fresh
 * lines, taps across blocks, clamping, the cabinet tables, bit-exact agreement with the
 * sample-by-sample ReferenceTapSum, every multiply-add kernel, and the status codes.
 */
#include "ZelkBass/source/multidelayline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "ZelkBass/source/cabinet.h"
#include "ZelkBass/source/modstatus.h"
#include "ZelkBass/source/multiplyadd.h"
#include "tests/bass/referencetaps.h"

namespace {

// Creates with the given size in the constructor and destroys in the destructor, so each record is
// freed even when an assertion returns early.
struct Line {
    MULTIDELAYLINE m{};
    explicit Line(int64_t size) { EXPECT_EQ(MultidelaylineCreate(&m, size), kBassOk); }
    ~Line() { MultidelaylineDestroy(&m); }

    std::vector<float> Run(const std::vector<float>& in)
    {
        std::vector<float> out(in.size());
        EXPECT_EQ(MultidelaylineProcess(&m, out.data(), in.data(), in.size()), kBassOk);
        return out;
    }
};

std::vector<float> Impulse(size_t n)
{
    std::vector<float> x(n, 0.0f);
    x[0] = 1.0f;
    return x;
}

// Starts at 1, so a delayed input never looks like the zero of an unwritten slot.
std::vector<float> Ramp(size_t n)
{
    std::vector<float> x(n);
    for (size_t i = 0; i < n; ++i)
        x[i] = 1.0f + static_cast<float>(i);
    return x;
}

TEST(Multidelayline, FreshLineIsAPlainDelayOfItsSize)
{
    // A fresh line has one tap of gain 1 at delay equal to its size, and level 1, so it is a plain
    // delay. 3 × size + 7 samples wrap the ring at least three times.
    for (const int64_t size : {1, 5, 1002}) {
        Line line(size);
        EXPECT_EQ(line.m.tapCount, 1);
        EXPECT_EQ(line.m.tapDelay[0], size);
        EXPECT_EQ(line.m.tapGain[0], 1.0f);
        EXPECT_EQ(line.m.level, 1.0f);
        const std::vector<float> in = Ramp(3 * size + 7);
        const std::vector<float> out = line.Run(in);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], i < size_t(size) ? 0.0f : in[i - size]) << size << " " << i;
    }
}

TEST(Multidelayline, SingleTapAcrossBlocks)
{
    Line line(8);
    const int64_t delay = 1;
    const float gain = 1.0f;
    // Level 0.7 scales the single tap at delay 1. Blocks of three with a last block of two (20 = 6
    // × 3 + 2) carry the ring across calls.
    ASSERT_EQ(MultidelaylineParameter(&line.m, 0.7f, 1, &delay, &gain), kBassOk);
    const std::vector<float> in = Ramp(20);
    std::vector<float> out(in.size());
    for (size_t done = 0; done < in.size(); done += 3) {
        const int64_t n = std::min<size_t>(3, in.size() - done);
        ASSERT_EQ(MultidelaylineProcess(&line.m, out.data() + done, in.data() + done, n), kBassOk);
    }
    EXPECT_EQ(out[0], 0.0f);
    for (size_t i = 1; i < in.size(); ++i)
        EXPECT_EQ(out[i], in[i - 1] * 0.7f) << i;
}

TEST(Multidelayline, NoTapsKeepsTheRingFilling)
{
    Line line(16);
    // A count of 0 silences the output, but input still goes into the ring.
    ASSERT_EQ(MultidelaylineParameter(&line.m, 1.0f, 0, nullptr, nullptr), kBassOk);
    const std::vector<float> in = Ramp(10);
    for (float v : line.Run(in))
        EXPECT_EQ(v, 0.0f);
    const int64_t delay = 4;
    const float gain = 1.0f;
    ASSERT_EQ(MultidelaylineParameter(&line.m, 1.0f, 1, &delay, &gain), kBassOk);
    const float zero = 0.0f;
    float out = 0.0f;
    ASSERT_EQ(MultidelaylineProcess(&line.m, &out, &zero, 1), kBassOk);
    // Ten ramp samples went in while there were no taps, so with delay 4 the eleventh call reads
    // the input from four samples earlier, in[6] = 7.
    EXPECT_EQ(out, in[6]);
}

TEST(Multidelayline, DelayZeroReadsTheOldestSample)
{
    Line line(6);
    const int64_t delay = 0;
    const float gain = 1.0f;
    // Delay 0 reads the oldest slot, the one about to be overwritten, so on a line of 6 it acts
    // like delay 6.
    ASSERT_EQ(MultidelaylineParameter(&line.m, 1.0f, 1, &delay, &gain), kBassOk);
    const std::vector<float> in = Ramp(20);
    const std::vector<float> out = line.Run(in);
    for (size_t i = 6; i < in.size(); ++i)
        EXPECT_EQ(out[i], in[i - 6]);
}

TEST(Multidelayline, CabinetTableImpulseResponses)
{
    // The tables as documented: delays at 44100 Hz and gains.
    const std::vector<std::pair<int64_t, float>> table10 = {
        {12, 0.79f},  {22, 0.49f},  {31, 0.14f},  {46, 0.05f},  {59, 0.09f},  {65, 0.07f},
        {77, 0.07f},  {85, 0.04f},  {90, 0.07f},  {103, 0.06f}, {110, 0.14f}, {121, 0.05f},
        {128, 0.07f}, {143, 0.04f}, {148, 0.04f}, {160, 0.03f}, {210, 0.01f}};
    const std::vector<std::pair<int64_t, float>> table12 = {
        {2, 1.0f},    {16, 0.35f},  {30, 0.27f},  {39, 0.07f},  {49, 0.02f},  {55, 0.11f},  {60, 0.10f},
        {72, 0.08f},  {77, 0.0f},   {89, 0.12f},  {102, 0.05f}, {113, 0.02f}, {116, 0.01f}, {128, 0.01f},
        {175, 0.01f}, {250, 0.03f}, {257, 0.01f}, {267, 0.01f}, {275, 0.01f}, {284, 0.01f}, {289, 0.01f},
        {293, 0.01f}, {301, 0.01f}, {308, 0.01f}, {325, 0.01f}, {333, 0.01f}, {344, 0.01f}};
    const struct {
        int32_t count;
        const int64_t* delays;
        const float* gains;
        const std::vector<std::pair<int64_t, float>>& documented;
    } tables[] = {
        {iCabinet_10, lCabinet_10, fCabinet_10, table10},
        {iCabinet_12, lCabinet_12, fCabinet_12, table12},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.count);
        // Each count must equal the number of listed entries, and the slots from there up to 32
        // must be zero in both arrays.
        ASSERT_EQ(static_cast<size_t>(t.count), t.documented.size());
        for (size_t j = t.documented.size(); j < 32; ++j)
            EXPECT_TRUE(t.delays[j] == 0 && t.gains[j] == 0.0f) << j;

        // A line of 1002 holds the longest listed delay, 344, and 1100 impulse samples reach past
        // it.
        Line line(1002);
        ASSERT_EQ(MultidelaylineParameter(&line.m, 0.7f, t.count, t.delays, t.gains), kBassOk);
        const std::vector<float> out = line.Run(Impulse(1100));
        std::vector<float> expected(out.size(), 0.0f);
        // Each listed delay appears once, so the expected response is gain × 0.7 at that index and
        // zero elsewhere. The table12 entry with gain 0 leaves its index at 0.
        for (const auto& [delay, gain] : t.documented)
            expected[static_cast<size_t>(delay)] = gain * 0.7f;
        EXPECT_EQ(out, expected);
    }
}

TEST(Multidelayline, ProcessSumAddsTheUnscaledTapSum)
{
    Line line(4);
    const int64_t delay = 2;
    const float gain = 0.5f;
    // Level 0.25 applies only to Process: ProcessSum adds 0.5 × in[i - 2] to the 10 already there,
    // unscaled.
    ASSERT_EQ(MultidelaylineParameter(&line.m, 0.25f, 1, &delay, &gain), kBassOk);
    const std::vector<float> in = Ramp(8);
    std::vector<float> out(8, 10.0f);
    ASSERT_EQ(MultidelaylineProcessSum(&line.m, out.data(), in.data(), 8), kBassOk);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(out[i], 10.0f + (i < 2 ? 0.0f : 0.5f * in[i - 2]));
}

TEST(Multidelayline, ParameterLimitsCountAndDelays)
{
    Line line(100);
    std::vector<int64_t> delays(300, 7);
    std::vector<float> gains(300, 0.5f);
    delays[0] = 5000;
    delays[1] = -3;
    // 300 taps are cut to kMultidelaylineMaxTaps; delay 5000 is clamped to the capacity 100, and
    // -3 is clamped to 0.
    ASSERT_EQ(MultidelaylineParameter(&line.m, 0.9f, 300, delays.data(), gains.data()), kBassOk);
    EXPECT_EQ(line.m.tapCount, kMultidelaylineMaxTaps);
    EXPECT_EQ(line.m.tapDelay[0], 100);
    EXPECT_EQ(line.m.tapDelay[1], 0);
    EXPECT_EQ(line.m.tapDelay[2], 7);

    // A negative count stores the level only; missing arrays change nothing.
    ASSERT_EQ(MultidelaylineParameter(&line.m, 0.3f, -1, nullptr, nullptr), kBassOk);
    EXPECT_EQ(line.m.level, 0.3f);
    EXPECT_EQ(line.m.tapCount, kMultidelaylineMaxTaps);
    // Null delays with a positive count fail with kBassNoBuffers, and the level 0.1 is not stored,
    // so it stays 0.3.
    EXPECT_EQ(MultidelaylineParameter(&line.m, 0.1f, 2, nullptr, gains.data()), kBassNoBuffers);
    EXPECT_EQ(line.m.level, 0.3f);
    // 254 taps of 0.5 at 7 samples; the clamped delays 100 and 0 both read the
    // oldest sample, 100 back
    const std::vector<float> out = line.Run(Impulse(250));
    // So sample 7 is 127 × 0.3, and sample 100 is (0.5 + 0.5) × 0.3.
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], i == 7 ? 127.0f * 0.3f : i == 100 ? 0.3f : 0.0f) << i;
}

TEST(Multidelayline, EmptyLineIsSilent)
{
    Line line(0);
    const int64_t delay = 3;
    const float gain = 1.0f;
    ASSERT_EQ(MultidelaylineParameter(&line.m, 1.0f, 1, &delay, &gain), kBassOk);
    // On an empty line the delay 3 is clamped to 0, and the output stays silent.
    EXPECT_EQ(line.m.tapDelay[0], 0);
    for (float v : line.Run(Ramp(5)))
        EXPECT_EQ(v, 0.0f);
}

// memcmp compares bit patterns, so -0 and 0 count as different here although == calls them equal.
bool SameBits(const float* a, const float* b, size_t n)
{
    return std::memcmp(a, b, n * sizeof(float)) == 0;
}

TEST(Multidelayline, MatchesTheSampleBySampleLineBitForBit)
{
    // Random lines, taps (delays 0 and capacity included), gains and block
    // lengths, in place or not, scaled or summed: the same bits as reading
    // every tap of every sample on its own, and the same ring afterwards.
    std::mt19937 rng(12);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    for (int round = 0; round < 60; ++round) {
        // Every fourth round uses capacity 1090 and the others 1 to 300; every tenth round has no
        // taps.
        const int64_t capacity = round % 4 == 0 ? 1090 : 1 + static_cast<int64_t>(rng() % 300);
        Line line(capacity), reference(capacity);
        const int64_t taps = round % 10 == 0 ? 0 : 1 + static_cast<int64_t>(rng() % 40);
        std::vector<int64_t> delays(taps);
        std::vector<float> gains(taps);
        for (int64_t j = 0; j < taps; ++j) {
            const uint32_t pick = rng() % 8;
            // One tap in eight gets delay 0 and one in eight the full capacity, the two clamping
            // edges; the rest are uniform over 0 to capacity.
            delays[j] = pick == 0 ? 0 : pick == 1 ? capacity : static_cast<int64_t>(rng() % (capacity + 1));
            gains[j] = value(rng);
        }
        const float level = value(rng) * 2.0f;
        ASSERT_EQ(MultidelaylineParameter(&line.m, level, taps, delays.data(), gains.data()), kBassOk);
        ASSERT_EQ(MultidelaylineParameter(&reference.m, level, taps, delays.data(), gains.data()), kBassOk);

        for (int block = 0; block < 8; ++block) {
            // Every third block may run to 2500 samples, longer than any ring here, so the ring
            // wraps within one call; the other blocks have at most 70 samples.
            const int64_t n = 1 + static_cast<int64_t>(rng() % (block % 3 == 0 ? 2500 : 70));
            const bool sum = rng() % 3 == 0;
            const bool inPlace = rng() % 2 == 0;
            std::vector<float> in(n), out(n), expected(n);
            for (int64_t i = 0; i < n; ++i) {
                in[i] = value(rng);
                out[i] = value(rng);
            }
            // Expected values are computed before processing because an in-place run overwrites
            // in. The reference record is fed one sample per ReferenceTapSum call.
            for (int64_t i = 0; i < n; ++i) {
                const float tapSum = ReferenceTapSum(reference.m, in[i]);
                // In place, the target is in itself, so ProcessSum adds to the input sample.
                const float before = inPlace ? in[i] : out[i];
                expected[i] = sum ? before + tapSum : tapSum * level;
            }
            float* target = inPlace ? in.data() : out.data();
            const auto process = sum ? MultidelaylineProcessSum : MultidelaylineProcess;
            ASSERT_EQ(process(&line.m, target, in.data(), n), kBassOk);
            ASSERT_TRUE(SameBits(target, expected.data(), n)) << round << " " << block;
            // Besides the output, the ring position and every stored sample must equal the
            // reference's after each block.
            ASSERT_EQ(line.m.ringPos - line.m.ringBase, reference.m.ringPos - reference.m.ringBase);
            ASSERT_TRUE(SameBits(line.m.storage, reference.m.storage, capacity)) << round << " " << block;
        }
    }
}

TEST(Multidelayline, EveryMultiplyAddKernelGivesTheScalarBits)
{
    // The line above runs the kernel this processor gets; the others are
    // held here to the plain loop, at every length and misalignment.
    ASSERT_TRUE(kMultiplyAdd == MultiplyAddBaseline || kMultiplyAdd == kMultiplyAddAvx2);
    std::vector<MultiplyAddKernel> kernels = {MultiplyAddBaseline};
    if (kMultiplyAdd == kMultiplyAddAvx2) // picked only where the processor has AVX2
        kernels.push_back(kMultiplyAddAvx2);
    else
        GTEST_LOG_(INFO) << "no AVX2 here: only the baseline kernel is checked";

    std::mt19937 rng(3);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    std::vector<float> x(300), start(300);
    for (size_t i = 0; i < x.size(); ++i) {
        x[i] = value(rng);
        // Every fifth start value is exactly zero, so adds onto zero are covered too.
        start[i] = i % 5 == 0 ? 0.0f : value(rng);
    }
    // Lengths 0 to 69 cover short counts and every remainder left after whole vector steps.
    // Offsets 0, 1 and 3 into acc, paired with 0, 2 and 6 into x, misalign the two pointers
    // differently.
    for (const MultiplyAddKernel kernel : kernels)
        for (int64_t n = 0; n < 70; ++n)
            for (const int64_t offset : {0, 1, 3}) {
                const float gain = value(rng);
                std::vector<float> acc = start, expected = start;
                // The reference computes gain × x + acc one float at a time. The whole acc is
                // compared, not just the n elements in range, so a kernel that writes before
                // offset or past n fails.
                for (int64_t i = 0; i < n; ++i)
                    expected[offset + i] = gain * x[2 * offset + i] + expected[offset + i];
                kernel(acc.data() + offset, x.data() + 2 * offset, gain, n);
                ASSERT_TRUE(SameBits(acc.data(), expected.data(), acc.size())) << n << " " << offset;
            }
}

TEST(Multidelayline, ClearDestroyAndErrorCodes)
{
    float buffer[4] = {1, 2, 3, 4};
    EXPECT_EQ(MultidelaylineCreate(nullptr, 4), kBassNullRecord);
    EXPECT_EQ(MultidelaylineClear(nullptr), kBassNullRecord);
    EXPECT_EQ(MultidelaylineParameter(nullptr, 1, 0, nullptr, nullptr), kBassNullRecord);
    EXPECT_EQ(MultidelaylineDestroy(nullptr), kBassNullRecord);
    EXPECT_EQ(MultidelaylineProcess(nullptr, buffer, buffer, 4), kBassNullRecord);
    EXPECT_EQ(MultidelaylineProcessSum(nullptr, buffer, buffer, 4), kBassNullRecord);

    MULTIDELAYLINE m{};
    EXPECT_EQ(MultidelaylineProcess(&m, buffer, buffer, 4), kBassNoStorage);
    // A failed create leaves storage null.
    EXPECT_EQ(MultidelaylineCreate(&m, -1), kBassNoBuffers);
    EXPECT_EQ(m.storage, nullptr);
    ASSERT_EQ(MultidelaylineCreate(&m, 3), kBassOk);
    float out[4];
    ASSERT_EQ(MultidelaylineProcess(&m, out, buffer, 2), kBassOk);
    // Clear empties the samples but keeps ringPos where it was, at base + 2.
    ASSERT_EQ(MultidelaylineClear(&m), kBassOk);
    EXPECT_EQ(m.ringPos, m.ringBase + 2);
    // With delay 3 the first three outputs read cleared slots, and the fourth reads buffer[0] = 1
    // from this same call.
    ASSERT_EQ(MultidelaylineProcess(&m, out, buffer, 4), kBassOk);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_EQ(out[2], 0.0f);
    EXPECT_EQ(out[3], 1.0f);

    // Destroy returns the record to its zero state with level back at 1, so process reports
    // kBassNoStorage and a second destroy is still kBassOk.
    ASSERT_EQ(MultidelaylineDestroy(&m), kBassOk);
    EXPECT_EQ(m.storage, nullptr);
    EXPECT_EQ(m.ringPos, nullptr);
    EXPECT_EQ(m.capacity, 0);
    EXPECT_EQ(m.tapCount, 0);
    EXPECT_EQ(m.level, 1.0f);
    EXPECT_EQ(MultidelaylineProcess(&m, buffer, buffer, 4), kBassNoStorage);
    EXPECT_EQ(MultidelaylineProcessSum(&m, buffer, buffer, 4), kBassNoStorage);
    EXPECT_EQ(MultidelaylineDestroy(&m), kBassOk);
}

} // namespace
