// ZelkBass driven through the host as a real host would.
#include "bass_support.h"
#include "bundlechecks.h"
#include "bundlefixture.h"
#include "statebytes.h"

#include "ZelkBass/source/plugcore.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using zelk::host::Module;
using zelk::host::Plugin;
using zelk::host::ProcessBlock;
using zelk::test::stateBytes;
using zelk::test::stateFloats;

namespace {

// The six parameter ids whose values the state carries after the bypass flag, in the order
// stateBytes takes them.
constexpr ParamID kStateIds[] = {101, 102, 103, 104, 105, 106};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// BundleTest supplies the loaded module each test builds its Plugin from.
class BassBundle : public zelk::test::BundleTest {
protected:
    BassBundle() : BundleTest(zelk::test::kBassBundle) {}

    // Both buses get the same arrangement before setup and activation, since VST 3 lets
    // arrangements change only while the component is inactive.
    std::unique_ptr<Plugin> activePlugin(double rate = 44100, int32 maxBlock = 512,
                                         SpeakerArrangement arrangement = SpeakerArr::kStereo)
    {
        auto plugin = std::make_unique<Plugin>(module);
        EXPECT_EQ(plugin->setBusArrangements({arrangement}, {arrangement}), kResultOk);
        plugin->setup(rate, maxBlock);
        plugin->activate();
        return plugin;
    }

    // A bass line with some harmonics; channel c is shifted and scaled so
    // that the channels differ.
    static float signal(int64_t i, int32 c)
    {
        // The time base is fixed at 44.1 kHz, so the signal depends only on the sample index,
        // whatever rate the plugin runs at.
        const double t = static_cast<double>(i) / 44100.0;
        // Left is 0.6 at 55 Hz and right 0.35 at 55 Hz shifted by one radian, both plus 0.2 at 330
        // Hz; at i = 0 left is 0 and right is 0.35 sin 1, about 0.295.
        return static_cast<float>((0.6 - 0.25 * c) * std::sin(2 * M_PI * 55.0 * t + c) +
                                  0.2 * std::sin(2 * M_PI * 330.0 * t));
    }

    // Consecutive calls with start advancing by n continue one unbroken waveform across blocks.
    static void fillSignal(ProcessBlock& block, int32 n, int64_t start = 0)
    {
        for (int32 c = 0; c < block.inputChannels(0); ++c)
            for (int32 i = 0; i < n; ++i)
                block.input32(0, c)[i] = signal(start + i, c);
        block.setNumSamples(n);
    }

    // Gives 0 for n = 0, and a NaN sample leaves p unchanged because std::max keeps its first
    // argument when the comparison is false.
    static float peak(const float* x, int32 n)
    {
        float p = 0;
        for (int32 i = 0; i < n; ++i)
            p = std::max(p, std::fabs(x[i]));
        return p;
    }
};

// The engine run directly with the values the processor should hand it.
struct Reference {
    // Started from all-zero bytes before CoreCreate and freed by CoreDestroy in the destructor.
    CORE core;

    Reference(long rate, long maxBlock)
    {
        std::memset(&core, 0, sizeof core);
        CoreCreate(&core, maxBlock, 1, rate);
    }
    ~Reference() { CoreDestroy(&core); }

    // values holds ids 101 to 106 in order. The engine keeps its history between calls, so
    // successive runs continue one stream the way successive process calls on the plugin do.
    std::vector<float> run(const float* in, long n, long bypass, const float (&values)[6])
    {
        CoreParameter(&core, bypass, values[0], values[1], values[2], values[3], values[4], values[5]);
        std::vector<float> out(static_cast<size_t>(n));
        float* outs[] = {out.data()};
        const float* ins[] = {in};
        CoreProcess(&core, outs, ins, n, 1);
        return out;
    }
};

} // namespace

TEST_F(BassBundle, FactoryAndClassRecords)
{
    zelk::test::expectEffectClasses(*module, "5E 28 08 55 CA 59 46 9B B5 EE 45 41 AA 27 84 A5", "ZelkBass",
                                    "Fx|Distortion", "A8 E0 09 C4 D8 47 4B FF BA 5A 72 1C 89 9F CF 4D");
}

