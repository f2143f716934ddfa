// process() of ZelkBass allocates nothing: it sends no messages and the
// engine's buffers exist from activation on.
#include "bass_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace Steinberg;
using namespace Steinberg::Vst;

TEST(BassAllocation, ProcessAllocatesNothing)
{
    zelk::host::Plugin plugin(zelk::test::loadBundle(zelk::test::kBassBundle));
    plugin.setup(48000, 512);
    plugin.activate();
    auto block = plugin.makeBlock(2048);
    for (int32 c = 0; c < 2; ++c)
        for (int32 i = 0; i < 2048; ++i)
            block->input32(0, c)[i] = 0.9f * static_cast<float>(std::sin(0.01 * i));
    block->setNumSamples(512);
    for (int warmUp = 0; warmUp < 3; ++warmUp)
        plugin.process(*block);

    // every parameter, a cabinet, a block longer than the setup and a bypassed one
    const double values[] = {0.7, 0.9, 0.8, 1.0, 0.3, 1.0};
    for (ParamID id = 101; id <= 106; ++id)
        block->inputChanges.add(id, values[id - 101]);
    block->setNumSamples(2048);
    allocations = 0;
    counting = true;
    plugin.process(*block);
    block->inputChanges.clear();
    block->inputChanges.add(100, 1.0);
    plugin.process(*block);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(block->outputChanges.ids().size(), 2u);
}
