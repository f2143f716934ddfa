// ZelkCompress driven through the host as a real host would.
#include "blocksignals.h"
#include "bundlechecks.h"
#include "bundlefixture.h"
#include "compress_support.h"

#include "ZelkCompress/source/levelscale.h"

#include "host/error.h"

#include "pluginterfaces/vst/ivstmessage.h"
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
using zelk::test::fillSine;
using zelk::test::ImageRecorder;
using zelk::test::kCompressImageSize;
using zelk::test::stateBytes;
using zelk::test::stateFloats;

namespace {

// These are the parameters whose values travel as the state's nine floats, in this order, as the
// defaults checked in ProcessorStartsWithItsOwnValues show.
constexpr ParamID kStateIds[] = {101, 102, 103, 104, 105, 106, 107, 108, 400};

class CompressBundle : public zelk::test::BundleTest {
protected:
    CompressBundle() : BundleTest(zelk::test::kCompressBundle) {}

    // Fills every input channel of bus 0 with the value for n frames and makes the block n frames
    // long.
    static void fillConstant(ProcessBlock& block, int32 n, float value)
    {
        for (int32 c = 0; c < block.inputChannels(0); ++c)
            std::fill_n(block.input32(0, c), n, value);
        block.setNumSamples(n);
    }

    // Returns the largest absolute sample over all output channels of bus 0 in the first n frames.
    static float outputPeak(ProcessBlock& block, int32 n)
    {
        float peak = 0;
        for (int32 c = 0; c < block.outputChannels(0); ++c)
            for (int32 i = 0; i < n; ++i)
                peak = std::max(peak, std::fabs(block.output32(0, c)[i]));
        return peak;
    }
};

} // namespace

TEST_F(CompressBundle, FactoryAndClassRecords)
{
    zelk::test::expectEffectClasses(*module, "87 02 FB 51 AA F5 4F F3 80 91 AF F2 BE 15 07 39",
                                    "ZelkCompress", "Fx|Dynamics",
                                    "F3 9C D9 0C 72 CE 4B EC 83 12 F5 ED 8C 2A 0A 12");
}

TEST_F(CompressBundle, ParameterTable)
{
    // The defaults equal the processor's initial state floats: 0.335 shows as 0.0 dB of gain and
    // 0.75 as -6 dB of limit.
    const zelk::test::ExpectedParameter expected[] = {
        {100, "Bypass", "", 1, 0.0, 65537, ""},
        {101, "Gain", "dB", 0, 0.335, 1, "Gain"},
        {102, "Limit", "dB", 0, 0.75, 1, "Limit"},
        {103, "Ratio", "%", 0, 0.175, 1, "Ratio"},
        {104, "Attack", "%", 0, 0.35, 1, "Attack"},
        {105, "Decay", "%", 0, 0.705, 1, "Decay"},
        {106, "Knee", "", 1, 0.0, 1, ""},
        {107, "Rms", "", 1, 0.0, 1, ""},
        {108, "Peek", "", 1, 1.0, 1, ""},
        {400, "Display", "", 1, 0.0, 1, ""},
        // the meters, read-only
        {304, "In Level", "dB", 0, 0.0, 2, "In"},
        {305, "Out Level", "dB", 0, 0.0, 2, "Out"},
        {306, "Gain Reduction", "dB", 0, 0.0, 2, "GR"},
    };
    Plugin plugin(module);
    zelk::test::expectParameterTable(plugin, expected);
}

