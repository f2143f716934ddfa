/*
 * Tests the AudioEffect base class for processors, plus the module-path helpers. Effect counts its
 * live instances so TearDown can check that terminate and release destroy it, and it exposes the
 * stored processSetup. The fixture initialises the effect with a null context and adds one stereo
 * input and one stereo output before each test. The tests cover default answers, validation of
 * setupProcessing, bus arrangement negotiation, malformed requests, bus info, interface queries
 * with reference counts, and path lookup outside a bundle.
 */
#include "vst3/audioeffect.h"
#include "vst3/modulepath.h"

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cmath>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The static alive count drops to zero only when the destructor runs, which shows that release
// freed the object.
class Effect : public AudioEffect {
public:
    static int alive;
    Effect() { ++alive; }
    ~Effect() override { --alive; }
    const ProcessSetup& setup() const { return processSetup; }
};
int Effect::alive = 0;

struct AudioEffectTest : ::testing::Test {
    // Created before SetUp runs. TearDown's single release must be the last one, so any reference
    // a test takes must be released by that test.
    Effect* effect = new Effect;
    void SetUp() override
    {
        ASSERT_EQ(effect->initialize(nullptr), kResultOk);
        effect->addAudioInput(u"In", SpeakerArr::kStereo);
        effect->addAudioOutput(u"Out", SpeakerArr::kStereo);
    }
    void TearDown() override
    {
        effect->terminate();
        effect->release();
        EXPECT_EQ(Effect::alive, 0);
    }
};

