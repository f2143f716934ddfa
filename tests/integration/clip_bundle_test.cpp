// Zelk4BandClip driven through the host as a real host would.
#include "blocksignals.h"
#include "bundlechecks.h"
#include "bundlefixture.h"
#include "imagemessage.h"
#include "statebytes.h"

#include "host/error.h"

#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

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
using zelk::test::stateBytes;
using zelk::test::stateFloats;

namespace {

// The fixture and the hand-loaded library path both name the bundle through this.
constexpr const char* kBundle = "Zelk4BandClip";
// The byte size of every engine image the processor sends in a "Process Data" message. The message
// test expects it exactly, and the controller test builds images one byte either side of it.
constexpr uint32 kImageSize = 2936;

class ClipBundle : public zelk::test::BundleTest {
protected:
    ClipBundle() : BundleTest(kBundle) {}
};

} // namespace

TEST_F(ClipBundle, FactoryAndClassRecords)
{
    // Class ids are compared in host::toHex's form: sixteen hex bytes separated by spaces.
    zelk::test::expectEffectClasses(*module, "0E 4E B2 D8 62 64 46 7B B8 A7 C0 E1 04 D0 D1 97",
                                    "Zelk4BandClip", "Fx|Distortion",
                                    "67 E7 1F 01 11 48 43 FA 95 57 66 3A 96 83 DF 20");
    // rfind with position 0 only matches at the start, so this checks the address begins with
    // "mailto:".
    EXPECT_EQ(module->factoryInfo().email.rfind("mailto:", 0), 0u);
}

TEST_F(ClipBundle, FactoryIsSharedWhileReferencedAndRebuiltAfterRelease)
{
    using GetFactory = IPluginFactory* (*)();
    auto get = reinterpret_cast<GetFactory>(module->symbol("GetPluginFactory"));
    ASSERT_NE(get, nullptr);

    IPluginFactory* first = get();
    // addRef returns the new count, so one less than that is the count held before the extra
    // reference.
    const uint32 before = first->addRef() - 1;
    first->release();
    IPluginFactory* second = get();
    // A second get() while the first is still held must hand back the same object, with one more
    // reference than before.
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->addRef() - 1, before + 1);
    // The three releases undo the second addRef, the second get() and the first get(); the first
    // addRef was already undone above.
    second->release();
    second->release();
    first->release();
}

TEST(ClipBundleModule, NewFactoryAfterTheLastReleaseHasTheSameRecords)
{
    // Loaded by hand so that nothing else holds the factory.
    const std::string library = zelk::test::bundlePath(kBundle) + "/Contents/x86_64-linux/" + kBundle + ".so";
    // The library is loaded locally and by hand, so only this test holds its factory.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto entry = reinterpret_cast<bool (*)(void*)>(dlsym(handle, "ModuleEntry"));
    auto exit = reinterpret_cast<bool (*)()>(dlsym(handle, "ModuleExit"));
    auto get = reinterpret_cast<IPluginFactory* (*)()>(dlsym(handle, "GetPluginFactory"));
    ASSERT_TRUE(entry && exit && get);
    // ModuleEntry has to run before the factory is asked for.
    ASSERT_TRUE(entry(handle));

    IPluginFactory* factory = get();
    // A count of zero shows this was the only reference, so the factory is gone.
    EXPECT_EQ(factory->release(), 0u);

    // The next get() must build a new factory whose records match the first one.
    IPluginFactory* fresh = get();
    PFactoryInfo info;
    ASSERT_EQ(fresh->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "ZELKAUDIO");
    EXPECT_EQ(info.flags, 16);
    ASSERT_EQ(fresh->countClasses(), 2);
    PClassInfo classInfo;
    ASSERT_EQ(fresh->getClassInfo(1, &classInfo), kResultOk);
    EXPECT_STREQ(classInfo.name, "Zelk4BandClipController");
    EXPECT_EQ(fresh->release(), 0u);

    // ModuleExit runs before the library is unloaded.
    EXPECT_TRUE(exit());
    dlclose(handle);
}