TEST_F(BassBundle, BusesAndParameterTable)
{
    Plugin plugin(module);
    const auto inputs = plugin.buses(kAudio, kInput);
    const auto outputs = plugin.buses(kAudio, kOutput);
    ASSERT_EQ(inputs.size(), 1u);
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(inputs[0].name, "AudioInput");
    EXPECT_EQ(outputs[0].name, "AudioOutput");
    // Both buses are stereo main buses, and flags 1 is kDefaultActive.
    for (const auto* bus : {&inputs[0], &outputs[0]}) {
        EXPECT_EQ(bus->channelCount, 2);
        EXPECT_EQ(bus->busType, kMain);
        EXPECT_EQ(bus->flags, 1u);
    }

    // Flags 1 is kCanAutomate, 65537 adds kIsBypass to it, and 2 is kIsReadOnly for the two
    // meters.
    const zelk::test::ExpectedParameter expected[] = {
        {100, "Bypass", "", 1, 0.0, 65537, ""},
        {101, "Direct", "", 0, 1.0, 1, "Direct"},
        {102, "Sub", "", 0, 0.5, 1, "Sub"},
        {103, "Drive", "", 0, 0.5, 1, "Drive"},
        {104, "Gain", "", 0, 0.0, 1, "Gain"},
        {105, "Contur", "", 0, 0.0, 1, "Contur"},
        {106, "Cabinet", "", 0, 0.0, 1, "Cabinet"},
        // the meters, read-only
        {401, "In Level", "%", 0, 0.0, 2, "In"},
        {402, "Out Level", "%", 0, 0.0, 2, "Out"},
    };
    zelk::test::expectParameterTable(plugin, expected);
}

TEST_F(BassBundle, DisplayTexts)
{
    // Percentages round to the nearest whole number, so 0.005 gives 1%, 0.994 gives 99% and 0.995
    // gives 100%. Cabinet shows a bare number, bypass reads On only above 0.5, NaN reads as the
    // bottom of the range, and out-of-range values read as the nearest end.
    const zelk::test::DisplayTextCase cases[] = {
        {101, 0.0, "0%"},
        {102, 0.005, "1%"},
        {103, 0.5, "50%"},
        {104, 0.994, "99%"},
        {105, 0.995, "100%"},
        {101, 1.0, "100%"},
        {106, 0.0, "0"},
        {106, 0.5, "50"},
        {106, 0.99, "99"},
        {106, 1.0, "100"},
        {100, 0.6, "On"},
        {100, 0.5, "Off"},
        {401, 0.5, "50%"},
        {402, 1.0, "100%"},
        // Values a host should never send still give a defined text.
        {102, std::numeric_limits<double>::quiet_NaN(), "0%"},
        {103, 1e300, "100%"},
        {104, -3.0, "0%"},
        {106, 7.0, "100"},
    };
    Plugin plugin(module);
    zelk::test::expectDisplayTexts(plugin, cases);
}

TEST_F(BassBundle, ProcessorStartsWithItsOwnValuesWhichTheControllerTakesOver)
{
    Plugin plugin(module);
    // A processor never given a state reports its own defaults here, and the controller then shows
    // the values listed below.
    const std::vector<uint8_t> expected = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00,
                                           0x00, 0x3F, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00,
                                           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(plugin.getState(), expected);

    // The host handed that state to the controller: Gain and Contur show 0%.
    const double values[] = {0.0, 1.0, 0.5, 0.5, 0.0, 0.0, 0.0};
    for (ParamID id = 100; id <= 106; ++id)
        EXPECT_EQ(plugin.paramNormalized(id), values[id - 100]) << id;
    EXPECT_EQ(plugin.paramString(104, plugin.paramNormalized(104)), "0%");
    EXPECT_EQ(plugin.paramString(105, plugin.paramNormalized(105)), "0%");
}

TEST_F(BassBundle, InitialValuesReachTheEngine)
{
    // At either rate the output must be bit-identical to the engine run directly with the default
    // values, over three consecutive blocks.
    for (double rate : {44100.0, 48000.0}) {
        SCOPED_TRACE(rate);
        auto plugin = activePlugin(rate, 512);
        Reference reference(static_cast<long>(rate), 512);
        auto block = plugin->makeBlock(512);
        for (int round = 0; round < 3; ++round) {
            fillSignal(*block, 512, 512 * round);
            ASSERT_EQ(plugin->process(*block), kResultOk);
            // The reference sees only the left input, and its mono output must match both plugin
            // channels sample for sample; that holds only if the processor feeds the engine the
            // left channel and copies the result unscaled to both outputs.
            const auto expected =
                reference.run(block->input32(0, 0), 512, 0, {1.0f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f});
            for (int32 c = 0; c < 2; ++c)
                for (int32 i = 0; i < 512; ++i)
                    ASSERT_EQ(block->output32(0, c)[i], expected[i]) << "channel " << c << " sample " << i;
        }
    }
}

