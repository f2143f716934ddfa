// A bank's memory stays in RAM: locked where the memory-lock limit allows,
// else read in, and read in again after the system dropped its pages.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <optional>

#include "ZelkDrums/bank/residency.h"
#include "tests/processmemory.h"

namespace {

constexpr size_t kRegion = 1 << 20;

using zelk::test::lockedBytes;
using zelk::test::threadPageFaults;

// Recordings laid end to end over a read-only file mapping, as the built-in
// bank lies in the plug-in's constant data.
class BankMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!zelk::test::kCountPageFaults)
            GTEST_SKIP() << "the sanitizers' shadow memory takes faults of its own";
        const int file = memfd_create("bank", 0); // in memory: nothing is left behind
        ASSERT_GE(file, 0);
        ASSERT_EQ(ftruncate(file, kRegion), 0);
        data = mmap(nullptr, kRegion, PROT_READ, MAP_PRIVATE, file, 0);
        close(file);
        ASSERT_NE(data, MAP_FAILED);
        const size_t each = kRegion / drumbank::kRecordingCount / 2 * 2;
        for (size_t i = 0; i < recordings.size(); ++i)
            recordings[i] = {static_cast<const int16_t*>(data) + i * each / 2, static_cast<int64_t>(each)};
    }
    void TearDown() override
    {
        if (data && data != MAP_FAILED)
            munmap(data, kRegion);
    }

    void limitLocking(rlim_t bytes) { limit.emplace(bytes); }

    // Page faults taken reading every page of the recordings.
    long faultsReading() const
    {
        const long before = threadPageFaults();
        unsigned sum = 0;
        for (const BANKRECORDING& r : recordings)
            for (int64_t i = 0; i < r.byteLength / 2; i += 1024)
                sum += static_cast<unsigned>(static_cast<const volatile int16_t*>(r.data)[i]);
        EXPECT_EQ(sum, 0u);
        return threadPageFaults() - before;
    }

    void dropPages() { ASSERT_EQ(madvise(data, kRegion, MADV_DONTNEED), 0); }

    std::optional<zelk::test::MemoryLockLimit> limit;
    void* data = nullptr;
    std::array<BANKRECORDING, drumbank::kRecordingCount> recordings{};
};

TEST_F(BankMemory, LockedWhereTheLimitAllowsUntilTheResidencyGoes)
{
    const rlim_t highest = zelk::test::MemoryLockLimit::highest();
    if (highest != RLIM_INFINITY && highest < 2 * kRegion)
        GTEST_SKIP() << "this machine lets a process lock less than " << 2 * kRegion << " bytes";
    limitLocking(2 * kRegion);
    const long lockedBefore = lockedBytes();
    {
        const Residency residency(recordings.data());
        EXPECT_TRUE(residency.locked());
        EXPECT_GE(lockedBytes() - lockedBefore, static_cast<long>(kRegion) - 4096);
        EXPECT_EQ(faultsReading(), 0);
    }
    EXPECT_EQ(lockedBytes(), lockedBefore);
}

TEST_F(BankMemory, ReadInWhereTheLimitForbidsAndReadInAgainAfterTheSystemDropsIt)
{
    limitLocking(kRegion / 2);
    const Residency residency(recordings.data());
    EXPECT_FALSE(residency.locked());
    EXPECT_EQ(lockedBytes(), 0);
    EXPECT_EQ(faultsReading(), 0);

    dropPages();
    ASSERT_GT(faultsReading(), 0); // what the audio thread would meet
    dropPages();
    residency.touch();
    EXPECT_EQ(faultsReading(), 0);
}

} // namespace
