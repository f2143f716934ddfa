// The four bundles in a host as strict as many real ones: it passes the
// processor's output changes on to the controller only for registered ids,
// never sends them back to the processor as input, and never hands the
// processor's state to the controller of a new instance.
#include "bundlechecks.h"
#include "bundles.h"
#include "drums_support.h"
#include "statebytes.h"

#include "host/plugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using zelk::host::HostManners;
using zelk::host::Plugin;
using zelk::host::ProcessBlock;

namespace {

constexpr int32 kBlock = 4096;

struct Bundle {
    const char* name;
    std::vector<ParamID> meters;
    std::vector<ParamID> stateIds; // the floats of the state stream, in order
    bool instrument;
};

const Bundle kBundles[] = {
    {"Zelk4BandClip", {302, 303, 304, 305}, {101, 102, 103, 104, 105, 106, 200, 400}, false},
    {"ZelkCompress", {304, 305, 306}, {101, 102, 103, 104, 105, 106, 107, 108, 400}, false},
    {"ZelkBass", {401, 402}, {101, 102, 103, 104, 105, 106}, false},
    {"ZelkDrums", {201}, {101, 102, 103, 104, 105, 106, 107, 108}, true},
};

void PrintTo(const Bundle& bundle, std::ostream* out)
{
    *out << bundle.name;
}

std::string nameOf(const testing::TestParamInfo<Bundle>& info)
{
    return info.param.name;
}

std::unique_ptr<Plugin> activePlugin(const Bundle& bundle, HostManners manners)
{
    auto plugin = std::make_unique<Plugin>(zelk::test::loadBundle(bundle.name), manners);
    plugin->setup(44100, kBlock);
    plugin->activate();
    return plugin;
}

// Loud, broad noise on every input (effects) or a hit (the instrument).
void fillLoud(const Bundle& bundle, ProcessBlock& block, uint32_t seed)
{
    block.setNumSamples(kBlock);
    if (bundle.instrument) {
        block.events.clear();
        block.events.addNoteOn(0, 38, 0.8f);
        return;
    }
    for (int32 c = 0; c < block.inputChannels(0); ++c)
        for (int32 i = 0; i < kBlock; ++i) {
            seed = seed * 1664525u + 1013904223u;
            block.input32(0, c)[i] = static_cast<float>(static_cast<int32_t>(seed)) / 2147483648.0f;
        }
}

class StrictHost : public testing::TestWithParam<Bundle> {};

// The values the processor uses: the bypass int32 as id 100, then its floats.
std::vector<std::pair<ParamID, double>> stateValues(const Bundle& bundle, const std::vector<uint8_t>& state)
{
    std::vector<std::pair<ParamID, double>> values;
    const std::vector<float> floats =
        bundle.instrument ? zelk::test::drumsStateFloats(state) : zelk::test::stateFloats(state);
    if (!bundle.instrument) {
        int32_t bypass = 0;
        std::memcpy(&bypass, state.data(), 4);
        values.emplace_back(100, bypass ? 1.0 : 0.0);
    }
    for (size_t i = 0; i < bundle.stateIds.size() && i < floats.size(); ++i)
        values.emplace_back(bundle.stateIds[i], floats[i]);
    return values;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Bundles, StrictHost, testing::ValuesIn(kBundles), nameOf);

TEST_P(StrictHost, MetersReachTheController)
{
    const Bundle& bundle = GetParam();
    auto plugin = activePlugin(bundle, HostManners::strict());
    auto block = plugin->makeBlock(kBlock);
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        fillLoud(bundle, *block, seed);
        ASSERT_EQ(plugin->process(*block), kResultOk);
    }
    for (ParamID id : bundle.meters) {
        SCOPED_TRACE(id);
        const auto sent = block->outputChanges.lastValue(id);
        ASSERT_TRUE(sent);
        EXPECT_GT(*sent, 0.0);
        EXPECT_EQ(plugin->paramNormalized(id), std::min(*sent, 1.0));
    }
}

TEST_P(StrictHost, MetersAreReadOnlyParametersAfterAllOthers)
{
    const Bundle& bundle = GetParam();
    Plugin plugin(zelk::test::loadBundle(bundle.name), HostManners::strict());
    const auto params = plugin.parameters();
    ASSERT_GE(params.size(), bundle.meters.size());
    const size_t first = params.size() - bundle.meters.size();
    for (size_t i = 0; i < params.size(); ++i) {
        SCOPED_TRACE(params[i].title);
        const bool meter = i >= first;
        if (meter) {
            EXPECT_EQ(params[i].id, bundle.meters[i - first]);
        }
        EXPECT_EQ(params[i].flags == ParameterInfo::kIsReadOnly, meter);
        EXPECT_EQ((params[i].flags & ParameterInfo::kCanAutomate) != 0, !meter);
    }
}