TEST_F(BassBundle, ParametersReachTheEngineUnchanged)
{
    struct Case {
        ParamID id;
        double value;
    };
    // Every knob, with the cabinet's three settings and its edges.
    const Case cases[] = {
        {101, 0.3},  {102, 1.0}, {102, 0.0},  {103, 0.9}, {104, 1.0},  {104, 0.5},
        {105, 0.25}, {105, 1.0}, {106, 0.49}, {106, 0.5}, {106, 0.99}, {106, 1.0},
    };
    // A fresh plugin and reference per case keep the engine history of one case out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " at " << c.value);
        auto plugin = activePlugin(48000, 256);
        Reference reference(48000, 256);
        float values[6] = {1.0f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f};
        // id 101 maps to index 0 through 106 to index 5, and the double is narrowed to float; for
        // example {105, 0.25} sets values[4] to 0.25f.
        values[c.id - 101] = static_cast<float>(c.value);
        auto block = plugin->makeBlock(256);
        // The queue is never cleared, so the same change arrives with each of the four blocks.
        block->inputChanges.add(c.id, c.value);
        for (int round = 0; round < 4; ++round) {
            fillSignal(*block, 256, 256 * round);
            ASSERT_EQ(plugin->process(*block), kResultOk);
            const auto expected = reference.run(block->input32(0, 0), 256, 0, values);
            for (int32 i = 0; i < 256; ++i)
                ASSERT_EQ(block->output32(0, 0)[i], expected[i]) << i;
        }
    }
}

TEST_F(BassBundle, TheLastPointOfAQueueRulesTheBlock)
{
    auto plugin = activePlugin();
    auto block = plugin->makeBlock(64);
    // Sub and Drive at 0 leave only Direct, so the output is Direct times the input.
    block->inputChanges.add(102, 0.0);
    block->inputChanges.add(103, 0.0);
    block->inputChanges.add(101, 0.2);
    // Direct moves to 0.2, then 0.6 at offset 10, then 0.25 at offset 40. The output is 0.25 times
    // the input from sample 0 on, so the last point sets the value for the whole block rather than
    // taking effect at its offset.
    block->inputChanges.add(101, 0.6, 10);
    block->inputChanges.add(101, 0.25, 40);
    fillSignal(*block, 64);
    ASSERT_EQ(plugin->process(*block), kResultOk);
    for (int32 i = 0; i < 64; ++i)
        ASSERT_EQ(block->output32(0, 0)[i], 0.25f * block->input32(0, 0)[i]) << i;
}

TEST_F(BassBundle, StateRoundTrip)
{
    Plugin plugin(module);
    zelk::test::expectStateRoundTrip(plugin, kStateIds, stateBytes(1, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.75f}));
}

TEST_F(BassBundle, ShortOrInvalidStatesChangeNothingInTheProcessor)
{
    const auto full = stateBytes(1, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f});
    auto longer = full;
    longer.push_back(0);
    // Empty, cut at 3, 12 and 27 bytes, one byte too long, a NaN, a negative infinity as the last
    // value of an otherwise valid stream, a bypass of -7, and values outside 0 to 1.
    const std::vector<std::vector<uint8_t>> refused = {
        {},
        {full.begin(), full.begin() + 3},
        {full.begin(), full.begin() + 12},
        {full.begin(), full.begin() + 27},
        longer,
        stateBytes(1, {0.1f, 0.2f, kNaN, 0.4f, 0.5f, 0.6f}),
        stateBytes(0, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, -std::numeric_limits<float>::infinity()}),
        // values outside 0..1 and a bypass that is no flag are not clamped into a state
        stateBytes(-7, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}),
        stateBytes(1, {1.5f, -2.0f, 0.3f, 1e30f, 0.5f, 2.0f}),
    };
    Plugin plugin(module);
    zelk::test::expectStatesRefused(plugin, refused);
}

