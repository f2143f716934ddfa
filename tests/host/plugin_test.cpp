/*
 * Tests Plugin, which builds a processor and controller pair from a loaded Module and drives it as
 * a host would. The effect tests check parameters and buses, then process blocks with input
 * parameter changes and read the peak meter back from output changes. They also count and observe
 * the messages the plug-in sends, move state from processor to controller and read parameter text.
 * Bus arrangements, the refused 64-bit setup and bad class ids are covered as well. The synth test
 * feeds note events and checks where each lands among several output buses.
 */
#include "fixture/fixtureids.h"
#include "host/error.h"
#include "host/plugin.h"
#include "testpaths.h"

#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace zelk::host;
using hosttest::bundle;

namespace {

// The members are destroyed in reverse order, so the plugin goes before the module it was built
// from.
struct EffectTest : ::testing::Test {
    std::shared_ptr<Module> module = Module::load(bundle("ZelkFixtureEffect"));
    std::unique_ptr<Plugin> plugin = std::make_unique<Plugin>(module);
};

TEST_F(EffectTest, CreatesConnectedPairWithControllerFromTheProcessor)
{
    ASSERT_NE(plugin->component(), nullptr);
    ASSERT_NE(plugin->processor(), nullptr);
    ASSERT_NE(plugin->controller(), nullptr);
    const auto params = plugin->parameters();
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0].id, fixture::kGainId);
    EXPECT_EQ(params[0].title, "Gain");
    EXPECT_EQ(params[0].units, "x");
    EXPECT_EQ(params[0].stepCount, 0);
    EXPECT_EQ(params[0].defaultNormalized, 0.5);
    EXPECT_EQ(params[0].flags, ParameterInfo::kCanAutomate);
    // An unknown parameter id gives an empty optional rather than an error.
    EXPECT_FALSE(plugin->parameter(99).has_value());

    const auto ins = plugin->buses(kAudio, kInput);
    ASSERT_EQ(ins.size(), 1u);
    EXPECT_EQ(ins[0].name, "In");
    EXPECT_EQ(ins[0].channelCount, 2);
    EXPECT_TRUE(plugin->buses(kEvent, kInput).empty());
}

TEST_F(EffectTest, ProcessesWithParameterChangesMetersAndMessages)
{
    ASSERT_EQ(plugin->setup(48000, 64), kResultOk);
    plugin->activate();
    EXPECT_EQ(plugin->messages().count("setActive"), 1);

    auto block = plugin->makeBlock(64);
    ASSERT_EQ(block->numInputs(), 1);
    ASSERT_EQ(block->inputChannels(0), 2);
    for (int32 c = 0; c < 2; ++c)
        for (int32 i = 0; i < 64; ++i)
            block->input32(0, c)[i] = c ? -0.25f : 0.25f;
    // Input 0.25 and gain 1.0 give 0.25 × 2 × 1.0 = 0.5 on every processed sample.
    block->inputChanges.add(fixture::kGainId, 0.2, 0);
    block->inputChanges.add(fixture::kGainId, 1.0, 10); // the last point wins
    // Only 48 of the 64 samples are processed, so sample 48 must keep its earlier value of 0.
    block->setNumSamples(48);
    ASSERT_EQ(plugin->process(*block), kResultOk);

    EXPECT_EQ(block->output32(0, 0)[0], 0.5f);
    EXPECT_EQ(block->output32(0, 1)[47], -0.5f);
    EXPECT_EQ(block->output32(0, 0)[48], 0.f); // beyond the block: untouched
    EXPECT_EQ(block->outputChanges.lastValue(fixture::kPeakId), 0.5);
    EXPECT_EQ(plugin->messages().count("Block"), 1);

    // Output changes are reset for every call.
    block->inputChanges.clear();
    // A zero-sample call must still clear the block's output changes and sends no Block message.
    block->setNumSamples(0);
    ASSERT_EQ(plugin->process(*block), kResultOk);
    EXPECT_EQ(block->outputChanges.getParameterCount(), 0);
    EXPECT_EQ(plugin->messages().count("Block"), 1);

    plugin->deactivate();
    EXPECT_EQ(plugin->messages().count("setActive"), 2);
    // Three messages in all: two setActive and one Block.
    EXPECT_EQ(plugin->messages().total, 3);
}

