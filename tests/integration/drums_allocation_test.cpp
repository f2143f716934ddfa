// process() of ZelkDrums allocates nothing: not for notes, keys, parameter
// changes, echoes and velocity reports, nor for a pending state load, and at
// no host rate: the bank for a new rate is made at activation, never in the
// first blocks after it.
#include "allocationcounter.h"
#include "drums_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using zelk::test::allocationsDuring;

namespace {

class DrumsAllocation : public ::testing::TestWithParam<double> {};

TEST_P(DrumsAllocation, ADenseBlockAllocatesNothing)
{
    zelk::host::Plugin plugin(zelk::test::loadBundle(zelk::test::kDrumsBundle));
    ASSERT_EQ(plugin.setup(GetParam(), 256), kResultOk);
    auto block = plugin.makeBlock(256);
    block->setNumSamples(256);
    plugin.activate();

    // every drum, kit and variation keys and note-offs, several per offset
    const auto fill = [&block](int round) {
        block->events.clear();
        block->inputChanges.clear();
        for (int i = 0; i < 120; ++i) {
            const int16 pitch = static_cast<int16>(26 + (i * 7 + round) % 70);
            if (i % 5 == 4)
                block->events.addNoteOff(i * 2, pitch, 0.5f);
            else
                block->events.addNoteOn(i * 2, pitch, static_cast<float>((i % 9) + 1) / 9.0f, 0, i);
        }
        block->inputChanges.add(101, (round % 5) * 0.25);
        block->inputChanges.add(103, (round % 8) / 7.0);
        block->inputChanges.add(108, 0.5);
    };
    const std::vector<uint8_t> state =
        zelk::test::drumsState({0.75f, 0.5f, 0.5f, 1.0f, 0.0f, 0.2f, 0.25f, 0.0f});
    // from the first block after activation on
    for (int round = 0; round < 20; ++round) {
        fill(round);
        if (round % 4 == 1) {
            ASSERT_EQ(plugin.setState(state), kResultOk);
        }
        const long count = allocationsDuring([&] { plugin.process(*block); });
        ASSERT_EQ(count, 0) << round;
    }
    EXPECT_TRUE(block->outputChanges.lastValue(201));
}

INSTANTIATE_TEST_SUITE_P(Rates, DrumsAllocation,
                         ::testing::Values(8000.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 384000.0),
                         [](const auto& info) { return std::to_string(static_cast<long>(info.param)); });

} // namespace
