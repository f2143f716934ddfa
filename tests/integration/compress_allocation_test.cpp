// process() of ZelkCompress allocates nothing of its own: every allocation
// during a block belongs to the host's message that carries the engine image.
#include "compress_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
// This flag is set only around the measured code, because these replaced operators count every
// allocation in the process, the test framework's included.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    // A zero-sized request still needs a distinct non-null pointer, so it asks malloc for one
    // byte. A failed malloc throws bad_alloc, as the standard operator new does.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// The nothrow forms turn bad_alloc into a null return instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Every delete form goes to free, matching the malloc in allocate.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

template <typename Body>
long allocationsDuring(Body&& body)
{
    allocations = 0;
    counting = true;
    body();
    counting = false;
    return allocations.load();
}

} // namespace

TEST(CompressAllocation, ProcessAllocatesOnlyTheHostsMessage)
{
    zelk::host::Plugin plugin(zelk::test::loadBundle(zelk::test::kCompressBundle));
    plugin.setup(48000, 512);
    plugin.activate();
    auto block = plugin.makeBlock(512);
    for (int32 c = 0; c < 2; ++c)
        for (int32 i = 0; i < 512; ++i)
            block->input32(0, c)[i] = 0.9f * static_cast<float>(std::sin(0.05 * i));
    block->setNumSamples(512);
    // Three blocks run uncounted first, so the measured block is not the plugin's first one.
    for (int warmUp = 0; warmUp < 3; ++warmUp)
        plugin.process(*block);

    // What the host spends on one engine-image message of its own making.
    std::vector<char> image(zelk::test::kCompressImageSize);
    // This is the baseline: the allocations the host makes to build and release one engine-image
    // message of the same size.
    const long perMessage = allocationsDuring([&] {
        zelk::test::makeImageMessage(plugin, image.data(), zelk::test::kCompressImageSize)->release();
    });
    ASSERT_GT(perMessage, 0);

    // Parameter changes in the measured block must add no allocations. The three output changes
    // are the meters 304, 305 and 306.
    block->inputChanges.add(101, 0.9);
    block->inputChanges.add(106, 1.0);
    block->inputChanges.add(107, 1.0);
    const long perBlock = allocationsDuring([&] { plugin.process(*block); });
    EXPECT_EQ(perBlock, perMessage);
    EXPECT_EQ(block->outputChanges.ids().size(), 3u);
}