TEST_F(CompressBundle, DisplayTexts)
{
    // Each range is linear in the value: gain -6..12 dB, so 0.5 gives 3.0; limit -24..0 dB; ratio
    // 1..10, where 0.175 gives 2.575, shown as 3:1; attack 1..55 ms, where 0.35 gives 19.9, shown
    // as 20; decay 10..280 ms. Display reads Curve only above 0.5, and the switches read On above
    // 0.5.
    const zelk::test::DisplayTextCase cases[] = {
        {101, 0.0, "-6.0 dB"},
        {101, 0.5, "3.0 dB"},
        {101, 1.0, "12.0 dB"},
        {101, 0.335, "0.0 dB"},
        {102, 0.0, "-24.0 dB"},
        {102, 0.75, "-6.0 dB"},
        {102, 0.5, "-12.0 dB"},
        {102, 1.0, "0.0 dB"},
        {103, 0.0, "1:1"},
        {103, 0.175, "3:1"},
        {103, 0.5, "6:1"},
        {103, 1.0, "10:1"},
        {104, 0.0, "1 ms"},
        {104, 0.35, "20 ms"},
        {104, 0.5, "28 ms"},
        {104, 1.0, "55 ms"},
        {105, 0.0, "10 ms"},
        {105, 0.5, "145 ms"},
        {105, 0.705, "200 ms"},
        {105, 1.0, "280 ms"},
        {400, 0.5, "Waveform"},
        {400, 0.51, "Curve"},
        {100, 0.6, "On"},
        {106, 0.5, "Off"},
        {107, 1.0, "On"},
        {108, 0.25, "Off"},
        {304, 0.75, "0.0 dB"},
        {305, 0.0, "-36.0 dB"},
        {305, 1.0, "12.0 dB"},
        {306, 0.0, "0.0 dB"},
        {306, 1.0, "18.0 dB"},
        // Values a host should never send still give a defined text.
        {103, std::numeric_limits<double>::quiet_NaN(), "1:1"},
        {105, 1e300, "280 ms"},
        {104, -3.0, "1 ms"},
    };
    Plugin plugin(module);
    zelk::test::expectDisplayTexts(plugin, cases);
}

TEST_F(CompressBundle, ProcessorStartsWithItsOwnValuesWhichTheControllerTakesOver)
{
    Plugin plugin(module);
    // The 40 bytes are a 4-byte bypass flag followed by one float for each of kStateIds, in order.
    const auto bytes = plugin.getState();
    ASSERT_EQ(bytes.size(), 40u);
    EXPECT_EQ(bytes, stateBytes(0, {0.335f, 0.75f, 0.175f, 0.35f, 0.705f, 0.0f, 0.0f, 1.0f, 0.0f}));

    // The texts of the controller's shown values match the processor's defaults listed just above.
    const char* texts[] = {"0.0 dB", "-6.0 dB", "3:1", "20 ms", "200 ms"};
    for (ParamID id = 101; id <= 105; ++id)
        EXPECT_EQ(plugin.paramString(id, plugin.paramNormalized(id)), texts[id - 101]) << id;
    EXPECT_EQ(plugin.paramNormalized(108), 1.0);
}

// What the processor hands the engine, read back from the image it sends.
TEST_F(CompressBundle, InitialValuesReachTheEngine)
{
    struct Case {
        double rate;
        int64_t attack, decay;
    };
    // Times are whole samples per millisecond: 20 ms of attack is 20 × 44 = 880 at 44100 Hz and 20
    // × 48 = 960 at 48000 Hz. 200 ms of decay gives 8800 and 9600.
    for (const Case c : {Case{44100, 880, 8800}, Case{48000, 960, 9600}}) {
        SCOPED_TRACE(c.rate);
        auto plugin = activePlugin(c.rate);
        ImageRecorder image;
        image.attach(*plugin);
        auto block = plugin->makeBlock(512);
        fillConstant(*block, 64, 0.0f);
        ASSERT_EQ(plugin->process(*block), kResultOk);
        const CORE core = image.core();
        // Levels double every 6 dB: 0.335 is +0.03 dB, and 2^(0.03/6) = 1.0034717. The -6 dB limit
        // gives a threshold of 0.5.
        EXPECT_EQ(core.gain, 1.0034717f);
        EXPECT_EQ(core.threshold, 0.5f);
        // The slope is one over the ratio: 1 / 2.575 = 0.3883495.
        EXPECT_EQ(core.slope, 0.3883495f);
        EXPECT_EQ(core.attackSamples, c.attack);
        EXPECT_EQ(core.decaySamples, c.decay);
        EXPECT_EQ(core.rmsMode, 0);
        EXPECT_EQ(core.kneeMode, 0);
        EXPECT_EQ(core.bypass, 0);
        // The engine itself always runs at the fixed rate.
        EXPECT_EQ(core.sampleRate, 44100);
        EXPECT_EQ(core.channels, 2);
        EXPECT_EQ(core.bufferFrames, 5512);
        EXPECT_EQ(core.chunkLength, 220);
    }
}

