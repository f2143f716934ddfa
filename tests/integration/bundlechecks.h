#pragma once

// Checks every effect bundle of the suite passes in the same way.

#include "blocksignals.h"
#include "statebytes.h"

#include "host/plugin.h"
#include "host/strings.h"

#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <span>
#include <vector>

namespace zelk::test {

// The factory's two classes: the processor named `name`, then its controller.
inline void expectEffectClasses(const host::Module& module, const char* processorCid, const std::string& name,
                                const char* subCategories, const char* controllerCid)
{
    const auto& info = module.factoryInfo();
    EXPECT_EQ(info.vendor, "ZELKAUDIO");
    EXPECT_EQ(info.flags, 16);

    const auto& classes = module.classes();
    ASSERT_EQ(classes.size(), 2u);
    const auto& processor = classes[0];
    EXPECT_EQ(host::toHex(processor.cid), processorCid);
    EXPECT_EQ(processor.category, "Audio Module Class");
    EXPECT_EQ(processor.name, name);
    EXPECT_EQ(processor.classFlags, 1u);
    EXPECT_EQ(processor.subCategories, subCategories);
    EXPECT_EQ(processor.cardinality, 2147483647);

    const auto& controller = classes[1];
    EXPECT_EQ(host::toHex(controller.cid), controllerCid);
    EXPECT_EQ(controller.category, "Component Controller Class");
    EXPECT_EQ(controller.name, name + "Controller");
    EXPECT_EQ(controller.classFlags, 0u);
    EXPECT_EQ(controller.subCategories, "");
    EXPECT_EQ(controller.cardinality, 2147483647);

    for (const auto& c : classes) {
        EXPECT_EQ(c.vendor, "");
        EXPECT_EQ(c.version, "1.0.0.1");
        EXPECT_EQ(c.sdkVersion, "VST 3.7.0");
    }
}

struct ExpectedParameter {
    Steinberg::Vst::ParamID id;
    const char* title;
    const char* units;
    Steinberg::int32 steps;
    double defaultValue;
    Steinberg::int32 flags;
    const char* shortTitle;
};

inline void expectParameterTable(host::Plugin& plugin, std::span<const ExpectedParameter> expected)
{
    const auto params = plugin.parameters();
    ASSERT_EQ(params.size(), expected.size());
    for (size_t i = 0; i < params.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ(params[i].id, expected[i].id);
        EXPECT_EQ(params[i].title, expected[i].title);
        EXPECT_EQ(params[i].units, expected[i].units);
        EXPECT_EQ(params[i].stepCount, expected[i].steps);
        EXPECT_EQ(params[i].defaultNormalized, expected[i].defaultValue);
        EXPECT_EQ(params[i].flags, expected[i].flags);
        EXPECT_EQ(params[i].shortTitle, expected[i].shortTitle);
        EXPECT_EQ(params[i].unitId, 0);
    }
}

struct DisplayTextCase {
    Steinberg::Vst::ParamID id;
    double value;
    const char* text;
};

inline void expectDisplayTexts(host::Plugin& plugin, std::span<const DisplayTextCase> cases)
{
    for (const DisplayTextCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " at " << c.value);
        EXPECT_EQ(plugin.paramString(c.id, c.value), c.text);
    }
}

// Mono or stereo in and out alike, one bus each way; refused layouts leave stereo.
inline void expectMonoOrStereoBusesOnly(const std::shared_ptr<host::Module>& module)
{
    using namespace Steinberg;
    using namespace Steinberg::Vst;
    struct Case {
        std::vector<SpeakerArrangement> in, out;
        tresult result;
    };
    const Case cases[] = {
        {{SpeakerArr::kMono}, {SpeakerArr::kMono}, kResultOk},
        {{SpeakerArr::kStereo}, {SpeakerArr::kStereo}, kResultOk},
        {{SpeakerArr::kMono}, {SpeakerArr::kStereo}, kResultFalse},
        {{SpeakerArr::kStereo}, {SpeakerArr::kMono}, kResultFalse},
        {{SpeakerArr::k51}, {SpeakerArr::k51}, kResultFalse},
        {{SpeakerArr::kStereo, SpeakerArr::kStereo}, {SpeakerArr::kStereo}, kResultFalse},
        {{}, {SpeakerArr::kStereo}, kResultFalse},
    };
    for (const Case& c : cases) {
        host::Plugin plugin(module);
        EXPECT_EQ(plugin.setBusArrangements(c.in, c.out), c.result);
        const auto expected =
            c.result == kResultOk ? c.out : std::vector<SpeakerArrangement>{SpeakerArr::kStereo};
        EXPECT_EQ(plugin.arrangements(kOutput), expected);
    }
}