// The base accepts only 32-bit samples, reports no latency, tail or context needs, and answers
// kNotImplemented for setProcessing and process.
TEST_F(AudioEffectTest, Defaults)
{
    EXPECT_EQ(effect->canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(effect->canProcessSampleSize(kSample64), kResultFalse);
    EXPECT_EQ(effect->canProcessSampleSize(-1), kResultFalse);
    EXPECT_EQ(effect->getLatencySamples(), 0u);
    EXPECT_EQ(effect->getTailSamples(), 0u);
    EXPECT_EQ(effect->getProcessContextRequirements(), 0u);
    EXPECT_EQ(effect->setProcessing(true), kNotImplemented);
    ProcessData data;
    EXPECT_EQ(effect->process(data), kNotImplemented);
}

TEST_F(AudioEffectTest, SetupIsStoredOnlyFor32BitSamples)
{
    // An offline 32-bit setup is accepted and stored unchanged.
    ProcessSetup setup{kOffline, kSample32, 256, 48000.0};
    ASSERT_EQ(effect->setupProcessing(setup), kResultOk);
    EXPECT_EQ(effect->setup().maxSamplesPerBlock, 256);
    EXPECT_EQ(effect->setup().sampleRate, 48000.0);
    EXPECT_EQ(effect->setup().processMode, kOffline);

    // Refused setups: 64-bit samples, a block size of zero or less, and a sample rate that is
    // zero, negative, NaN or infinite. Each refusal must leave the earlier setup in place.
    const ProcessSetup refused[] = {
        {kRealtime, kSample64, 64, 96000.0},  {kRealtime, kSample32, 0, 96000.0},
        {kRealtime, kSample32, -64, 96000.0}, {kRealtime, kSample32, 64, 0.0},
        {kRealtime, kSample32, 64, -44100.0}, {kRealtime, kSample32, 64, std::nan("")},
        {kRealtime, kSample32, 64, HUGE_VAL},
    };
    for (ProcessSetup bad : refused) {
        EXPECT_NE(effect->setupProcessing(bad), kResultOk);
        EXPECT_EQ(effect->setup().maxSamplesPerBlock, 256);
        EXPECT_EQ(effect->setup().sampleRate, 48000.0);
    }
}

TEST_F(AudioEffectTest, BusArrangementsFollowTheExistingBuses)
{
    struct Case {
        std::vector<SpeakerArrangement> ins, outs;
        tresult expected;
        SpeakerArrangement in, out; // arrangements afterwards
    };
    // The cases run in order on one effect, so each starts from the state the previous one left.
    // Supplying fewer arrangements than there are buses, even none, changes only the buses given.
    // Supplying more than exist is refused and changes nothing, which is why the last two cases
    // still read mono and 5.1.
    const Case cases[] = {
        {{SpeakerArr::kMono}, {SpeakerArr::kMono}, kResultTrue, SpeakerArr::kMono, SpeakerArr::kMono},
        {{SpeakerArr::kMono}, {SpeakerArr::kStereo}, kResultTrue, SpeakerArr::kMono, SpeakerArr::kStereo},
        {{}, {SpeakerArr::k51}, kResultTrue, SpeakerArr::kMono, SpeakerArr::k51},
        {{SpeakerArr::kStereo, SpeakerArr::kStereo},
         {SpeakerArr::kStereo},
         kResultFalse,
         SpeakerArr::kMono,
         SpeakerArr::k51},
        {{SpeakerArr::kStereo},
         {SpeakerArr::kStereo, SpeakerArr::kMono},
         kResultFalse,
         SpeakerArr::kMono,
         SpeakerArr::k51},
    };
    for (const Case& c : cases) {
        auto ins = c.ins;
        auto outs = c.outs;
        EXPECT_EQ(effect->setBusArrangements(ins.data(), static_cast<int32>(ins.size()), outs.data(),
                                             static_cast<int32>(outs.size())),
                  c.expected);
        SpeakerArrangement arr = 0;
        ASSERT_EQ(effect->getBusArrangement(kInput, 0, arr), kResultTrue);
        EXPECT_EQ(arr, c.in);
        ASSERT_EQ(effect->getBusArrangement(kOutput, 0, arr), kResultTrue);
        EXPECT_EQ(arr, c.out);
    }
}

TEST_F(AudioEffectTest, MalformedArrangementRequestsAreRefused)
{
    SpeakerArrangement arr = SpeakerArr::kStereo;
    // Null arrays and negative counts are rejected with kInvalidArgument before any bus is
    // touched.
    EXPECT_EQ(effect->setBusArrangements(nullptr, 1, &arr, 1), kInvalidArgument);
    EXPECT_EQ(effect->setBusArrangements(&arr, 1, nullptr, 1), kInvalidArgument);
    EXPECT_EQ(effect->setBusArrangements(&arr, -1, &arr, 1), kInvalidArgument);
    EXPECT_EQ(effect->setBusArrangements(&arr, 1, &arr, INT_MIN), kInvalidArgument);
    // Each direction has exactly one bus, so only index 0 is valid. Direction 7 is neither input
    // nor output.
    for (int32 index : {-1, 1, INT_MAX}) {
        EXPECT_EQ(effect->getBusArrangement(kInput, index, arr), kInvalidArgument);
        EXPECT_EQ(effect->getBusArrangement(kOutput, index, arr), kInvalidArgument);
    }
    EXPECT_EQ(effect->getBusArrangement(7, 0, arr), kInvalidArgument);
}

TEST_F(AudioEffectTest, BusesAreVisibleThroughTheComponent)
{
    // The event bus is created with one channel and default-active flags. No event output is
    // added, so getEventOutput(0) is null.
    effect->addEventInput(u"Notes", 1);
    EXPECT_EQ(effect->getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(effect->getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(effect->getBusCount(kEvent, kInput), 1);
    BusInfo info{};
    ASSERT_EQ(effect->getBusInfo(kEvent, kInput, 0, info), kResultTrue);
    EXPECT_EQ(info.channelCount, 1);
    EXPECT_EQ(info.flags, static_cast<uint32>(BusInfo::kDefaultActive));
    ASSERT_EQ(effect->getBusInfo(kAudio, kOutput, 0, info), kResultTrue);
    EXPECT_EQ(info.channelCount, 2);
    EXPECT_EQ(info.busType, kMain);
    EXPECT_NE(effect->getAudioInput(0), nullptr);
    EXPECT_EQ(effect->getAudioInput(1), nullptr);
    EXPECT_NE(effect->getEventInput(0), nullptr);
    EXPECT_EQ(effect->getEventOutput(0), nullptr);
}

TEST_F(AudioEffectTest, AnswersProcessorInterfacesAndCountsReferences)
{
    // A successful query adds a reference, so each returned interface is released at once to keep
    // the count balanced for TearDown.
    for (const FUID* iid : {&IAudioProcessor::iid, &IProcessContextRequirements::iid, &IComponent::iid,
                            &IPluginBase::iid, &IConnectionPoint::iid, &FUnknown::iid}) {
        void* obj = nullptr;
        ASSERT_EQ(effect->queryInterface(*iid, &obj), kResultOk);
        ASSERT_NE(obj, nullptr);
        static_cast<FUnknown*>(obj)->release();
    }
    void* obj = nullptr;
    // IEventList is not implemented by the effect, and the failed query must not leave an extra
    // instance alive.
    EXPECT_NE(effect->queryInterface(IEventList::iid, &obj), kResultOk);
    EXPECT_EQ(Effect::alive, 1);
}

TEST(ModulePath, OutsideABundleTheFolderOfTheBinaryIsUsed)
{
    char self[4096] = {};
    // readlink does not terminate the string. The zeroed buffer and the sizeof − 1 limit keep the
    // result terminated.
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string exe = self;
    // The test binary is not in a bundle, so the module path is the executable itself, the bundle
    // path is its folder, and resources sit under Contents/Resources of that folder.
    EXPECT_EQ(zelk::vst3::modulePath(), exe);
    EXPECT_EQ(zelk::vst3::bundlePath(), exe.substr(0, exe.find_last_of('/')));
    EXPECT_EQ(zelk::vst3::resourcePath(), zelk::vst3::bundlePath() + "/Contents/Resources");
}

} // namespace