TEST_F(BassBundle, ControllerTakesNothingFromAShortStream)
{
    Plugin plugin(module);
    const double bypassBefore = plugin.paramNormalized(100);
    const double directBefore = plugin.paramNormalized(101);
    auto bytes = stateBytes(1, {0.1f, 0.2f, 0.3f, 0.9f, 0.9f, 1.0f});
    // Cut to 16 bytes, the stream is refused, and neither the bypass nor the first value is taken
    // from the bytes that were there.
    bytes.resize(16);
    EXPECT_EQ(plugin.setComponentState(bytes), kResultFalse);
    EXPECT_EQ(plugin.paramNormalized(100), bypassBefore);
    EXPECT_EQ(plugin.paramNormalized(101), directBefore);

    ASSERT_EQ(plugin.setComponentState(stateBytes(1, {0.1f, 0.2f, 0.3f, 0.9f, 0.9f, 1.0f})), kResultOk);
    // A stream with only the bypass field is refused too, and the bypass keeps the 1.0 from the
    // full state before it.
    EXPECT_EQ(plugin.setComponentState(stateBytes(0, {})), kResultFalse);
    EXPECT_EQ(plugin.paramNormalized(100), 1.0);
}

TEST_F(BassBundle, DirectOnlyPassesTheLeftInputToBothChannelsAndMetersIt)
{
    auto plugin = activePlugin();
    auto block = plugin->makeBlock(512);
    // With Sub and Drive off and Direct at its default 1, both output channels must equal the left
    // input exactly.
    block->inputChanges.add(102, 0.0);
    block->inputChanges.add(103, 0.0);
    fillSignal(*block, 512);
    ASSERT_EQ(plugin->process(*block), kResultOk);
    for (int32 c = 0; c < 2; ++c)
        for (int32 i = 0; i < 512; ++i)
            ASSERT_EQ(block->output32(0, c)[i], block->input32(0, 0)[i]) << c << " " << i;
    const double left = peak(block->input32(0, 0), 512);
    // The channels differ, so matching the left input on both outputs is no coincidence of
    // identical inputs.
    ASSERT_NE(left, static_cast<double>(peak(block->input32(0, 1), 512)));
    // In and Out are reported in that order, both holding the left input's peak since the output
    // equals it.
    EXPECT_EQ(block->outputChanges.ids(), (std::vector<ParamID>{401, 402}));
    EXPECT_EQ(*block->outputChanges.lastValue(401), left);
    EXPECT_EQ(*block->outputChanges.lastValue(402), left);
}

TEST_F(BassBundle, SilentMixMetersTheInputOnly)
{
    auto plugin = activePlugin();
    auto block = plugin->makeBlock(256);
    // Direct, Sub and Drive at 0 silence the output, so Out reads 0 while In still measures the
    // left input.
    for (ParamID id : {101u, 102u, 103u})
        block->inputChanges.add(id, 0.0);
    fillSignal(*block, 256);
    ASSERT_EQ(plugin->process(*block), kResultOk);
    EXPECT_EQ(peak(block->output32(0, 0), 256), 0.0f);
    EXPECT_EQ(*block->outputChanges.lastValue(401), static_cast<double>(peak(block->input32(0, 0), 256)));
    EXPECT_EQ(*block->outputChanges.lastValue(402), 0.0);
}

TEST_F(BassBundle, MetersStayNormalizedAboveFullScale)
{
    auto plugin = activePlugin();
    auto block = plugin->makeBlock(64);
    // Peaks of 2.5, 4 and infinity all read 1.0 on the In meter, and the Out meter must stay
    // within 0 to 1.
    const float inputs[] = {2.5f, -4.0f, std::numeric_limits<float>::infinity()};
    for (float input : inputs) {
        SCOPED_TRACE(input);
        for (int32 c = 0; c < 2; ++c)
            std::fill_n(block->input32(0, c), 64, input);
        block->setNumSamples(64);
        ASSERT_EQ(plugin->process(*block), kResultOk);
        EXPECT_EQ(*block->outputChanges.lastValue(401), 1.0);
        const double out = *block->outputChanges.lastValue(402);
        EXPECT_TRUE(out >= 0.0 && out <= 1.0) << out;
    }
}

TEST_F(BassBundle, BypassPassesBothChannelsAndShowsNoLevels)
{
    auto plugin = activePlugin();
    auto block = plugin->makeBlock(512);
    block->inputChanges.add(106, 1.0);
    // 0.5001 lies above 0.5, so bypass is on. Each channel then passes its own input, unlike
    // normal mode, which derives both outputs from the left one, and both meters read 0.
    block->inputChanges.add(100, 0.5001);
    fillSignal(*block, 512);
    ASSERT_EQ(plugin->process(*block), kResultOk);
    for (int32 c = 0; c < 2; ++c)
        for (int32 i = 0; i < 512; ++i)
            ASSERT_EQ(block->output32(0, c)[i], block->input32(0, c)[i]) << c << " " << i;
    EXPECT_EQ(*block->outputChanges.lastValue(401), 0.0);
    EXPECT_EQ(*block->outputChanges.lastValue(402), 0.0);

    // exactly 0.5 switches it off again
    block->inputChanges.clear();
    // The input buffers still hold the same signal and Cabinet stays at 1.0, so sample 100 now
    // differs from the input and the In meter is positive again.
    block->inputChanges.add(100, 0.5);
    ASSERT_EQ(plugin->process(*block), kResultOk);
    EXPECT_NE(block->output32(0, 0)[100], block->input32(0, 0)[100]);
    EXPECT_GT(*block->outputChanges.lastValue(401), 0.0);
}