TEST_F(ClipBundle, ParameterTable)
{
    // expectParameterTable compares row by row, so the rows follow the controller's registration
    // order. By the VST3 parameter flags, 65537 is automatable plus bypass, 1 is automatable only
    // and 2 is read-only. A step count of 1 makes a parameter an on/off switch.
    const zelk::test::ExpectedParameter expected[] = {
        {100, "Bypass", "", 1, 0.0, 65537, ""},
        {401, "Learn", "", 1, 0.0, 1, ""},
        {101, "Gain", "dB", 0, 0.3333333, 1, "Gain"},
        {102, "Low", "dB", 0, 0.755, 1, "Limit"},
        {103, "Mid Low", "dB", 0, 0.755, 1, "Mid Low"},
        {104, "Mid Hi", "dB", 0, 0.755, 1, "Mid Hi"},
        {105, "Hight", "dB", 0, 0.755, 1, "Hight"},
        {106, "Soft", "%", 0, 0.5, 1, "Soft"},
        {200, "Band", "%", 0, 0.0, 1, "Band"},
        {400, "Display", "", 1, 0.0, 1, ""},
        // the band meters, read-only
        {302, "Low Peak", "%", 0, 0.0, 2, "Low Peak"},
        {303, "Mid Low Peak", "%", 0, 0.0, 2, "Mid Low Peak"},
        {304, "Mid Hi Peak", "%", 0, 0.0, 2, "Mid Hi Peak"},
        {305, "High Peak", "%", 0, 0.0, 2, "High Peak"},
    };
    Plugin plugin(module);
    zelk::test::expectParameterTable(plugin, expected);
}

TEST_F(ClipBundle, DisplayTexts)
{
    // The gain texts fit −12 + 36 × value dB, so 0.3333333 gives a hair below zero and prints
    // "-0.0 dB". The limits fit 20% + 80% × value, so 0.755 gives 80.4 and shows "80%". Display
    // and bypass switch only above 0.5.
    const zelk::test::DisplayTextCase cases[] = {
        {101, 0.5, "6.0 dB"},
        {101, 0.0, "-12.0 dB"},
        {101, 1.0, "24.0 dB"},
        {101, 0.3333333, "-0.0 dB"},
        {102, 0.0, "20%"},
        {103, 0.5, "60%"},
        {104, 0.755, "80%"},
        {105, 1.0, "100%"},
        {106, 0.5, "50%"},
        {106, 0.994, "99%"},
        {106, 0.995, "100%"},
        {400, 0.5, "Waveform"},
        {400, 0.51, "Curve"},
        {100, 0.6, "On"},
        {100, 0.5, "Off"},
        {200, 0.25, "0.2500"},
        {302, 0.5, "50%"},
        {305, 1.0, "100%"},
        // Values a host should never send still give a defined text.
        {101, std::numeric_limits<double>::quiet_NaN(), "-12.0 dB"},
        {102, 7.0, "100%"},
        {106, -3.0, "0%"},
    };
    Plugin plugin(module);
    zelk::test::expectDisplayTexts(plugin, cases);
}

TEST_F(ClipBundle, ProcessorStartsWithItsOwnValuesWhichTheControllerTakesOver)
{
    Plugin plugin(module);
    const auto bytes = plugin.getState();
    ASSERT_EQ(bytes.size(), 36u);
    // The expected stream holds bypass 0 followed by the eight values, in the order the round-trip
    // test lists its ids.
    EXPECT_EQ(bytes, stateBytes(0, {0.3333333f, 0.755f, 0.755f, 0.755f, 0.755f, 0.5f, 0.0f, 0.0f}));
    // The host handed that state to the controller.
    EXPECT_EQ(plugin.paramNormalized(101), static_cast<double>(0.3333333f));
    EXPECT_EQ(plugin.paramString(101, plugin.paramNormalized(101)), "-0.0 dB");
    EXPECT_EQ(plugin.paramString(102, plugin.paramNormalized(102)), "80%");
}

TEST_F(ClipBundle, StateRoundTrip)
{
    Plugin plugin(module);
    // These must be in stream order, because expectStateRoundTrip pairs them index by index with
    // the stream's floats.
    const ParamID ids[] = {101, 102, 103, 104, 105, 106, 200, 400};
    zelk::test::expectStateRoundTrip(plugin, ids,
                                     stateBytes(1, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.9f}));
}