TEST_F(CompressBundle, ParameterMappingToTheEngine)
{
    struct FloatCase {
        double rate;
        ParamID id;
        double value;
        float CORE::*field;
        float expected;
    };
    // These follow the same laws: a ratio of 5.5 at 0.5 gives a slope of 1/5.5; a gain of 12 dB
    // gives 4 and -6 dB gives 0.5; a limit of -24 dB gives 2^-4 = 0.0625.
    const FloatCase floats[] = {
        {44100, 103, 0.5, &CORE::slope, 0.18181819f}, {44100, 103, 0.0, &CORE::slope, 1.0f},
        {44100, 103, 1.0, &CORE::slope, 0.1f},        {44100, 101, 1.0, &CORE::gain, 4.0f},
        {44100, 101, 0.0, &CORE::gain, 0.5f},         {44100, 102, 0.0, &CORE::threshold, 0.0625f},
        {44100, 102, 1.0, &CORE::threshold, 1.0f},
    };
    struct IntCase {
        double rate;
        ParamID id;
        double value;
        int64_t CORE::*field;
        int64_t expected;
    };
    // Decay of 280 ms at 96 samples per ms is 26880, and 145 ms at 44 is 6380. Knee and Rms switch
    // on only at 1.0, while Bypass is on just above 0.5.
    const IntCase ints[] = {
        {48000, 104, 0.0, &CORE::attackSamples, 48},  {96000, 105, 1.0, &CORE::decaySamples, 26880},
        {44100, 105, 0.5, &CORE::decaySamples, 6380}, {44100, 106, 1.0, &CORE::kneeMode, 1},
        {44100, 106, 0.99, &CORE::kneeMode, 0},       {44100, 107, 1.0, &CORE::rmsMode, 1},
        {44100, 107, 0.999, &CORE::rmsMode, 0},       {44100, 100, 0.5001, &CORE::bypass, 1},
        {44100, 100, 0.5, &CORE::bypass, 0},
    };

    // Each case gets a fresh activated plugin whose single 64-frame block carries just that one
    // change. The recorded image shows what the engine took from it.
    auto run = [&](double rate, ParamID id, double value) {
        auto plugin = activePlugin(rate);
        ImageRecorder image;
        image.attach(*plugin);
        auto block = plugin->makeBlock(64);
        fillConstant(*block, 64, 0.0f);
        block->inputChanges.add(id, value);
        EXPECT_EQ(plugin->process(*block), kResultOk);
        return image.core();
    };
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(testing::Message() << c.id << " at " << c.value);
        EXPECT_EQ(run(c.rate, c.id, c.value).*c.field, c.expected);
    }
    for (const IntCase& c : ints) {
        SCOPED_TRACE(testing::Message() << c.id << " at " << c.value << ", " << c.rate << " Hz");
        EXPECT_EQ(run(c.rate, c.id, c.value).*c.field, c.expected);
    }
}

TEST_F(CompressBundle, ExtremeHostRatesKeepTheTimesDefined)
{
    struct Case {
        double rate;
        int64_t attack;
    };
    // At 999 Hz the whole samples per ms are 0, and the engine is given 1 instead. At 1e9 Hz there
    // are 1e6 per ms. At 1e300 Hz the samples per ms are capped at the int64 maximum over 1000, so
    // 20 ms stays within range.
    const Case cases[] = {
        // Below 1 kHz a millisecond has no whole samples; the engine takes 1.
        {999, 1},
        {1e9, 1'000'000 * 20},
        {1e300, std::numeric_limits<int64_t>::max() / 1000 * 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        Plugin plugin(module);
        ASSERT_EQ(plugin.setup(c.rate, 64), kResultOk);
        plugin.activate();
        ImageRecorder image;
        image.attach(plugin);
        auto block = plugin.makeBlock(64);
        fillSine(*block, 64, 0.9f, 440.0f, 44100);
        ASSERT_EQ(plugin.process(*block), kResultOk);
        EXPECT_EQ(image.core().attackSamples, c.attack);
    }
}

TEST_F(CompressBundle, StateRoundTrip)
{
    Plugin plugin(module);
    zelk::test::expectStateRoundTrip(plugin, kStateIds,
                                     stateBytes(1, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 1.0f, 0.0f, 0.7f, 1.0f}));
}