// A bypass sent with an empty block produces no image and no meters, yet
// rules the next block, whose output is its input as late as the reported
// latency. `plugin` is active with blocks of 512 frames.
inline void expectEmptyBlockTakesTheBypass(host::Plugin& plugin)
{
    using namespace Steinberg;
    auto block = plugin.makeBlock(512);
    block->inputChanges.add(100, 1.0);
    block->setNumSamples(0);
    plugin.messages().clear();
    ASSERT_EQ(plugin.process(*block), kResultOk);
    EXPECT_EQ(plugin.messages().count("Process Data"), 0);
    EXPECT_TRUE(block->outputChanges.ids().empty());

    block->inputChanges.clear();
    const int32 latency = static_cast<int32>(plugin.processor()->getLatencySamples());
    ASSERT_LE(latency + 64, 512);
    fillSine(*block, latency + 64, 0.9f, 440.0f, 44100);
    ASSERT_EQ(plugin.process(*block), kResultOk);
    EXPECT_EQ(block->output32(0, 0)[latency + 10], block->input32(0, 0)[10]);
}

// `length` frames of a 220 Hz stereo sine sound the same, to the bit, through
// `whole` in one block and through `pieces` in blocks of `pieceSize`.
inline void expectPiecesSoundLikeOneBlock(host::Plugin& whole, host::Plugin& pieces, Steinberg::int32 length,
                                          Steinberg::int32 pieceSize, float amplitude)
{
    using namespace Steinberg;
    auto longBlock = whole.makeBlock(length);
    fillSine(*longBlock, length, amplitude, 220.0f, 44100);
    ASSERT_EQ(whole.process(*longBlock), kResultOk);

    auto small = pieces.makeBlock(pieceSize);
    for (int32 start = 0; start < length; start += pieceSize) {
        const int32 n = std::min(pieceSize, length - start);
        for (int32 c = 0; c < 2; ++c)
            std::memcpy(small->input32(0, c), longBlock->input32(0, c) + start, n * sizeof(float));
        small->setNumSamples(n);
        ASSERT_EQ(pieces.process(*small), kResultOk);
        for (int32 c = 0; c < 2; ++c)
            for (int32 i = 0; i < n; ++i)
                ASSERT_EQ(small->output32(0, c)[i], longBlock->output32(0, c)[start + i]) << start + i;
    }
}

// The processor gives back the state it took; the controller takes the same
// stream into the bypass (100) and `ids`, in stream order.
inline void expectStateRoundTrip(host::Plugin& plugin, std::span<const Steinberg::Vst::ParamID> ids,
                                 const std::vector<uint8_t>& saved)
{
    using namespace Steinberg;
    ASSERT_EQ(plugin.setState(saved), kResultOk);
    EXPECT_EQ(plugin.getState(), saved);

    ASSERT_EQ(plugin.setComponentState(saved), kResultOk);
    EXPECT_EQ(plugin.paramNormalized(100), 1.0);
    const auto values = stateFloats(saved);
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(plugin.paramNormalized(ids[i]), static_cast<double>(values[i])) << ids[i];
}

// Each stream is refused whole: the processor's state stays as it was.
inline void expectStatesRefused(host::Plugin& plugin, std::span<const std::vector<uint8_t>> refused)
{
    const auto before = plugin.getState();
    for (const auto& bytes : refused) {
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(plugin.setState(bytes), Steinberg::kResultFalse);
        EXPECT_EQ(plugin.getState(), before);
    }
}

// What the processor told the controller: the "setActive" states and the
// engine images, in order.
struct ProcessorMessages {
    std::vector<double> activeStates;
    std::vector<std::vector<uint8_t>> images;
};

inline void recordProcessorMessages(host::Plugin& plugin, ProcessorMessages& record)
{
    using namespace Steinberg;
    using namespace Steinberg::Vst;
    plugin.messages().observer = [&record](IMessage& message) {
        IAttributeList* attributes = message.getAttributes();
        if (std::strcmp(message.getMessageID(), "setActive") == 0) {
            double state = -1;
            attributes->getFloat("State", state);
            record.activeStates.push_back(state);
        } else if (std::strcmp(message.getMessageID(), "Process Data") == 0) {
            const void* data = nullptr;
            uint32 size = 0;
            attributes->getBinary("Core", data, size);
            const auto* bytes = static_cast<const uint8_t*>(data);
            record.images.emplace_back(bytes, bytes + (data ? size : 0));
        }
        return true;
    };
}

// A host that ignores the refused 64-bit setup still gets the engine image
// and `meters` meter points for a 64-bit block, but its audio stays untouched.
inline void expectSixtyFourBitBlocksSendTheImageButRunNoAudio(const std::shared_ptr<host::Module>& module,
                                                              size_t meters)
{
    using namespace Steinberg;
    using namespace Steinberg::Vst;
    host::Plugin plugin(module);
    EXPECT_NE(plugin.setup(44100, 256, kSample64), kResultOk);
    plugin.setup(44100, 256);
    plugin.activate();
    auto block = plugin.makeBlock(256, kSample64);
    for (int32 i = 0; i < 256; ++i) {
        block->input64(0, 0)[i] = 0.5;
        block->output64(0, 0)[i] = 0.25;
    }
    block->setNumSamples(256);
    plugin.messages().clear();
    ASSERT_EQ(plugin.process(*block), kResultOk);
    EXPECT_EQ(plugin.messages().count("Process Data"), 1);
    EXPECT_EQ(block->output64(0, 0)[100], 0.25);
    EXPECT_EQ(block->outputChanges.ids().size(), meters);
}

} // namespace zelk::test