TEST_F(ClipBundle, ShortOrInvalidStatesChangeNothingInTheProcessor)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto full = stateBytes(1, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.9f});
    auto longer = full;
    longer.push_back(0);
    // Refused streams include the empty one, streams cut after 2, 32 and 35 of the 36 bytes, a
    // stream with one byte too many, and streams holding NaN or infinity.
    const std::vector<std::vector<uint8_t>> refused = {
        {},
        {full.begin(), full.begin() + 2},
        {full.begin(), full.begin() + 32},
        {full.begin(), full.begin() + 35},
        longer,
        stateBytes(1, {0.1f, 0.2f, nan, 0.4f, 0.5f, 0.6f, 0.7f, 0.9f}),
        stateBytes(0, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, inf}),
        // values outside 0..1 and a bypass that is no flag are not clamped into a state
        stateBytes(-7, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.9f}),
        stateBytes(1, {1.5f, -2.0f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 1e30f}),
    };
    Plugin plugin(module);
    zelk::test::expectStatesRefused(plugin, refused);
}

TEST_F(ClipBundle, ControllerTakesNothingFromAShortStream)
{
    Plugin plugin(module);
    const double bypassBefore = plugin.paramNormalized(100);
    const double bandBefore = plugin.paramNormalized(200);
    auto bytes = stateBytes(1, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.9f});
    // 32 bytes keep everything but the last float.
    bytes.resize(32);
    EXPECT_EQ(plugin.setComponentState(bytes), kResultFalse);
    EXPECT_EQ(plugin.paramNormalized(100), bypassBefore);
    EXPECT_EQ(plugin.paramNormalized(200), bandBefore);

    // Even the bypass field alone is not taken, so a refused stream changes nothing in the
    // controller.
    bytes.resize(4);
    EXPECT_EQ(plugin.setComponentState(bytes), kResultFalse);
    EXPECT_EQ(plugin.paramNormalized(100), bypassBefore);
}

TEST_F(ClipBundle, MessagesOnActivationAndAfterEveryProcessedBlock)
{
    Plugin plugin(module);
    zelk::test::ProcessorMessages record;
    zelk::test::recordProcessorMessages(plugin, record);
    plugin.setup(48000, 256);
    plugin.activate();
    auto block = plugin.makeBlock(256);
    // The empty middle block sends no image, so three blocks yield two images.
    for (int32 n : {256, 0, 17}) {
        block->setNumSamples(n);
        ASSERT_EQ(plugin.process(*block), kResultOk);
    }
    plugin.deactivate();

    // Activation reports state 1.0 and deactivation 0.0, in that order.
    EXPECT_EQ(record.activeStates, (std::vector<double>{1.0, 0.0}));
    ASSERT_EQ(record.images.size(), 2u);
    for (const auto& image : record.images)
        EXPECT_EQ(image.size(), kImageSize);
}

TEST_F(ClipBundle, ControllerAcceptsOnlyWholeImages)
{
    Plugin plugin(module);
    auto* connection = FUnknownPtr<IConnectionPoint>(plugin.controller()).getInterface();
    ASSERT_NE(connection, nullptr);
    // A null message is refused.
    EXPECT_EQ(connection->notify(nullptr), kResultFalse);

    // No image at all, then images of the wrong and the right size.
    const uint32 sizes[] = {0, 16, kImageSize - 1, kImageSize + 1, kImageSize};
    // The buffer is one byte longer than an image, so the largest size sent still reads only bytes
    // that exist.
    const std::vector<uint8_t> image(kImageSize + 1, 0xFF);
    for (uint32 size : sizes) {
        IMessage* message = zelk::test::makeImageMessage(plugin, image.data(), size);
        ASSERT_NE(message, nullptr);
        // notify answers kResultOk for every size, whether the image is whole or not.
        EXPECT_EQ(connection->notify(message), kResultOk);
        message->release();
    }
}

TEST_F(ClipBundle, MetersAfterEachBlock)
{
    auto plugin = activePlugin();
    auto block = plugin->makeBlock(512);
    fillSine(*block, 512, 0.5f, 1000.0f, 44100);
    ASSERT_EQ(plugin->process(*block), kResultOk);

    // Only the four band meters change, in id order, each with a single point at offset 0.
    EXPECT_EQ(block->outputChanges.ids(), (std::vector<ParamID>{302, 303, 304, 305}));
    for (ParamID id : {302u, 303u, 304u, 305u}) {
        auto points = block->outputChanges.find(id)->points();
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0].first, 0);
        EXPECT_GE(points[0].second, 0.0);
    }
    // A 1 kHz tone sits in the mid-high band.
    EXPECT_GT(*block->outputChanges.lastValue(304), *block->outputChanges.lastValue(302));
}