TEST_F(EffectTest, ObserverSeesMessagesAndCanDropThem)
{
    std::vector<double> states;
    // Returning false drops each message. The collected states show that setActive carries 1.0
    // when activated and 0.0 when deactivated.
    plugin->messages().observer = [&](IMessage& message) {
        double state = -1;
        if (std::strcmp(message.getMessageID(), "setActive") == 0)
            message.getAttributes()->getFloat("State", state);
        states.push_back(state);
        return false;
    };
    plugin->setup(44100, 32);
    plugin->activate();
    plugin->deactivate();
    EXPECT_EQ(states, (std::vector<double>{1.0, 0.0}));
}

TEST_F(EffectTest, BundleKnowsItsResourceFolder)
{
    std::string resources;
    plugin->messages().observer = [&](IMessage& message) {
        const void* data = nullptr;
        uint32 size = 0;
        if (message.getAttributes()->getBinary("Resources", data, size) == kResultOk)
            resources.assign(static_cast<const char*>(data), size);
        return true;
    };
    plugin->setup(44100, 32);
    plugin->activate();
    // The expected folder is built from the resolved absolute bundle path; realpath allocates the
    // result, which is freed below.
    char* real = realpath(bundle("ZelkFixtureEffect").c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(resources, std::string(real) + "/Contents/Resources");
    std::free(real);
}

TEST_F(EffectTest, StateTravelsBetweenProcessorAndController)
{
    const std::vector<uint8_t> initial = plugin->getState();
    // The state is four bytes, one float; the gain's 0.5 reached the controller when the pair was
    // created.
    ASSERT_EQ(initial.size(), 4u);
    EXPECT_EQ(plugin->paramNormalized(fixture::kGainId), 0.5); // handed over at creation

    const float quarter = 0.25f;
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &quarter, 4);
    ASSERT_EQ(plugin->setState(bytes), kResultOk);
    EXPECT_EQ(plugin->getState(), bytes);
    // setState changes only the processor; transferState then carries the new 0.25 to the
    // controller.
    plugin->transferState();
    EXPECT_EQ(plugin->paramNormalized(fixture::kGainId), 0.25);

    // A two-byte state and an empty controller state are both refused, and the processor's state
    // stays the 0.25 set above.
    EXPECT_EQ(plugin->setState({1, 2}), kResultFalse);
    EXPECT_EQ(plugin->setComponentState({}), kResultFalse);
    EXPECT_EQ(plugin->getState(), bytes);
}

TEST_F(EffectTest, ParameterTextComesFromTheController)
{
    // The controller prints the value with four decimals.
    EXPECT_EQ(plugin->paramString(fixture::kGainId, 0.25), "0.2500");
    std::string text = "x";
    // The overload with an out string returns a result and clears the text on failure; the one
    // returning the string throws instead.
    EXPECT_NE(plugin->paramString(77, 0.25, text), kResultOk);
    EXPECT_EQ(text, "");
    EXPECT_THROW(plugin->paramString(77, 0.25), Error);
    EXPECT_EQ(plugin->setParamNormalized(fixture::kGainId, 0.75), kResultOk);
    EXPECT_EQ(plugin->paramNormalized(fixture::kGainId), 0.75);
}

