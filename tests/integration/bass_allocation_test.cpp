// process() of ZelkBass allocates nothing: it sends no messages and the
// engine's buffers exist from activation on.
#include "allocationcounter.h"
#include "bass_support.h"

#include <gtest/gtest.h>

#include <cmath>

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
    const long count = zelk::test::allocationsDuring([&] {
        plugin.process(*block);
        block->inputChanges.clear();
        block->inputChanges.add(100, 1.0);
        plugin.process(*block);
    });
    EXPECT_EQ(count, 0);
    EXPECT_EQ(block->outputChanges.ids().size(), 2u);
}
