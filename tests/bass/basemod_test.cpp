/*
 * Google Test checks for the DELAYLINE, ALLPASS, COMPFILTER, MULTICOMP, FDN and INTEGRATOR
 * records. Each test zero-initialises a record, creates it with a size, runs blocks through Feed
 * or the process call directly, checks outputs and public fields, and destroys it. CheckCommon
 * then holds every module to the same status codes for null records, missing storage, bad sizes,
 * null output and empty or negative block lengths.
 */
#include "ZelkBass/source/basemod.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ZelkBass/source/modstatus.h"
#include "ZelkBass/source/samplestore.h"

namespace {

std::vector<float> Impulse(size_t n)
{
    std::vector<float> x(n, 0.0f);
    x[0] = 1.0f;
    return x;
}

// Values start at 1, not 0, so every delayed input differs from the zeros of an untouched ring;
// Ramp(4) is 1, 2, 3, 4.
std::vector<float> Ramp(size_t n)
{
    std::vector<float> x(n);
    for (size_t i = 0; i < n; ++i)
        x[i] = 1.0f + static_cast<float>(i);
    return x;
}

// One call processes the whole block with separate input and output buffers. The status is checked
// with EXPECT, so a failing call still returns its output and the test goes on.
template <class R, class F> std::vector<float> Feed(R* r, F process, const std::vector<float>& in)
{
    std::vector<float> out(in.size());
    EXPECT_EQ(process(r, out.data(), in.data(), static_cast<int64_t>(in.size())), kBassOk);
    return out;
}

// DELAYLINE

TEST(Delayline, DelaysByItsLengthAcrossBlocks)
{
    DELAYLINE d{};
    ASSERT_EQ(DelaylineCreate(&d, 5), kBassOk);
    const std::vector<float> in = Ramp(23);
    std::vector<float> out(in.size());
    // Blocks of four with a last block of three (23 = 5 × 4 + 3) make the delay cross block
    // boundaries, so the ring position must carry over between calls.
    for (size_t done = 0; done < in.size(); done += 4) {
        const int64_t n = std::min<size_t>(4, in.size() - done);
        ASSERT_EQ(DelaylineProcess(&d, out.data() + done, in.data() + done, n), kBassOk);
    }
    for (size_t i = 0; i < in.size(); ++i)
        EXPECT_EQ(out[i], i < 5 ? 0.0f : in[i - 5]) << i;
    DelaylineDestroy(&d);
}

TEST(Delayline, InPlaceKeepsTheInput)
{
    DELAYLINE d{};
    ASSERT_EQ(DelaylineCreate(&d, 3), kBassOk);
    const std::vector<float> in = Ramp(12);
    std::vector<float> buffer = in;
    // Input and output are the same buffer, so each sample has to be read before its slot is
    // overwritten.
    ASSERT_EQ(DelaylineProcess(&d, buffer.data(), buffer.data(), 12), kBassOk);
    for (size_t i = 0; i < in.size(); ++i)
        EXPECT_EQ(buffer[i], i < 3 ? 0.0f : in[i - 3]) << i;

    // After 12 samples with delay 3 the ring holds in[9], in[10] and in[11]. ProcessSum adds the
    // delayed sample to what the buffer holds, so sum[0] = in[0] + in[9] and sum[3] = in[3] +
    // in[0], which is what the modulo 12 indexes.
    std::vector<float> sum = in;
    ASSERT_EQ(DelaylineProcessSum(&d, sum.data(), sum.data(), 12), kBassOk);
    for (size_t i = 0; i < in.size(); ++i)
        EXPECT_EQ(sum[i], in[i] + in[(i + 9) % 12]) << i;
    DelaylineDestroy(&d);
}

TEST(Delayline, ShorteningWrapsAfterOneMoreSample)
{
    DELAYLINE d{};
    ASSERT_EQ(DelaylineCreate(&d, 8), kBassOk);
    const std::vector<float> first = Ramp(6); // ringPos ends at 6
    Feed(&d, DelaylineProcess, first);
    // Shortening keeps the allocation and the position: capacity stays 8 and ringPos stays at slot
    // 6, beyond the new ring of 3.
    ASSERT_EQ(DelaylineParameter(&d, 3), kBassOk);
    EXPECT_EQ(d.capacity, 8);
    EXPECT_EQ(d.ringLength, 3);
    EXPECT_EQ(d.ringPos, d.ringBase + 6);
    const std::vector<float> out = Feed(&d, DelaylineProcess, {10, 20, 30, 40, 50});
    // Slot 6 once (still zero), then the ring of slots 0, 1, 2.
    EXPECT_EQ(out, (std::vector<float>{0, 1, 2, 3, 20}));

    // Length 0: slot 1 once more, then a one-sample ring at ringBase.
    ASSERT_EQ(DelaylineParameter(&d, 0), kBassOk);
    // Slot 1 reads 30 and takes 7. Then the one-slot ring at ringBase reads 50, written last by
    // the previous call, and takes 8; it then reads that 8 and takes 9.
    EXPECT_EQ(Feed(&d, DelaylineProcess, {7, 8, 9}), (std::vector<float>{30, 50, 8}));
    EXPECT_EQ(d.ringPos, d.ringBase);
    DelaylineDestroy(&d);
}

TEST(Delayline, GrowingPastCapacityRestartsFromZeros)
{
    DELAYLINE d{};
    ASSERT_EQ(DelaylineCreate(&d, 2), kBassOk);
    Feed(&d, DelaylineProcess, Ramp(5));
    // Growing past capacity 2 takes a new ring of 4 zeros with ringPos at ringBase, dropping the
    // five samples already fed, so the next input 5 comes out after four zeros.
    ASSERT_EQ(DelaylineParameter(&d, 4), kBassOk);
    EXPECT_EQ(d.capacity, 4);
    EXPECT_EQ(d.ringPos, d.ringBase);
    EXPECT_EQ(Feed(&d, DelaylineProcess, {5, 6, 7, 8, 9}), (std::vector<float>{0, 0, 0, 0, 5}));

    // A ring that cannot be obtained leaves the old one working.
    ASSERT_EQ(DelaylineParameter(&d, kMaxStoredSamples + 1), kBassNoBuffers);
    EXPECT_EQ(d.capacity, 4);
    EXPECT_EQ(d.ringLength, 4);
    // The old ring of 4 still runs: after 5, 6, 7, 8, 9 it holds 6 at ringPos, the sample fed four
    // calls back.
    EXPECT_EQ(Feed(&d, DelaylineProcess, {0}), (std::vector<float>{6}));
    // A negative length returns kBassOk and changes nothing.
    ASSERT_EQ(DelaylineParameter(&d, -1), kBassOk);
    EXPECT_EQ(d.ringLength, 4);
    DelaylineDestroy(&d);
}

// ALLPASS

TEST(Allpass, ImpulseResponseIsAScaledAllpass)
{
    ALLPASS a{};
    ASSERT_EQ(AllpassCreate(&a, 3), kBassOk);
    // Create alone sets the coefficient to 0.4.
    EXPECT_EQ(a.coefficient, 0.4f);
    const std::vector<float> out = Feed(&a, AllpassProcess, Impulse(3000));
    // The samples match 0.8 times an allpass of gain 0.4 and delay 3: out[0] = -0.4 × 0.8 = -0.32,
    // out[3] = (1 - 0.16) × 0.8 = 0.672 and out[6] = 0.672 × 0.4 = 0.2688, while out[1] is 0.
    EXPECT_FLOAT_EQ(out[0], -0.32f);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_FLOAT_EQ(out[3], 0.672f);
    EXPECT_FLOAT_EQ(out[6], 0.2688f);
    // Summed in double, 3000 squared outputs come to 0.8² because an allpass keeps energy 1. The
    // tail shrinks by 0.4 every 3 samples, so it is far below the 1e-5 tolerance by then.
    double energy = 0.0;
    for (float v : out)
        energy += static_cast<double>(v) * v;
    EXPECT_NEAR(energy, 0.64, 1e-5); // allpass times 0.8
    AllpassDestroy(&a);
}

TEST(Allpass, ParameterKeepsCoefficientInRange)
{
    ALLPASS a{};
    ASSERT_EQ(AllpassCreate(&a, 4), kBassOk);
    // Coefficients below 0 or above 1, NaN and infinity still return kBassOk but leave 0.4 in
    // place.
    for (const float bad : {-0.1f, 1.5f, NAN, INFINITY})
        ASSERT_EQ(AllpassParameter(&a, 4, bad), kBassOk);
    EXPECT_EQ(a.coefficient, 0.4f);
    // Both ends, 0 and 1, are stored as given. The length 2 passed with them sets ringLength and
    // ringEnd.
    for (const float good : {0.0f, 1.0f, 0.7f}) {
        ASSERT_EQ(AllpassParameter(&a, 2, good), kBassOk);
        EXPECT_EQ(a.coefficient, good);
    }
    EXPECT_EQ(a.ringLength, 2);
    EXPECT_EQ(a.ringEnd, a.ringBase + 2);
    AllpassDestroy(&a);
}

// COMPFILTER

TEST(Compfilter, FeedbackCombAndSum)
{
    COMPFILTER c{};
    ASSERT_EQ(CompfilterCreate(&c, 4), kBassOk);
    // A length of 3 inside a capacity of 4, with feedback 0.5.
    ASSERT_EQ(CompfilterParameter(&c, 3, 0.5f), kBassOk);
    const std::vector<float> out = Feed(&c, CompfilterProcess, Impulse(13));
    // The impulse returns every 3 samples, halved each time, with no direct output at index 0: 1
    // at 3, 0.5 at 6, 0.25 at 9 and 0.125 at 12.
    EXPECT_EQ(out, (std::vector<float>{0, 0, 0, 1, 0, 0, 0.5f, 0, 0, 0.25f, 0, 0, 0.125f}));

    std::vector<float> sum(4, 2.0f);
    const std::vector<float> zeros(4, 0.0f);
    // The next echo, 0.0625, falls at sample 15 overall, which is index 2 of this block, and
    // ProcessSum adds it to the 2 already in sum.
    ASSERT_EQ(CompfilterProcessSum(&c, sum.data(), zeros.data(), 4), kBassOk);
    EXPECT_EQ(sum, (std::vector<float>{2, 2, 2.0625f, 2}));
    CompfilterDestroy(&c);
}

// MULTICOMP

TEST(Multicomp, TapsFollowTheSize)
{
    // Expected taps for each size, including the smallest sizes 1 and 2, where every tap is 1. In
    // each case tapC is the shortest.
    const struct {
        int64_t size, a, b, c;
    } cases[] = {
        {1000, 445, 429, 334},
        {1, 1, 1, 1},
        {2, 1, 1, 1},
        {90, 41, 39, 31},
    };
    for (const auto& t : cases) {
        MULTICOMP m{};
        ASSERT_EQ(MulticompCreate(&m, t.size), kBassOk);
        EXPECT_EQ(m.tapA, t.a);
        EXPECT_EQ(m.tapB, t.b);
        EXPECT_EQ(m.tapC, t.c);
        EXPECT_EQ(m.coefficient, 0.4f);
        MulticompDestroy(&m);
    }
}

TEST(Multicomp, ThreeTapComb)
{
    MULTICOMP m{};
    ASSERT_EQ(MulticompCreate(&m, 1000), kBassOk);
    const std::vector<float> out = Feed(&m, MulticompProcess, Impulse(1400));
    // Each tap adds 0.2 of the delayed input, and up to 600 only the three tap positions are
    // nonzero.
    for (size_t i = 0; i < 600; ++i) {
        const bool tap = i == 334 || i == 429 || i == 445;
        ASSERT_EQ(out[i], tap ? 0.2f : 0.0f) << i;
    }
    // The feedback written at 334 comes back one tap later.
    EXPECT_FLOAT_EQ(out[334 + 334], 0.2f * (0.4f * 0.2f));
    MulticompDestroy(&m);
}

TEST(Multicomp, ProcessSumAddsTheComb)
{
    MULTICOMP a{}, b{};
    ASSERT_EQ(MulticompCreate(&a, 10), kBassOk);
    ASSERT_EQ(MulticompCreate(&b, 10), kBassOk);
    const std::vector<float> in = Ramp(40);
    const std::vector<float> plain = Feed(&a, MulticompProcess, in);
    std::vector<float> sum(in.size(), 1.0f);
    // The size_t count converts to the int64_t parameter. ProcessSum must add exactly what Process
    // writes, compared with == on every sample.
    ASSERT_EQ(MulticompProcessSum(&b, sum.data(), in.data(), in.size()), kBassOk);
    for (size_t i = 0; i < in.size(); ++i)
        EXPECT_EQ(sum[i], 1.0f + plain[i]) << i;
    MulticompDestroy(&a);
    MulticompDestroy(&b);
}

TEST(Multicomp, NewLengthResizesRingAndTaps)
{
    MULTICOMP m{};
    ASSERT_EQ(MulticompCreate(&m, 1000), kBassOk);
    Feed(&m, MulticompProcess, Ramp(50));
    // A new length of 90 reallocates: capacity, ringEnd and ringPos follow the new ring, and the
    // taps are recomputed for 90 as in TapsFollowTheSize.
    ASSERT_EQ(MulticompParameter(&m, 90, 0.5f), kBassOk);
    EXPECT_EQ(m.capacity, 90);
    EXPECT_EQ(m.ringEnd, m.ringBase + 90);
    EXPECT_EQ(m.ringPos, m.ringBase);
    EXPECT_EQ(m.tapA, 41);
    EXPECT_EQ(m.tapB, 39);
    EXPECT_EQ(m.tapC, 31);
    EXPECT_EQ(m.coefficient, 0.5f);
    // The impulse reaches the new taps at 31, 39 and 41 with 0.2 each.
    const std::vector<float> out = Feed(&m, MulticompProcess, Impulse(60));
    EXPECT_EQ(out[31], 0.2f);
    EXPECT_EQ(out[39], 0.2f);
    EXPECT_EQ(out[41], 0.2f);

    // Saved to show that a call with the same length keeps the allocation, while its out-of-range
    // coefficient 2.0 is dropped and 0.5 stays.
    float* ring = m.storage;
    ASSERT_EQ(MulticompParameter(&m, 90, 2.0f), kBassOk); // same length: ring kept
    EXPECT_EQ(m.storage, ring);
    EXPECT_EQ(m.coefficient, 0.5f);
    // Growing to 3000 gives a fresh ring with tapA at 1334.
    ASSERT_EQ(MulticompParameter(&m, 3000, 0.1f), kBassOk);
    EXPECT_EQ(m.capacity, 3000);
    EXPECT_EQ(m.tapA, 1334);
    // a fresh ring of 3000 with taps at 1334, 1286 and 1001; the feedback of
    // the first echo comes back from 2002 on
    const std::vector<float> longer = Feed(&m, MulticompProcess, Impulse(2100));
    for (size_t i = 0; i < 2002; ++i)
        ASSERT_EQ(longer[i], i == 1001 || i == 1286 || i == 1334 ? 0.2f : 0.0f) << i;
    EXPECT_FLOAT_EQ(longer[2002], 0.2f * (0.1f * 0.2f));
    // A ring that cannot be obtained leaves capacity 3000 and coefficient 0.1; the 0.2 passed with
    // it is not stored either.
    ASSERT_EQ(MulticompParameter(&m, kMaxStoredSamples + 1, 0.2f), kBassNoBuffers);
    EXPECT_EQ(m.capacity, 3000);
    EXPECT_EQ(m.coefficient, 0.1f);
    MulticompDestroy(&m);
}

// FDN

TEST(Fdn, CreatesEightFixedLinesAndStartsAsPlainDelays)
{
    FDN f{};
    // The size argument, 12345 here and 0 in the next test, leaves every line at its length from
    // kFdnLineLength, with linePos at the start of its storage.
    ASSERT_EQ(FdnCreate(&f, 12345), kBassOk);
    for (int k = 0; k < kFdnLines; ++k) {
        EXPECT_EQ(f.lineLength[k], kFdnLineLength[k]);
        EXPECT_EQ(f.linePos[k], f.lineStorage[k]);
        EXPECT_EQ(f.lineEnd[k], f.lineStorage[k] + kFdnLineLength[k]);
    }
    EXPECT_EQ(f.feedback, 0.0f);
    EXPECT_EQ(f.mix, 0.0f);
    // With feedback and mix at 0 the network acts as plain delays: within 3000 samples exactly
    // four outputs are nonzero, each 0.5 of the impulse.
    const std::vector<float> out = Feed(&f, FdnProcess, Impulse(3000));
    for (size_t i = 0; i < out.size(); ++i) {
        const bool echo = i == 1896 || i == 2337 || i == 2601 || i == 2955;
        ASSERT_EQ(out[i], echo ? 0.5f : 0.0f) << i;
    }
    FdnDestroy(&f);
}

TEST(Fdn, HouseholderFeedbackAndClear)
{
    FDN f{};
    ASSERT_EQ(FdnCreate(&f, 0), kBassOk);
    // Both values of 1 are accepted. The second call's -1 and NaN are dropped, which leaves both
    // at 1.
    ASSERT_EQ(FdnParameter(&f, 1.0f, 1.0f), kBassOk);
    ASSERT_EQ(FdnParameter(&f, -1.0f, NAN), kBassOk);
    EXPECT_EQ(f.feedback, 1.0f);
    EXPECT_EQ(f.mix, 1.0f);
    // The first echo of line 0 gives y = 0.5; with f = m = 1 line 0 takes
    // back 1 - 0.5 and every other line 0 - 0.5.
    std::vector<float> out = Feed(&f, FdnProcess, Impulse(1897));
    EXPECT_EQ(out[1896], 0.5f);
    EXPECT_EQ(f.lineStorage[0][0], 0.5f);
    EXPECT_EQ(f.lineStorage[1][1896], -0.5f);
    EXPECT_EQ(f.lineStorage[3][1896], -0.5f);

    // Clear returns every linePos to its storage, and 1896 zeros then come out as zeros, with no
    // trace of the feedback written before.
    ASSERT_EQ(FdnClear(&f), kBassOk);
    for (int k = 0; k < kFdnLines; ++k)
        EXPECT_EQ(f.linePos[k], f.lineStorage[k]);
    out = Feed(&f, FdnProcess, std::vector<float>(1896, 0.0f));
    for (float v : out)
        ASSERT_EQ(v, 0.0f);
    // Destroy returns kBassOk and leaves pointers null and lengths 0, as checked on the first and
    // last line.
    ASSERT_EQ(FdnDestroy(&f), kBassOk);
    EXPECT_EQ(f.lineStorage[0], nullptr);
    EXPECT_EQ(f.lineLength[7], 0);
}

// INTEGRATOR

TEST(Integrator, MovingAverageAndLengths)
{
    INTEGRATOR g{};
    ASSERT_EQ(IntegratorCreate(&g, 4), kBassOk);
    // A length-4 moving average of ones climbs by 0.25 a sample while the ring fills, then holds
    // at 1.
    EXPECT_EQ(Feed(&g, IntegratorProcess, std::vector<float>(6, 1.0f)),
              (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 1, 1}));
    // Lengths of 0 or below are ignored and still return kBassOk.
    for (const int64_t ignored : {0, -3}) {
        ASSERT_EQ(IntegratorParameter(&g, ignored), kBassOk);
        EXPECT_EQ(g.ringLength, 4);
    }
    // 10 is above the capacity of 4 set by create, so it is ignored too; 2 fits and moves ringEnd.
    ASSERT_EQ(IntegratorParameter(&g, 10), kBassOk);
    EXPECT_EQ(g.ringLength, 4);
    ASSERT_EQ(IntegratorParameter(&g, 2), kBassOk);
    EXPECT_EQ(g.ringEnd, g.ringBase + 2);
    // After clearing, the average over 2 of 6 and 8 is 7, and every output must be finite after
    // the change of length and the clear.
    ASSERT_EQ(IntegratorClear(&g), kBassOk);
    const std::vector<float> out = Feed(&g, IntegratorProcess, {2, 4, 6, 8});
    for (float v : out)
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(out[3], 7.0f);
    IntegratorDestroy(&g);
}