TEST_P(StrictHost, InputChangesOfMeterIdsChangeNothing)
{
    const Bundle& bundle = GetParam();
    auto plain = activePlugin(bundle, HostManners::strict());
    auto written = activePlugin(bundle, HostManners::strict());
    auto plainBlock = plain->makeBlock(kBlock);
    auto writtenBlock = written->makeBlock(kBlock);
    for (uint32_t seed = 1; seed <= 2; ++seed) {
        fillLoud(bundle, *plainBlock, seed);
        fillLoud(bundle, *writtenBlock, seed);
        writtenBlock->inputChanges.clear();
        for (ParamID id : bundle.meters)
            writtenBlock->inputChanges.add(id, 0.77);
        ASSERT_EQ(plain->process(*plainBlock), kResultOk);
        ASSERT_EQ(written->process(*writtenBlock), kResultOk);
        for (int32 bus = 0; bus < plainBlock->numOutputs(); ++bus)
            for (int32 c = 0; c < plainBlock->outputChannels(bus); ++c)
                ASSERT_EQ(std::memcmp(plainBlock->output32(bus, c), writtenBlock->output32(bus, c),
                                      kBlock * sizeof(float)),
                          0)
                    << bus << "/" << c;
        for (ParamID id : bundle.meters)
            EXPECT_EQ(writtenBlock->outputChanges.lastValue(id), plainBlock->outputChanges.lastValue(id)) << id;
    }
    EXPECT_EQ(written->getState(), plain->getState());
}

// What a host reads from a new instance, with or without handing the state
// over, is what the processor uses; resetting to the default gives the same.
TEST_P(StrictHost, NewInstanceShowsTheValuesItUses)
{
    const Bundle& bundle = GetParam();
    for (const HostManners manners : {HostManners{}, HostManners::strict()}) {
        SCOPED_TRACE(manners.stateToController ? "state handed over" : "no state handed over");
        auto plugin = activePlugin(bundle, manners);
        auto block = plugin->makeBlock(kBlock);
        block->setNumSamples(kBlock);
        ASSERT_EQ(plugin->process(*block), kResultOk);

        for (const auto& [id, used] : stateValues(bundle, plugin->getState())) {
            const auto registered = plugin->parameter(id);
            if (!registered)
                continue;
            SCOPED_TRACE(registered->title);
            EXPECT_NEAR(plugin->paramNormalized(id), used, 1e-7);
            EXPECT_NEAR(registered->defaultNormalized, used, 1e-7);
        }
    }
}

namespace {

constexpr ParamID kLimitIds[] = {102, 103, 104, 105};
constexpr double kInitialLimit = 0.755;
constexpr size_t kEngineLimitOffset = 28; // four float32 limits in the engine image

class StrictClip : public testing::Test {
protected:
    void SetUp() override
    {
        plugin = activePlugin(kBundles[0], HostManners::strict());
        block = plugin->makeBlock(kBlock);
        zelk::test::recordProcessorMessages(*plugin, messages);
    }

    void processLoud(uint32_t seed, std::initializer_list<std::pair<ParamID, double>> changes = {})
    {
        block->inputChanges.clear();
        for (const auto& [id, value] : changes)
            block->inputChanges.add(id, value);
        fillLoud(kBundles[0], *block, seed);
        ASSERT_EQ(plugin->process(*block), kResultOk);
    }

    std::vector<float> savedLimits() const
    {
        const auto floats = zelk::test::stateFloats(plugin->getState());
        return {floats[1], floats[2], floats[3], floats[4]};
    }

    std::vector<float> engineLimits() const
    {
        std::vector<float> limits(4);
        std::memcpy(limits.data(), messages.images.back().data() + kEngineLimitOffset, 16);
        return limits;
    }

    std::unique_ptr<Plugin> plugin;
    std::unique_ptr<ProcessBlock> block;
    zelk::test::ProcessorMessages messages;
};

} // namespace

TEST_F(StrictClip, LearnedLimitsAreTheLimitsItShowsAppliesAndSaves)
{
    processLoud(1, {{401, 1.0}});
    processLoud(2);
    processLoud(3, {{401, 0.0}});
    processLoud(4);

    const auto saved = savedLimits();
    const auto applied = engineLimits();
    for (int band = 0; band < 4; ++band) {
        SCOPED_TRACE(band);
        const double shown = plugin->paramNormalized(kLimitIds[band]);
        EXPECT_GT(shown, 0.0);
        EXPECT_NE(shown, kInitialLimit);
        EXPECT_EQ(static_cast<double>(saved[band]), shown);
        EXPECT_EQ(applied[band], static_cast<float>(shown * 0.8 + 0.2));
    }

    // and a session reopened from the saved state has them too
    Plugin reopened(zelk::test::loadBundle(kBundles[0].name), HostManners::strict());
    ASSERT_EQ(reopened.setState(plugin->getState()), kResultOk);
    EXPECT_EQ(reopened.getState(), plugin->getState());
}

TEST_F(StrictClip, LearningWhileBypassedKeepsTheLimits)
{
    processLoud(1, {{100, 1.0}, {401, 1.0}});
    processLoud(2);
    for (ParamID id : kLimitIds)
        EXPECT_FALSE(block->outputChanges.find(id)) << id;
    for (int band = 0; band < 4; ++band) {
        EXPECT_NEAR(plugin->paramNormalized(kLimitIds[band]), kInitialLimit, 1e-7) << band;
        EXPECT_EQ(savedLimits()[band], static_cast<float>(kInitialLimit)) << band;
    }

    // once the bypass is off, learning hears the bands again
    processLoud(3, {{100, 0.0}});
    const auto saved = savedLimits();
    for (int band = 0; band < 4; ++band) {
        SCOPED_TRACE(band);
        EXPECT_GT(saved[band], 0.0f);
        EXPECT_NE(saved[band], static_cast<float>(kInitialLimit));
        EXPECT_EQ(plugin->paramNormalized(kLimitIds[band]), static_cast<double>(saved[band]));
    }
}