TEST_F(BassBundle, NoMessagesOnActivationOrAfterBlocks)
{
    Plugin plugin(module);
    // Drops whatever was sent while the plugin was set up, so the count covers only setup,
    // activation, one block and deactivation.
    plugin.messages().clear();
    plugin.setup(44100, 256);
    plugin.activate();
    auto block = plugin.makeBlock(256);
    fillSignal(*block, 256);
    ASSERT_EQ(plugin.process(*block), kResultOk);
    plugin.deactivate();
    EXPECT_EQ(plugin.messages().total, 0);
}

TEST_F(BassBundle, EmptyBlocksTakeParametersButProduceNothing)
{
    auto plugin = activePlugin();
    auto block = plugin->makeBlock(512);
    block->inputChanges.add(100, 1.0);
    // A zero-length block still takes the bypass change but reports no meter values.
    block->setNumSamples(0);
    ASSERT_EQ(plugin->process(*block), kResultOk);
    EXPECT_TRUE(block->outputChanges.ids().empty());

    // The bypass taken in the empty block rules the next one.
    block->inputChanges.clear();
    fillSignal(*block, 64);
    ASSERT_EQ(plugin->process(*block), kResultOk);
    // Unbypassed, both outputs come from the left input, so a right channel equal to its own input
    // shows the bypass taken in the empty block still holds.
    EXPECT_EQ(block->output32(0, 1)[10], block->input32(0, 1)[10]);
}

TEST_F(BassBundle, HostValuesAreClampedAndNaNIgnored)
{
    auto plugin = activePlugin();
    auto block = plugin->makeBlock(64);
    block->setNumSamples(0);
    // In a zero-length block, 3.0 and infinity clamp to 1, -1 and -infinity to 0, and NaN is
    // ignored, so Drive keeps its default 0.5; Cabinet is not sent and stays 0.
    block->inputChanges.add(101, 3.0);
    block->inputChanges.add(102, -1.0);
    block->inputChanges.add(103, std::numeric_limits<double>::quiet_NaN());
    block->inputChanges.add(104, std::numeric_limits<double>::infinity());
    block->inputChanges.add(105, -std::numeric_limits<double>::infinity());
    ASSERT_EQ(plugin->process(*block), kResultOk);
    EXPECT_EQ(plugin->getState(), stateBytes(0, {1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.0f}));
}

TEST_F(BassBundle, ControllerRoutesMetersAwayFromTheParameters)
{
    Plugin plugin(module);
    for (ParamID id : {401u, 402u}) {
        // Setting a meter is accepted even with NaN, but the NaN leaves the meter at 0.6.
        EXPECT_EQ(plugin.setParamNormalized(id, 0.6), kResultOk) << id;
        EXPECT_EQ(plugin.setParamNormalized(id, std::numeric_limits<double>::quiet_NaN()), kResultOk) << id;
        EXPECT_EQ(plugin.paramNormalized(id), 0.6) << id; // the read-only meter's value
    }
    EXPECT_EQ(plugin.setParamNormalized(106, 1.0), kResultOk);
    EXPECT_EQ(plugin.paramNormalized(106), 1.0);
    // For a real parameter a NaN is refused, and the last value 1.0 stays.
    EXPECT_NE(plugin.setParamNormalized(106, std::numeric_limits<double>::quiet_NaN()), kResultOk);
    EXPECT_EQ(plugin.paramNormalized(106), 1.0);
}