TEST_F(EffectTest, ArrangementsAnd64BitSetupsArePassedThrough)
{
    // Mono in with stereo out is refused; mono on both sides is accepted. makeBlock then sizes
    // buffers from the current arrangements, giving one channel each.
    EXPECT_EQ(plugin->setBusArrangements({SpeakerArr::kMono}, {SpeakerArr::kStereo}), kResultFalse);
    ASSERT_EQ(plugin->setBusArrangements({SpeakerArr::kMono}, {SpeakerArr::kMono}), kResultOk);
    EXPECT_EQ(plugin->arrangements(kInput), (std::vector<SpeakerArrangement>{SpeakerArr::kMono}));
    auto block = plugin->makeBlock(16);
    EXPECT_EQ(block->inputChannels(0), 1);
    EXPECT_EQ(block->outputChannels(0), 1);

    // The effect refuses 64-bit samples, so setup with 32-bit samples must follow before
    // activation.
    EXPECT_EQ(plugin->setup(48000, 16, kSample64), kResultFalse);
    EXPECT_EQ(plugin->setup(48000, 16, kSample32), kResultOk);
    plugin->activate();
    EXPECT_TRUE(plugin->isActive());
    // A host that ignores the refusal still gets an answer, and no audio.
    ProcessBlock wide({1}, {1}, 16, kSample64);
    wide.input64(0, 0)[0] = 1.0;
    EXPECT_EQ(plugin->process(wide), kResultOk);
    EXPECT_EQ(wide.output64(0, 0)[0], 0.0);
    // Destroying an active plug-in deactivates it first.
    plugin.reset();
}

TEST_F(EffectTest, UnknownClassIdIsAnError)
{
    // An all-zero id matches no class, and the controller's id names a class that is not a
    // component, so both constructions throw.
    const ClassId none{};
    EXPECT_THROW(Plugin(module, &none), Error);
    const ClassId controller = toClassId(fixture::kEffectControllerUID);
    EXPECT_THROW(Plugin(module, &controller), Error); // not a component
}

TEST(SynthTest, DrivesEventInputAndSeveralOutputBuses)
{
    auto module = Module::load(bundle("ZelkFixtureSynth"));
    Plugin plugin(module);
    EXPECT_EQ(plugin.buses(kEvent, kInput).size(), 1u);
    EXPECT_EQ(plugin.buses(kAudio, kInput).size(), 0u);
    ASSERT_EQ(plugin.buses(kAudio, kOutput).size(), static_cast<size_t>(fixture::kSynthOutputBuses));
    // An arrangement must be given for every output bus: three stereo entries are accepted, one
    // alone is refused.
    EXPECT_EQ(plugin.setBusArrangements({}, {SpeakerArr::kStereo, SpeakerArr::kStereo, SpeakerArr::kStereo}),
              kResultOk);
    EXPECT_EQ(plugin.setBusArrangements({}, {SpeakerArr::kStereo}), kResultFalse);

    ASSERT_EQ(plugin.setup(44100, 32), kResultOk);
    plugin.activate();
    auto block = plugin.makeBlock(32);
    ASSERT_EQ(block->numInputs(), 0);
    ASSERT_EQ(block->numOutputs(), fixture::kSynthOutputBuses);
    // Pitch 2 goes to bus 2 and pitch 3 to bus 0, each writing its velocity from its sample offset
    // on.
    block->events.addNoteOn(4, 2, 0.5f);  // bus 2
    block->events.addNoteOn(8, 3, 0.75f); // bus 0
    ASSERT_EQ(plugin.process(*block), kResultOk);

    // Sample 3 is before the first note's offset, so it stays 0, and bus 1 gets no note at all.
    EXPECT_EQ(block->output32(2, 0)[3], 0.f);
    EXPECT_EQ(block->output32(2, 1)[4], 0.5f);
    EXPECT_EQ(block->output32(0, 0)[8], 0.75f);
    EXPECT_EQ(block->output32(1, 0)[31], 0.f);
    const auto* velocity = block->outputChanges.find(fixture::kVelocityId);
    ASSERT_NE(velocity, nullptr);
    // The synth reports each note's velocity as an output change at the note's offset.
    EXPECT_EQ(velocity->points(), (std::vector<std::pair<int32, double>>{{4, 0.5}, {8, 0.75}}));
}

} // namespace