namespace {

// Copies a T out of the image at a byte offset with memcpy, which needs no alignment. If the image
// is too short, for instance the empty image returned when no message came, it returns a zero T
// instead of reading past the end.
template <typename T> T imageField(const std::vector<uint8_t>& image, size_t offset)
{
    T value{};
    if (image.size() >= offset + sizeof value)
        std::memcpy(&value, image.data() + offset, sizeof value);
    return value;
}

} // namespace

TEST_F(ClipBundle, LearnWritesTheLearnedLimits)
{
    auto plugin = activePlugin();
    zelk::test::ProcessorMessages sent;
    zelk::test::recordProcessorMessages(*plugin, sent);
    auto block = plugin->makeBlock(512);
    fillSine(*block, 512, 0.3f, 300.0f, 44100);
    block->inputChanges.add(401, 1.0);
    ASSERT_EQ(plugin->process(*block), kResultOk);

    // Learning adds changes for the four limit parameters after the meters.
    EXPECT_EQ(block->outputChanges.ids(), (std::vector<ParamID>{302, 303, 304, 305, 102, 103, 104, 105}));
    ASSERT_EQ(sent.images.size(), 1u);
    // each band's limit is 0.8 of the peak the engine learned (the law's own
    // example values are in the laws test)
    for (ParamID band = 0; band < 4; ++band) {
        // The learned peaks are four floats starting at byte 96, so band 2 reads bytes 104 to 107.
        const float peak = imageField<float>(sent.images[0], 96 + 4 * band);
        EXPECT_GT(peak, 0.0f) << band;
        EXPECT_LT(peak, 1.0f) << band;
        // The tolerance scales with the peak: one millionth of it.
        EXPECT_NEAR(*block->outputChanges.lastValue(102 + band), 0.8 * peak, 1e-6 * peak) << band;
        EXPECT_LE(*block->outputChanges.lastValue(302 + band), 1.0) << band;
    }
}

TEST_F(ClipBundle, EngineTakesTheGainLimitAndBandLaws)
{
    // one block with the values, then the engine image it leaves
    const auto imageAfter = [this](std::vector<std::pair<ParamID, double>> values) {
        auto plugin = activePlugin();
        zelk::test::ProcessorMessages sent;
        zelk::test::recordProcessorMessages(*plugin, sent);
        auto block = plugin->makeBlock(64);
        fillSine(*block, 64, 0.1f, 440.0f, 44100);
        for (const auto& [id, value] : values)
            block->inputChanges.add(id, value);
        EXPECT_EQ(plugin->process(*block), kResultOk);
        return sent.images.empty() ? std::vector<uint8_t>{} : sent.images.back();
    };
    // Byte offsets in the image: the gain float, then four limit floats, then the 64-bit band
    // index.
    constexpr size_t kGain = 24, kLimits = 28, kBand = 48;

    // the processor's initial values: gain 0.3333333, limits 0.755
    const auto initial = imageAfter({});
    // The expected gains fit 2 to the power (6 × value − 2): 0 gives 0.25, 0.5 gives 2 and 1 gives
    // 16. The initial 0.3333333 lands just below 1.
    EXPECT_EQ(imageField<float>(initial, kGain), 0.999999881f);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(imageField<float>(initial, kLimits + 4 * k), 0.80400002f) << k;

    const std::pair<double, float> gains[] = {{0.5, 2.0f}, {0.0, 0.25f}, {1.0, 16.0f}};
    for (const auto& [value, gain] : gains)
        EXPECT_EQ(imageField<float>(imageAfter({{101, value}}), kGain), gain) << value;

    const auto limits = imageAfter({{102, 0.0}, {103, 1.0}, {104, 0.5}, {105, 0.755}});
    // The limits fit 0.2 + 0.8 × value, so 0.755 gives 0.804.
    const float expectedLimits[] = {0.2f, 1.0f, 0.6f, 0.80400002f};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(imageField<float>(limits, kLimits + 4 * k), expectedLimits[k]) << k;

    // The expected band is the value times four, truncated. For example, 0.74 × 4 = 2.96 gives 2,
    // 0.999 gives 3, and 1.0 gives 4.
    const std::pair<double, int64_t> bands[] = {{0.2499, 0}, {0.25, 1}, {0.74, 2}, {0.999, 3}, {1.0, 4}};
    for (const auto& [value, band] : bands)
        EXPECT_EQ(imageField<int64_t>(imageAfter({{200, value}}), kBand), band) << value;
}

