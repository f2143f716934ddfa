// After activation ZelkDrums' bank is in RAM: the first hits of every drum,
// in every variation, take no page fault, with the machine's memory-lock
// limit and with none at all.
#include "drums_support.h"
#include "librarysymbol.h"

#include "tests/processmemory.h"

#include "host/module.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using zelk::host::Plugin;

namespace {

constexpr int32 kBlock = 512;
constexpr int16 kDrumNotes[] = {36, 38, 35, 40, 31, 37, 39, 42, 44, 46, 56, 58,
                                49, 57, 51, 59, 53, 52, 55, 41, 43, 45, 47, 48};
// The variation parameters and their highest variation.
constexpr std::pair<ParamID, int> kGroups[] = {{102, 8}, {103, 7}, {104, 3}, {105, 3}, {106, 5}, {107, 4}};

using zelk::test::threadPageFaults;

// Every variation of every drum group, every round-robin recording and both
// velocity layers, each played to its end; the page faults the process calls took.
long playEverything(Plugin& plugin)
{
    auto block = plugin.makeBlock(kBlock);
    long faults = 0;
    const auto run = [&] {
        block->setNumSamples(kBlock);
        const long before = threadPageFaults();
        plugin.process(*block);
        faults += threadPageFaults() - before;
        block->events.clear();
        block->inputChanges.clear();
    };
    const auto silent = [&block] {
        for (int bus = 0; bus < zelk::test::kDrumsBuses; ++bus)
            if (zelk::test::busPeak(*block, bus, 0, kBlock) != 0.0f)
                return false;
        return true;
    };
    for (int variation = 0; variation <= 8; ++variation) {
        for (const auto& [id, highest] : kGroups)
            block->inputChanges.add(id, static_cast<double>(std::min(variation, highest)) / highest);
        // eleven hits reach every place of the round-robin order
        for (int hit = 0; hit < 11; ++hit) {
            for (int16 note : kDrumNotes)
                block->events.addNoteOn(0, note, hit % 2 ? 1.0f : 0.25f);
            run();
            while (!silent())
                run();
        }
    }
    return faults;
}

struct LockCase {
    const char* name;
    std::optional<rlim_t> limit; // none: the machine's own
};

void PrintTo(const LockCase& c, std::ostream* os)
{
    *os << c.name;
}

class DrumsPageFaults : public ::testing::TestWithParam<LockCase> {
protected:
    void SetUp() override
    {
        if (!zelk::test::kCountPageFaults)
            GTEST_SKIP() << "the sanitizers' shadow memory takes faults of its own";
        if (GetParam().limit)
            limit.emplace(*GetParam().limit);
    }

    std::optional<zelk::test::MemoryLockLimit> limit;
};

TEST_P(DrumsPageFaults, TheFirstHitsAfterActivationTakeNone)
{
    auto module = zelk::test::loadBundle(zelk::test::kDrumsBundle);
    const zelk::test::SymbolSpan bank =
        zelk::test::symbolIn(zelk::host::libraryPathOf(module->bundlePath()), "zelk_drumbank_data");
    ASSERT_TRUE(bank.address) << "the bundle's symbol table has no bank";

    {
        // the code and the tables that playing runs through, on an instance of its own
        Plugin warmUp(module);
        ASSERT_EQ(warmUp.setup(48000, kBlock), kResultOk);
        warmUp.activate();
        playEverything(warmUp);
    }
    // Drop the bank's pages from this process, as after a fresh start; a read
    // then takes a fault, so the count below would show one.
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(bank.address) + page - 1) & ~(page - 1);
    const uintptr_t last = (reinterpret_cast<uintptr_t>(bank.address) + bank.size) & ~(page - 1);
    ASSERT_GT(last, first + page);
    void* pages = reinterpret_cast<void*>(first);
    ASSERT_EQ(madvise(pages, last - first, MADV_DONTNEED), 0);
    const long before = threadPageFaults();
    EXPECT_NE(*static_cast<const volatile char*>(pages), 1234);
    ASSERT_GT(threadPageFaults(), before);
    ASSERT_EQ(madvise(pages, last - first, MADV_DONTNEED), 0);

    for (double rate : {48000.0, 96000.0}) {
        SCOPED_TRACE(rate);
        Plugin plugin(module);
        ASSERT_EQ(plugin.setup(rate, kBlock), kResultOk);
        plugin.activate();
        if (GetParam().limit == rlim_t{0}) {
            EXPECT_EQ(zelk::test::lockedBytes(), 0);
        }
        EXPECT_EQ(playEverything(plugin), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Memory, DrumsPageFaults,
                         ::testing::Values(LockCase{"MachineLimit", std::nullopt}, LockCase{"NoLocking", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