TEST_F(CompressBundle, ShortOrInvalidStatesChangeNothingInTheProcessor)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const auto full = stateBytes(1, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f});
    auto longer = full;
    longer.resize(4096, 0);
    // All of these are refused: anything shorter or longer than 40 bytes, a NaN or infinite float,
    // a bypass flag such as -7, and any float outside 0..1.
    const std::vector<std::vector<uint8_t>> refused = {
        {},
        {full.begin(), full.begin() + 3},
        {full.begin(), full.begin() + 20},
        {full.begin(), full.begin() + 39},
        longer,
        stateBytes(1, {0.1f, 0.2f, nan, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f}),
        stateBytes(0, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, -inf}),
        // values outside 0..1 and a bypass that is no flag are not clamped into a state
        stateBytes(-7, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f}),
        stateBytes(1, {1.5f, -2.0f, 0.3f, 1e30f, 0.5f, 2.0f, 0.7f, 0.8f, -1.0f}),
    };
    Plugin plugin(module);
    zelk::test::expectStatesRefused(plugin, refused);
}

TEST_F(CompressBundle, ControllerTakesNothingFromAShortStream)
{
    Plugin plugin(module);
    const auto shownValues = [&] {
        std::vector<double> values;
        for (ParamID id : {100u, 101u, 104u, 105u})
            values.push_back(plugin.paramNormalized(id));
        return values;
    };
    const auto before = shownValues();
    // The state is cut to 20 bytes, the flag and four floats, and none of them may reach the
    // controller's shown values.
    auto bytes = stateBytes(1, {0.1f, 0.2f, 0.3f, 0.4f, 0.9f, 1.0f, 1.0f, 0.0f, 1.0f});
    bytes.resize(20);
    EXPECT_EQ(plugin.setComponentState(bytes), kResultFalse);
    EXPECT_EQ(shownValues(), before);
}

TEST_F(CompressBundle, MessagesOnActivationAndAfterEveryProcessedBlock)
{
    Plugin plugin(module);
    zelk::test::ProcessorMessages record;
    zelk::test::recordProcessorMessages(plugin, record);
    plugin.setup(48000, 512);
    plugin.activate();
    auto block = plugin.makeBlock(512);
    // Three blocks run, one of them empty, and they give two images.
    for (int32 n : {512, 0, 17}) {
        fillSine(*block, n, 0.5f, 440.0f, 48000);
        ASSERT_EQ(plugin.process(*block), kResultOk);
    }
    plugin.deactivate();

    EXPECT_EQ(record.activeStates, (std::vector<double>{1.0, 0.0}));
    std::vector<int64_t> pointCounts;
    for (const auto& image : record.images) {
        ASSERT_EQ(image.size(), kCompressImageSize);
        int64_t count = -1;
        // The image's point count is an int64 at byte 1176.
        std::memcpy(&count, image.data() + 1176, sizeof count);
        pointCounts.push_back(count);
    }
    // 512 frames from fresh histories complete two points of 220 frames.
    EXPECT_EQ(pointCounts, (std::vector<int64_t>{2, 0}));
}

TEST_F(CompressBundle, ControllerTakesOnlyWholeImagesAndAnyPointCount)
{
    Plugin plugin(module);
    auto* connection = FUnknownPtr<IConnectionPoint>(plugin.controller()).getInterface();
    ASSERT_NE(connection, nullptr);
    // A null message is refused, while messages of every size, the wrong ones included, return
    // kResultOk.
    EXPECT_EQ(connection->notify(nullptr), kResultFalse);

    // Every byte 0xFF: the point count reads as -1.
    const uint32 sizes[] = {1, 16, kCompressImageSize - 1, kCompressImageSize + 1, kCompressImageSize};
    for (uint32 size : sizes) {
        std::vector<uint8_t> image(size, 0xFF);
        IMessage* message = zelk::test::makeImageMessage(plugin, image.data(), size);
        EXPECT_EQ(connection->notify(message), kResultOk);
        message->release();
    }
}