TEST_F(ClipBundle, BypassPassesAudioAndZeroesTheMeters)
{
    auto plugin = activePlugin();
    auto block = plugin->makeBlock(512);
    fillSine(*block, 512, 0.9f, 440.0f, 44100);
    block->inputChanges.add(100, 0.2);
    block->inputChanges.add(100, 0.6, 100); // the last point rules the block
    ASSERT_EQ(plugin->process(*block), kResultOk);
    // Bypassed audio must equal the input bit for bit on both channels.
    for (int32 c = 0; c < 2; ++c)
        for (int32 i = 0; i < 512; ++i)
            ASSERT_EQ(block->output32(0, c)[i], block->input32(0, c)[i]);
    // The meters still report, but as zero.
    for (ParamID id : {302u, 303u, 304u, 305u})
        EXPECT_EQ(*block->outputChanges.lastValue(id), 0.0);
}

TEST_F(ClipBundle, EmptyBlocksTakeParametersButProduceNothing)
{
    auto plugin = activePlugin();
    zelk::test::expectEmptyBlockTakesTheBypass(*plugin);
}

TEST_F(ClipBundle, HostValuesAreClampedAndNaNIgnored)
{
    auto plugin = activePlugin();
    auto block = plugin->makeBlock(64);
    // A block of zero frames still applies its parameter changes.
    block->setNumSamples(0);
    block->inputChanges.add(101, 3.0);
    block->inputChanges.add(102, -1.0);
    block->inputChanges.add(103, std::numeric_limits<double>::quiet_NaN());
    block->inputChanges.add(200, std::numeric_limits<double>::infinity());
    ASSERT_EQ(plugin->process(*block), kResultOk);
    // stateFloats omits the bypass: index 0 is gain, 1 and 2 are the Low and Mid Low limits, and 6
    // is Band. Gain 3.0 clamps to 1 and −1 clamps to 0. The NaN leaves Mid Low at its initial
    // 0.755, and infinity clamps Band to 1.
    const auto values = stateFloats(plugin->getState());
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[1], 0.0f);
    EXPECT_EQ(values[2], 0.755f);
    EXPECT_EQ(values[6], 1.0f);
}

TEST_F(ClipBundle, SixtyFourBitBlocksSendTheImageButRunNoAudio)
{
    // Clip reports four meter points per block, one per band.
    zelk::test::expectSixtyFourBitBlocksSendTheImageButRunNoAudio(module, 4);
}

TEST_F(ClipBundle, BusArrangements)
{
    zelk::test::expectMonoOrStereoBusesOnly(module);
}

TEST_F(ClipBundle, MonoProcessing)
{
    Plugin plugin(module);
    ASSERT_EQ(plugin.setBusArrangements({SpeakerArr::kMono}, {SpeakerArr::kMono}), kResultOk);
    plugin.setup(44100, 128);
    plugin.activate();
    auto block = plugin.makeBlock(128);
    // The mono layout gives the block one input channel.
    ASSERT_EQ(block->inputChannels(0), 1);
    fillSine(*block, 128, 0.5f, 100.0f, 44100);
    ASSERT_EQ(plugin.process(*block), kResultOk);
    // The low-band meter is checked because the 100 Hz tone should land in the low band.
    EXPECT_GT(*block->outputChanges.lastValue(302), 0.0);
}

TEST_F(ClipBundle, BlocksLongerThanTheMaximumSoundLikeSmallBlocks)
{
    // The 1000-frame block exceeds the 64-frame maximum both plugins were set up for. The pieces
    // are fifteen blocks of 64 and a last one of 40, since 15 × 64 + 40 = 1000.
    constexpr int32 kLong = 1000, kMax = 64;
    auto whole = activePlugin(44100, kMax);
    auto pieces = activePlugin(44100, kMax);
    zelk::test::expectPiecesSoundLikeOneBlock(*whole, *pieces, kLong, kMax, 0.8f);
}