// Shared behaviour of every module

template <class R> struct Module {
    // Function pointers with the signatures every module shares, so one CheckCommon body can drive
    // each record type.
    int64_t (*create)(R*, int64_t);
    int64_t (*clear)(R*);
    int64_t (*destroy)(R*);
    int64_t (*process)(R*, float*, const float*, int64_t);
};

// usesSize turns on the size checks, which only the plain process of sized modules runs; the
// ProcessSum variants and FDN skip them.
template <class R> void CheckCommon(const Module<R>& m, bool usesSize)
{
    float buffer[4] = {1, 2, 3, 4};
    // A null record gets kBassNullRecord from every entry point before anything else is checked.
    EXPECT_EQ(m.create(nullptr, 4), kBassNullRecord);
    EXPECT_EQ(m.clear(nullptr), kBassNullRecord);
    EXPECT_EQ(m.destroy(nullptr), kBassNullRecord);
    EXPECT_EQ(m.process(nullptr, buffer, buffer, 4), kBassNullRecord);

    R r{};
    // A zero-initialised record has no storage yet.
    EXPECT_EQ(m.process(&r, buffer, buffer, 4), kBassNoStorage);
    if (usesSize) {
        // Negative sizes, one past kMaxStoredSamples and INT64_MAX all fail with kBassNoBuffers
        // and leave the record without storage.
        for (const int64_t bad : {int64_t{-1}, kMaxStoredSamples + 1, INT64_MAX}) {
            EXPECT_EQ(m.create(&r, bad), kBassNoBuffers);
            EXPECT_EQ(m.process(&r, buffer, buffer, 4), kBassNoStorage);
        }
        // A ring of no samples gives silence and touches no memory.
        ASSERT_EQ(m.create(&r, 0), kBassOk);
        // Preset to 9 so the test sees that an empty ring writes zeros rather than leaving the
        // buffer as it was.
        float out[4] = {9, 9, 9, 9};
        EXPECT_EQ(m.process(&r, out, buffer, 4), kBassOk);
        for (float v : out)
            EXPECT_EQ(v, 0.0f);
        EXPECT_EQ(m.clear(&r), kBassOk);
        EXPECT_EQ(m.destroy(&r), kBassOk);
    }
    ASSERT_EQ(m.create(&r, 6), kBassOk);
    float out[4] = {9, 9, 9, 9};
    // Counts of 0 and -1 return kBassOk and write nothing, so out[0] is still 9.
    EXPECT_EQ(m.process(&r, out, buffer, 0), kBassOk);
    EXPECT_EQ(m.process(&r, out, buffer, -1), kBassOk);
    EXPECT_EQ(out[0], 9.0f);
    // A null output with a positive count is kBassNoBuffers.
    EXPECT_EQ(m.process(&r, nullptr, buffer, 4), kBassNoBuffers);
    EXPECT_EQ(m.process(&r, out, buffer, 4), kBassOk);
    EXPECT_EQ(m.destroy(&r), kBassOk);
    // After destroy the record reads as never created, and a second destroy still returns kBassOk.
    EXPECT_EQ(m.process(&r, out, buffer, 4), kBassNoStorage);
    EXPECT_EQ(m.destroy(&r), kBassOk);
    ASSERT_EQ(m.create(&r, 6), kBassOk); // a destroyed record can be created again
    EXPECT_EQ(m.destroy(&r), kBassOk);
}