TEST_F(CompressBundle, InputMeterFollowsTheInputPeak)
{
    struct Case {
        float input;
        double meter;
    };
    // The in meter maps -36..12 dB onto 0..1, with 6 dB per doubling. A peak of 1.0 is 0 dB, which
    // gives 0.75. A peak of 0.25 is -12 dB, which gives 0.5. A peak of 4.0 is +12 dB, which gives
    // 1.0. A peak of 8.0 clamps to 1.0. A peak of -1.0 counts by its magnitude.
    const Case cases[] = {{1.0f, 0.75}, {0.25f, 0.5}, {4.0f, 1.0}, {8.0f, 1.0}, {0.0f, 0.0}, {-1.0f, 0.75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        auto plugin = activePlugin();
        auto block = plugin->makeBlock(512);
        fillConstant(*block, 512, c.input);
        ASSERT_EQ(plugin->process(*block), kResultOk);
        // All three meters are sent for each block, in id order.
        EXPECT_EQ(block->outputChanges.ids(), (std::vector<ParamID>{304, 305, 306}));
        EXPECT_EQ(*block->outputChanges.lastValue(304), c.meter);
        // A fresh engine starts the block without reduction.
        EXPECT_EQ(*block->outputChanges.lastValue(306), 0.0);
    }
}

TEST_F(CompressBundle, LoudInputIsCompressedAndMetered)
{
    auto plugin = activePlugin();
    ImageRecorder image;
    image.attach(*plugin);
    auto block = plugin->makeBlock(512);
    // Forty full-scale blocks run before anything is read, so the image and the meters describe a
    // settled compressor.
    for (int i = 0; i < 40; ++i) {
        fillSine(*block, 512, 1.0f, 200.0f, 44100);
        ASSERT_EQ(plugin->process(*block), kResultOk);
    }
    const CORE core = image.core();
    // Threshold 0.5 at 2.575:1 pulls a full-scale peak well below full scale.
    EXPECT_LT(outputPeak(*block, 512), 0.8f);
    // The out meter is the block's output peak on the -36..12 dB scale.
    EXPECT_EQ(*block->outputChanges.lastValue(305),
              static_cast<double>(float_to_db_scale(outputPeak(*block, 512), 12, -36)));
    const double reduction = *block->outputChanges.lastValue(306);
    EXPECT_GT(reduction, 0.0);
    // Gain reduction is the engine's gain meter on a 0..-18 dB scale, turned over, so 0 means no
    // reduction.
    EXPECT_EQ(reduction, static_cast<double>(1.0f - float_to_db_scale(core.gainMeter, 0, -18)));
}

TEST_F(CompressBundle, BypassPassesAudioAndShowsNoLevels)
{
    auto plugin = activePlugin();
    ImageRecorder image;
    image.attach(*plugin);
    auto block = plugin->makeBlock(512);
    fillSine(*block, 512, 0.9f, 440.0f, 44100);
    block->inputChanges.add(100, 0.2);
    // At 0.2 bypass is off and at 0.6 it is on. The 0.6 at offset 100 decides, so the whole block
    // is bypassed.
    block->inputChanges.add(100, 0.6, 100); // the last point rules the block
    ASSERT_EQ(plugin->process(*block), kResultOk);
    // the input, as late as the reported latency
    for (int32 c = 0; c < 2; ++c)
        for (int32 i = 0; i < 512; ++i)
            ASSERT_EQ(block->output32(0, c)[i], i < 256 ? 0.0f : block->input32(0, c)[i - 256]) << i;
    // While bypassed, every meter reads 0.
    for (ParamID id : {304u, 305u, 306u})
        EXPECT_EQ(*block->outputChanges.lastValue(id), 0.0) << id;

    const CORE core = image.core();
    EXPECT_EQ(core.inPeak, 0.0f);
    EXPECT_EQ(core.outPeak, 0.0f);
    // The image shows no in or out peak and unity gain, yet its diagram still records the input:
    // two points for 512 frames.
    EXPECT_EQ(core.gainMeter, 1.0f);
    ASSERT_EQ(core.inWave.count, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(core.outWave.peak[i], 0.0f);
        EXPECT_EQ(core.gainWave.peak[i], 1.0f);
        EXPECT_GT(core.inWave.peak[i], 0.5f);
    }
}

TEST_F(CompressBundle, ReportedLatencyIsTheRealDelay)
{
    struct Case {
        SpeakerArrangement arrangement;
        uint32 latency;
    };
    // Stereo buses report a delay of 256 frames and mono buses 512.
    for (const Case c : {Case{SpeakerArr::kStereo, 256}, Case{SpeakerArr::kMono, 512}}) {
        SCOPED_TRACE(c.latency);
        Plugin plugin(module);
        ASSERT_EQ(plugin.setBusArrangements({c.arrangement}, {c.arrangement}), kResultOk);
        plugin.setup(48000, 1024);
        plugin.activate();
        EXPECT_EQ(plugin.processor()->getLatencySamples(), c.latency);

        // A quiet impulse (below the threshold) leaves exactly that much later.
        auto block = plugin.makeBlock(1024);
        fillConstant(*block, 1024, 0.0f);
        // 0.1 lies below the 0.5 threshold, so the impulse comes out scaled only by the default
        // gain of 1.0034717.
        constexpr int32 kAt = 10;
        for (int32 ch = 0; ch < block->inputChannels(0); ++ch)
            block->input32(0, ch)[kAt] = 0.1f;
        ASSERT_EQ(plugin.process(*block), kResultOk);
        for (int32 ch = 0; ch < block->outputChannels(0); ++ch) {
            const float* out = block->output32(0, ch);
            // max_element returns the first of equal maxima, which is the position of the delayed
            // impulse.
            const int32 at = static_cast<int32>(std::max_element(out, out + 1024) - out);
            EXPECT_EQ(at, kAt + static_cast<int32>(c.latency));
            EXPECT_EQ(out[at], 1.0034717f * 0.1f);
        }
    }
}

TEST_F(CompressBundle, EmptyBlocksTakeParametersButProduceNothing)
{
    auto plugin = activePlugin();
    zelk::test::expectEmptyBlockTakesTheBypass(*plugin);
}

TEST_F(CompressBundle, HostValuesAreClampedAndNaNIgnored)
{
    auto plugin = activePlugin();
    auto block = plugin->makeBlock(64);
    block->setNumSamples(0);
    // The state's floats 0..4 hold 101..105. Out-of-range values clamp to 0..1, infinities
    // included, so 104's -infinity shows as 0 at index 3. The NaN sent for 103 is dropped, and 103
    // keeps its 0.175.
    block->inputChanges.add(101, 3.0);
    block->inputChanges.add(102, -1.0);
    block->inputChanges.add(103, std::numeric_limits<double>::quiet_NaN());
    block->inputChanges.add(105, std::numeric_limits<double>::infinity());
    block->inputChanges.add(104, -std::numeric_limits<double>::infinity());
    ASSERT_EQ(plugin->process(*block), kResultOk);
    const auto values = stateFloats(plugin->getState());
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[1], 0.0f);
    EXPECT_EQ(values[2], 0.175f);
    EXPECT_EQ(values[3], 0.0f);
    EXPECT_EQ(values[4], 1.0f);
}