TEST_F(BassBundle, SixtyFourBitBlocksRunNoAudioAndKeepTheMeters)
{
    Plugin plugin(module);
    // The 64-bit setup is refused, so the plugin is then set up for 32-bit samples.
    EXPECT_NE(plugin.setup(44100, 256, kSample64), kResultOk);
    plugin.setup(44100, 256);
    plugin.activate();
    auto block32 = plugin.makeBlock(256);
    fillSignal(*block32, 256);
    ASSERT_EQ(plugin.process(*block32), kResultOk);
    const double inMeter = *block32->outputChanges.lastValue(401);
    const double outMeter = *block32->outputChanges.lastValue(402);
    ASSERT_GT(inMeter, 0.0);

    // A 64-bit block is still accepted, but the output keeps the 0.25 written beforehand and the
    // meters repeat the last 32-bit block's values.
    auto block = plugin.makeBlock(256, kSample64);
    for (int32 i = 0; i < 256; ++i) {
        block->input64(0, 0)[i] = 0.9;
        block->output64(0, 0)[i] = 0.25;
    }
    block->setNumSamples(256);
    ASSERT_EQ(plugin.process(*block), kResultOk);
    EXPECT_EQ(block->output64(0, 0)[100], 0.25);
    EXPECT_EQ(*block->outputChanges.lastValue(401), inMeter);
    EXPECT_EQ(*block->outputChanges.lastValue(402), outMeter);
}

TEST_F(BassBundle, BusArrangements)
{
    zelk::test::expectMonoOrStereoBusesOnly(module);
}

TEST_F(BassBundle, MonoRunsTheSameEngine)
{
    // The mono arrangement gives one channel in and out, which must match the reference run with
    // Cabinet at 0.5.
    auto plugin = activePlugin(44100, 128, SpeakerArr::kMono);
    Reference reference(44100, 128);
    auto block = plugin->makeBlock(128);
    ASSERT_EQ(block->inputChannels(0), 1);
    block->inputChanges.add(106, 0.5);
    fillSignal(*block, 128);
    ASSERT_EQ(plugin->process(*block), kResultOk);
    const auto expected = reference.run(block->input32(0, 0), 128, 0, {1.0f, 0.5f, 0.5f, 0.0f, 0.0f, 0.5f});
    for (int32 i = 0; i < 128; ++i)
        ASSERT_EQ(block->output32(0, 0)[i], expected[i]) << i;
}

TEST_F(BassBundle, BlocksLongerThanTheSetupSoundAsShortOnes)
{
    constexpr int32 kLong = 1000, kSmall = 64;
    // Set up for 64 but handed 1000 samples, this plugin must match a second one fed the same
    // signal in 64-sample pieces, the last piece being 1000 - 15 x 64 = 40 samples.
    auto whole = activePlugin(44100, kSmall); // told 64, handed 1000
    auto pieces = activePlugin(44100, kSmall);
    const std::pair<ParamID, double> settings[] = {{104, 0.8}, {105, 0.3}, {106, 1.0}, {102, 0.7}};

    auto longBlock = whole->makeBlock(kLong);
    for (const auto& [id, value] : settings)
        longBlock->inputChanges.add(id, value);
    fillSignal(*longBlock, kLong);
    ASSERT_EQ(whole->process(*longBlock), kResultOk);

    auto small = pieces->makeBlock(kSmall);
    // The settings stay queued and are resent with every piece, the same values each time.
    for (const auto& [id, value] : settings)
        small->inputChanges.add(id, value);
    for (int32 start = 0; start < kLong; start += kSmall) {
        // For start = 960 this gives min(64, 40) = 40.
        const int32 n = std::min(kSmall, kLong - start);
        fillSignal(*small, n, start);
        ASSERT_EQ(pieces->process(*small), kResultOk);
        for (int32 c = 0; c < 2; ++c)
            for (int32 i = 0; i < n; ++i)
                ASSERT_EQ(small->output32(0, c)[i], longBlock->output32(0, c)[start + i]) << start + i;
    }
}

TEST_F(BassBundle, ReactivationStartsAFreshEngine)
{
    auto plugin = activePlugin(48000, 256);
    auto block = plugin->makeBlock(256);
    block->inputChanges.add(106, 0.5);
    fillSignal(*block, 256);
    ASSERT_EQ(plugin->process(*block), kResultOk);
    // Copied because the next process call overwrites the output buffer.
    const std::vector<float> first(block->output32(0, 0), block->output32(0, 0) + 256);
    ASSERT_EQ(plugin->process(*block), kResultOk); // histories carry over: differs
    EXPECT_NE(std::vector<float>(block->output32(0, 0), block->output32(0, 0) + 256), first);

    plugin->deactivate();
    // Deactivating and activating again resets the engine, so the same block reproduces the first
    // output exactly.
    plugin->activate();
    ASSERT_EQ(plugin->process(*block), kResultOk);
    EXPECT_EQ(std::vector<float>(block->output32(0, 0), block->output32(0, 0) + 256), first);
}
