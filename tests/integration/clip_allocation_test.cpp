// process() of Zelk4BandClip allocates nothing of its own: every allocation
// during a block belongs to the host's message that carries the engine image.
#include "allocationcounter.h"
#include "blocksignals.h"
#include "bundles.h"
#include "imagemessage.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using zelk::test::allocationsDuring;

TEST(ClipAllocation, ProcessAllocatesOnlyTheHostsMessage)
{
    zelk::host::Plugin plugin(zelk::test::loadBundle("Zelk4BandClip"));
    plugin.setup(48000, 512);
    plugin.activate();
    auto block = plugin.makeBlock(512);
    zelk::test::fillSine(*block, 512, 0.7f, 400.0f, 48000, 0.0);
    for (int warmUp = 0; warmUp < 3; ++warmUp)
        plugin.process(*block);

    // What the host spends on one engine-image message of its own making.
    std::vector<char> image(2936);
    const long perMessage = allocationsDuring([&] {
        zelk::test::makeImageMessage(plugin, image.data(), static_cast<uint32>(image.size()))->release();
    });
    ASSERT_GT(perMessage, 0);

    block->inputChanges.add(101, 0.9);
    block->inputChanges.add(401, 1.0);
    const long perBlock = allocationsDuring([&] { plugin.process(*block); });
    EXPECT_EQ(perBlock, perMessage);
    EXPECT_EQ(block->outputChanges.ids().size(), 8u);
}