TEST_F(CompressBundle, ControllerRoutesViewFeedsAwayFromTheParameters)
{
    Plugin plugin(module);
    // the diagram feeds are no parameters; the meters are read-only ones
    for (ParamID id : {301u, 302u, 303u}) {
        // The diagram feeds 301..303 are accepted but never appear in the parameter list.
        EXPECT_EQ(plugin.setParamNormalized(id, 0.6), kResultOk) << id;
        EXPECT_FALSE(plugin.parameter(id).has_value()) << id;
    }
    for (ParamID id : {304u, 305u, 306u}) {
        EXPECT_EQ(plugin.setParamNormalized(id, 0.6), kResultOk) << id;
        // On a meter a NaN is ignored, which leaves the 0.6 set just before.
        EXPECT_EQ(plugin.setParamNormalized(id, std::numeric_limits<double>::quiet_NaN()), kResultOk) << id;
        EXPECT_EQ(plugin.paramNormalized(id), 0.6) << id;
    }
    EXPECT_EQ(plugin.setParamNormalized(400, 1.0), kResultOk);
    EXPECT_EQ(plugin.paramNormalized(400), 1.0);

    const double gain = plugin.paramNormalized(101);
    // On Gain a NaN is refused, and the shown value stays as it was.
    EXPECT_NE(plugin.setParamNormalized(101, std::numeric_limits<double>::quiet_NaN()), kResultOk);
    EXPECT_EQ(plugin.paramNormalized(101), gain);
}

TEST_F(CompressBundle, SixtyFourBitBlocksSendTheImageButRunNoAudio)
{
    zelk::test::expectSixtyFourBitBlocksSendTheImageButRunNoAudio(module, 3);
}

TEST_F(CompressBundle, BusArrangements)
{
    zelk::test::expectMonoOrStereoBusesOnly(module);
}

TEST_F(CompressBundle, BlocksOfAnySizeSoundAlike)
{
    // Both plugins run at 44100 Hz with room for 1000-frame blocks. The helper compares a
    // whole-block run with one fed in pieces of 64 frames.
    constexpr int32 kLong = 1000, kSmall = 64;
    auto whole = activePlugin(44100, kLong);
    auto pieces = activePlugin(44100, kLong);
    zelk::test::expectPiecesSoundLikeOneBlock(*whole, *pieces, kLong, kSmall, 0.9f);
}
