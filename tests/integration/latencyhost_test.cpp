// The effects in a host that compensates the latency they report: bypassed,
// each plays its input in time with the other tracks, and switching the
// bypass on and off loses or repeats no frame.
#include "bundles.h"
#include "latencyhost.h"

#include "host/plugin.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using zelk::host::Plugin;
using zelk::test::HostBlock;

namespace {

// Bypass stretches shorter and longer than any latency, blocks of odd sizes.
const HostBlock kSwitching[] = {{300, false}, {128, true},  {77, false}, {512, true},  {1, true},
                                {400, true},  {250, false}, {33, false}, {512, false}, {64, true},
                                {200, false}, {700, true},  {13, false}, {512, false}};

std::vector<std::vector<float>> noise(int32 channels, float amplitude)
{
    size_t frames = 0;
    for (const HostBlock& b : kSwitching)
        frames += static_cast<size_t>(b.frames);
    std::vector<std::vector<float>> input(static_cast<size_t>(channels), std::vector<float>(frames));
    uint32_t seed = 12345;
    for (auto& channel : input)
        for (float& x : channel) {
            seed = seed * 1664525u + 1013904223u;
            x = amplitude * static_cast<float>(static_cast<int32_t>(seed)) / 2147483648.0f;
        }
    return input;
}

struct Layout {
    const char* name;
    SpeakerArrangement arrangement;
    int32 channels;
};
const Layout kLayouts[] = {{"Mono", SpeakerArr::kMono, 1}, {"Stereo", SpeakerArr::kStereo, 2}};

void PrintTo(const Layout& layout, std::ostream* out)
{
    *out << layout.name;
}

std::unique_ptr<Plugin> activeEffect(const char* bundle, const Layout& layout,
                                     std::initializer_list<std::pair<ParamID, double>> values = {})
{
    auto plugin = std::make_unique<Plugin>(zelk::test::loadBundle(bundle));
    EXPECT_EQ(plugin->setBusArrangements({layout.arrangement}, {layout.arrangement}), kResultOk);
    plugin->setup(48000, 1024);
    plugin->activate();
    if (values.size() > 0) {
        auto block = plugin->makeBlock(1);
        for (const auto& [id, value] : values)
            block->inputChanges.add(id, value);
        block->setNumSamples(0);
        EXPECT_EQ(plugin->process(*block), kResultOk);
    }
    return plugin;
}

class LatencyHost : public testing::TestWithParam<std::tuple<const char*, Layout>> {};

std::string caseName(const testing::TestParamInfo<std::tuple<const char*, Layout>>& info)
{
    return std::string(std::get<0>(info.param)) + std::get<1>(info.param).name;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Effects, LatencyHost,
                         testing::Combine(testing::ValuesIn(zelk::test::kEffectBundles),
                                          testing::ValuesIn(kLayouts)),
                         caseName);

TEST_P(LatencyHost, BypassedEffectsPlayTheirInputInTime)
{
    const auto& [bundle, layout] = GetParam();
    auto plugin = activeEffect(bundle, layout);
    const auto input = noise(layout.channels, 0.8f);
    const auto output = zelk::test::compensatedOutput(*plugin, input, kSwitching);
    const auto bypassed = zelk::test::bypassedFrames(kSwitching, plugin->processor()->getLatencySamples());
    for (int32 c = 0; c < layout.channels; ++c)
        for (size_t t = 0; t < bypassed.size(); ++t) {
            if (bypassed[t]) {
                ASSERT_EQ(output[c][t], input[c][t]) << "channel " << c << " frame " << t;
            }
        }
}

// A signal below the threshold leaves the gain factor alone, so wherever the
// compressor is not bypassed it plays exactly what a compressor that was
// never bypassed plays: any frame lost or played twice would show.
TEST(LatencyHostCompressor, SwitchingTheBypassLosesOrRepeatsNoFrame)
{
    struct Case {
        Layout layout;
        double detector; // 107: 1 is the moving sum
        uint32 latency;
    };
    const Case cases[] = {
        {kLayouts[0], 0.0, 512}, {kLayouts[0], 1.0, 512}, {kLayouts[1], 0.0, 256}, {kLayouts[1], 1.0, 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layout.name << (c.detector > 0 ? " moving sum" : " peak"));
        auto switched = activeEffect("ZelkCompress", c.layout, {{107, c.detector}});
        auto steady = activeEffect("ZelkCompress", c.layout, {{107, c.detector}});
        ASSERT_EQ(switched->processor()->getLatencySamples(), c.latency);

        std::vector<HostBlock> never(std::begin(kSwitching), std::end(kSwitching));
        for (HostBlock& b : never)
            b.bypassed = false;
        const auto input = noise(c.layout.channels, 0.1f);
        const auto output = zelk::test::compensatedOutput(*switched, input, kSwitching);
        const auto expected = zelk::test::compensatedOutput(*steady, input, never);
        const auto bypassed = zelk::test::bypassedFrames(kSwitching, c.latency);
        for (int32 ch = 0; ch < c.layout.channels; ++ch) {
            ASSERT_NE(expected[ch], input[ch]); // the active path is audible (its input gain)
            for (size_t t = 0; t < bypassed.size(); ++t)
                ASSERT_EQ(output[ch][t], bypassed[t] ? input[ch][t] : expected[ch][t])
                    << "channel " << ch << " frame " << t;
        }
    }
}