TEST(ModuleLibrary, CommonStatusesAndEmptyRings)
{
    CheckCommon<ALLPASS>({AllpassCreate, AllpassClear, AllpassDestroy, AllpassProcess}, true);
    CheckCommon<COMPFILTER>({CompfilterCreate, CompfilterClear, CompfilterDestroy, CompfilterProcess}, true);
    CheckCommon<COMPFILTER>({CompfilterCreate, CompfilterClear, CompfilterDestroy, CompfilterProcessSum},
                            false);
    CheckCommon<DELAYLINE>({DelaylineCreate, DelaylineClear, DelaylineDestroy, DelaylineProcess}, true);
    CheckCommon<DELAYLINE>({DelaylineCreate, DelaylineClear, DelaylineDestroy, DelaylineProcessSum}, false);
    CheckCommon<MULTICOMP>({MulticompCreate, MulticompClear, MulticompDestroy, MulticompProcess}, true);
    CheckCommon<MULTICOMP>({MulticompCreate, MulticompClear, MulticompDestroy, MulticompProcessSum}, false);
    // FDN skips the size checks, since its line lengths stay fixed whatever size is given.
    CheckCommon<FDN>({FdnCreate, FdnClear, FdnDestroy, FdnProcess}, false);
    CheckCommon<INTEGRATOR>({IntegratorCreate, IntegratorClear, IntegratorDestroy, IntegratorProcess}, true);

    EXPECT_EQ(AllpassParameter(nullptr, 1, 0.5f), kBassNullRecord);
    EXPECT_EQ(CompfilterParameter(nullptr, 1, 0.5f), kBassNullRecord);
    EXPECT_EQ(DelaylineParameter(nullptr, 1), kBassNullRecord);
    EXPECT_EQ(MulticompParameter(nullptr, 1, 0.5f), kBassNullRecord);
    EXPECT_EQ(FdnParameter(nullptr, 0.5f, 0.5f), kBassNullRecord);
    EXPECT_EQ(IntegratorParameter(nullptr, 1), kBassNullRecord);
}

TEST(ModuleLibrary, InPlaceMatchesSeparateBlocks)
{
    const std::vector<float> in = Ramp(50);
    // Two copies of the same empty record are created alike with size 7. One runs 50 samples with
    // separate buffers and the other in place, and the outputs must be equal.
    auto check = [&](auto record, auto create, auto process, auto destroy) {
        auto a = record;
        auto b = record;
        ASSERT_EQ(create(&a, 7), kBassOk);
        ASSERT_EQ(create(&b, 7), kBassOk);
        const std::vector<float> separate = Feed(&a, process, in);
        std::vector<float> same = in;
        EXPECT_EQ(process(&b, same.data(), same.data(), 50), kBassOk);
        EXPECT_EQ(same, separate);
        destroy(&a);
        destroy(&b);
    };
    check(ALLPASS{}, AllpassCreate, AllpassProcess, AllpassDestroy);
    check(COMPFILTER{}, CompfilterCreate, CompfilterProcess, CompfilterDestroy);
    check(MULTICOMP{}, MulticompCreate, MulticompProcess, MulticompDestroy);
    check(INTEGRATOR{}, IntegratorCreate, IntegratorProcess, IntegratorDestroy);
    check(FDN{}, FdnCreate, FdnProcess, FdnDestroy);
}

} // namespace
