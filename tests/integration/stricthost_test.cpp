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
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using zelk::host::HostManners;
using zelk::host::Plugin;
using zelk::host::ProcessBlock;

namespace {

// Maximum block size handed to setup and the sample count of most blocks here; only
// strikeEveryDrum uses shorter 1024-sample blocks.
constexpr int32 kBlock = 4096;

// Describes one bundle. The instrument flag decides two things: whether the state starts with a
// 32-bit bypass word or with floats, and whether fillLoud sends a note or noise.
struct Bundle {
    const char* name;
    // Must list the meter ids in the order they take at the tail of parameters(), since
    // MetersAreReadOnlyParametersAfterAllOthers compares them position by position.
    std::vector<ParamID> meters;
    // stateValues pairs these with the stream's floats index by index, so a reordering here
    // mislabels every later value.
    std::vector<ParamID> stateIds; // the floats of the state stream, in order
    bool instrument;
    // Only EveryStateThePlugInWritesLoadsIntoBothHalves reads these, adding them to the ids it
    // sends wild values to.
    std::vector<ParamID> switches; // saved or not, besides the state's floats
};

// The order matters: StrictClip uses index 0 (Zelk4BandClip) and StrictDrums uses index 3
// (ZelkDrums).
const Bundle kBundles[] = {
    {"Zelk4BandClip", {302, 303, 304, 305}, {101, 102, 103, 104, 105, 106, 200, 400}, false, {100, 401}},
    {"ZelkCompress", {304, 305, 306}, {101, 102, 103, 104, 105, 106, 107, 108, 400}, false, {100}},
    {"ZelkBass", {401, 402}, {101, 102, 103, 104, 105, 106}, false, {100}},
    {"ZelkDrums", {201}, {101, 102, 103, 104, 105, 106, 107, 108}, true, {}},
};

// Lets googletest print a failing parameter by its bundle name.
void PrintTo(const Bundle& bundle, std::ostream* out)
{
    *out << bundle.name;
}

// Gives each instantiated test its bundle name as suffix; the names contain only letters and
// digits, as googletest requires.
std::string nameOf(const testing::TestParamInfo<Bundle>& info)
{
    return info.param.name;
}

// The caller owns the result, already set up at 44100 Hz for blocks of up to kBlock samples and
// active, so it can process at once.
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
    // The sample count is set on both paths. On the instrument path the block's events are
    // replaced by a single note-on (key 38, velocity 0.8, offset 0) and the input buffers are left
    // as they were.
    block.setNumSamples(kBlock);
    if (bundle.instrument) {
        block.events.clear();
        block.events.addNoteOn(0, 38, 0.8f);
        return;
    }
    for (int32 c = 0; c < block.inputChannels(0); ++c)
        for (int32 i = 0; i < kBlock; ++i) {
            // A linear congruential step, wrapping modulo 2^32 through unsigned overflow. The seed
            // carries from channel to channel, so channels differ, while the same starting seed
            // always fills the same samples; tests that compare two instances depend on that.
            seed = seed * 1664525u + 1013904223u;
            // The word is read as signed and divided by 2^31, giving [-1, 1). For example,
            // 0x80000000 gives -1.0 and 0x7fffffff gives just under 1.
            block.input32(0, c)[i] = static_cast<float>(static_cast<int32_t>(seed)) / 2147483648.0f;
        }
}

// Parameterised over kBundles by the INSTANTIATE_TEST_SUITE_P below.
class StrictHost : public testing::TestWithParam<Bundle> {};

// The values the processor uses: the bypass int32 as id 100, then its floats.
std::vector<std::pair<ParamID, double>> stateValues(const Bundle& bundle, const std::vector<uint8_t>& state)
{
    // For effects the first 4 bytes of the state must be present, since the bypass is copied out
    // unconditionally.
    std::vector<std::pair<ParamID, double>> values;
    const std::vector<float> floats =
        bundle.instrument ? zelk::test::drumsStateFloats(state) : zelk::test::stateFloats(state);
    if (!bundle.instrument) {
        int32_t bypass = 0;
        std::memcpy(&bypass, state.data(), 4);
        // Any nonzero bypass word counts as on; for example, both 1 and -1 map to 1.0.
        values.emplace_back(100, bypass ? 1.0 : 0.0);
    }
    // Stops at the shorter of the two lists, so a short state yields fewer pairs rather than
    // reading past its end.
    for (size_t i = 0; i < bundle.stateIds.size() && i < floats.size(); ++i)
        values.emplace_back(bundle.stateIds[i], floats[i]);
    return values;
}

} // namespace

// Produces test names such as Bundles/StrictHost.MetersReachTheController/ZelkBass.
INSTANTIATE_TEST_SUITE_P(Bundles, StrictHost, testing::ValuesIn(kBundles), nameOf);

TEST_P(StrictHost, MetersReachTheController)
{
    const Bundle& bundle = GetParam();
    auto plugin = activePlugin(bundle, HostManners::strict());
    auto block = plugin->makeBlock(kBlock);
    // Three blocks of different noise; only the output changes of the last block are inspected
    // below.
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        fillLoud(bundle, *block, seed);
        ASSERT_EQ(plugin->process(*block), kResultOk);
    }
    for (ParamID id : bundle.meters) {
        SCOPED_TRACE(id);
        const auto sent = block->outputChanges.lastValue(id);
        ASSERT_TRUE(sent);
        EXPECT_GT(*sent, 0.0);
        // The strict host passes a sent value to the controller only after clamping it to 1.0; for
        // example, a sent 1.3 shows as 1.0. Anything lower must match exactly.
        EXPECT_EQ(plugin->paramNormalized(id), std::min(*sent, 1.0));
    }
}

TEST_P(StrictHost, MetersAreReadOnlyParametersAfterAllOthers)
{
    const Bundle& bundle = GetParam();
    // Never set up or activated: the parameter list is read from an instance that has processed
    // nothing.
    Plugin plugin(zelk::test::loadBundle(bundle.name), HostManners::strict());
    const auto params = plugin.parameters();
    ASSERT_GE(params.size(), bundle.meters.size());
    // The meters fill the last meters.size() positions. For ZelkCompress with N parameters, they
    // are 304, 305 and 306 at N-3, N-2 and N-1.
    const size_t first = params.size() - bundle.meters.size();
    for (size_t i = 0; i < params.size(); ++i) {
        SCOPED_TRACE(params[i].title);
        const bool meter = i >= first;
        if (meter) {
            EXPECT_EQ(params[i].id, bundle.meters[i - first]);
        }
        // The flags of a meter must equal kIsReadOnly exactly, with no other bit set, and the
        // flags of any other parameter must not.
        EXPECT_EQ(params[i].flags == ParameterInfo::kIsReadOnly, meter);
        EXPECT_EQ((params[i].flags & ParameterInfo::kCanAutomate) != 0, !meter);
    }
}

TEST_P(StrictHost, InputChangesOfMeterIdsChangeNothing)
{
    const Bundle& bundle = GetParam();
    // Two identical instances fed identical noise; only the second also receives 0.77 on every
    // meter id in each block.
    auto plain = activePlugin(bundle, HostManners::strict());
    auto written = activePlugin(bundle, HostManners::strict());
    auto plainBlock = plain->makeBlock(kBlock);
    auto writtenBlock = written->makeBlock(kBlock);
    for (uint32_t seed = 1; seed <= 2; ++seed) {
        fillLoud(bundle, *plainBlock, seed);
        fillLoud(bundle, *writtenBlock, seed);
        // The block is reused across seeds, so its changes are cleared each time to keep exactly
        // one set per block.
        writtenBlock->inputChanges.clear();
        for (ParamID id : bundle.meters)
            writtenBlock->inputChanges.add(id, 0.77);
        ASSERT_EQ(plain->process(*plainBlock), kResultOk);
        ASSERT_EQ(written->process(*writtenBlock), kResultOk);
        // Compared with memcmp, so even NaN samples must match bit for bit.
        for (int32 bus = 0; bus < plainBlock->numOutputs(); ++bus)
            for (int32 c = 0; c < plainBlock->outputChannels(bus); ++c)
                ASSERT_EQ(std::memcmp(plainBlock->output32(bus, c), writtenBlock->output32(bus, c),
                                      kBlock * sizeof(float)),
                          0)
                    << bus << "/" << c;
        for (ParamID id : bundle.meters)
            EXPECT_EQ(writtenBlock->outputChanges.lastValue(id), plainBlock->outputChanges.lastValue(id))
                << id;
    }
    // Whatever arrived on the meter ids must also leave the saved state untouched.
    EXPECT_EQ(written->getState(), plain->getState());
}

// What a host reads from a new instance, with or without handing the state
// over, is what the processor uses; resetting to the default gives the same.
TEST_P(StrictHost, NewInstanceShowsTheValuesItUses)
{
    const Bundle& bundle = GetParam();
    // A default-constructed HostManners is expected to report stateToController set, as the trace
    // label shows; strict() is the opposite case.
    for (const HostManners manners : {HostManners{}, HostManners::strict()}) {
        SCOPED_TRACE(manners.stateToController ? "state handed over" : "no state handed over");
        auto plugin = activePlugin(bundle, manners);
        auto block = plugin->makeBlock(kBlock);
        // One block of whatever the fresh block's buffers hold, with no fill, so the state
        // reflects only the start-up values.
        block->setNumSamples(kBlock);
        ASSERT_EQ(plugin->process(*block), kResultOk);

        for (const auto& [id, used] : stateValues(bundle, plugin->getState())) {
            const auto registered = plugin->parameter(id);
            // Ids missing from the controller are skipped; only registered ones can be shown.
            if (!registered)
                continue;
            SCOPED_TRACE(registered->title);
            // The tolerance covers float values from the stream compared with double normalized
            // values.
            EXPECT_NEAR(plugin->paramNormalized(id), used, 1e-7);
            EXPECT_NEAR(registered->defaultNormalized, used, 1e-7);
        }
    }
}

namespace {

// The four band limits. Their ids 102 to 105 sit at indices 1 to 4 of the state floats, after id
// 101.
constexpr ParamID kLimitIds[] = {102, 103, 104, 105};
// Where the limits start; LearningWhileBypassedKeepsTheLimits expects them to stay here while
// bypassed.
constexpr double kInitialLimit = 0.755;
// Byte offset of four consecutive float32 limits in the last image, so engineLimits reads 16 bytes
// from byte 28.
constexpr size_t kEngineLimitOffset = 28; // four float32 limits in the engine image

class StrictClip : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test builds a fresh clip instance, so no learning carries over between tests.
        plugin = activePlugin(kBundles[0], HostManners::strict());
        block = plugin->makeBlock(kBlock);
        // Must run before any processing, or engineLimits would find no image to read.
        zelk::test::recordProcessorMessages(*plugin, messages);
    }

    void processLoud(uint32_t seed, std::initializer_list<std::pair<ParamID, double>> changes = {})
    {
        // Changes apply only to this block; a parameter keeps its value afterwards without being
        // resent.
        block->inputChanges.clear();
        for (const auto& [id, value] : changes)
            block->inputChanges.add(id, value);
        fillLoud(kBundles[0], *block, seed);
        ASSERT_EQ(plugin->process(*block), kResultOk);
    }

    std::vector<float> savedLimits() const
    {
        const auto floats = zelk::test::stateFloats(plugin->getState());
        // Floats 1 to 4 follow stateIds, so they hold ids 102 to 105 in that order.
        return {floats[1], floats[2], floats[3], floats[4]};
    }

    std::vector<float> engineLimits() const
    {
        std::vector<float> limits(4);
        // Reads the most recent image, so at least one processed block and at least 44 bytes of
        // image are needed.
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
    // Id 401 is on for blocks 1 and 2 and off from block 3; the last block runs without it.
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
        // Saved and shown values must agree exactly, not just nearly.
        EXPECT_EQ(static_cast<double>(saved[band]), shown);
        // The engine gets the shown value mapped to [0.2, 1] in double and rounded to float; for
        // example, 0.5 becomes 0.6.
        EXPECT_EQ(applied[band], static_cast<float>(shown * 0.8 + 0.2));
    }

    // and a session reopened from the saved state has them too
    Plugin reopened(zelk::test::loadBundle(kBundles[0].name), HostManners::strict());
    // A new instance given only setState must write back byte for byte the same stream.
    ASSERT_EQ(reopened.setState(plugin->getState()), kResultOk);
    EXPECT_EQ(reopened.getState(), plugin->getState());
}

TEST_F(StrictClip, LearningWhileBypassedKeepsTheLimits)
{
    // Bypass and id 401 arrive in the same block, so learning starts while already bypassed.
    processLoud(1, {{100, 1.0}, {401, 1.0}});
    processLoud(2);
    // This checks only the second block's output changes, since block reuse leaves only the last
    // ones in view.
    for (ParamID id : kLimitIds)
        EXPECT_FALSE(block->outputChanges.find(id)) << id;
    for (int band = 0; band < 4; ++band) {
        // Near, because the float 0.755 read back as a double differs from the double constant.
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

namespace {

// Every registered parameter's value as the controller shows it.
std::vector<std::pair<ParamID, double>> shownValues(const Plugin& plugin)
{
    std::vector<std::pair<ParamID, double>> values;
    // Kept in parameters() order, so comparing two such lists also checks the order.
    for (const auto& p : plugin.parameters())
        values.emplace_back(p.id, plugin.paramNormalized(p.id));
    return values;
}

// Every output channel of one processed block.
std::vector<float> blockOutput(ProcessBlock& block)
{
    std::vector<float> samples;
    // Channels are concatenated bus by bus, each numSamples long, so two outputs compare equal
    // only when every channel matches.
    for (int32 bus = 0; bus < block.numOutputs(); ++bus)
        for (int32 c = 0; c < block.outputChannels(bus); ++c)
            samples.insert(samples.end(), block.output32(bus, c),
                           block.output32(bus, c) + block.numSamples());
    return samples;
}

// A state the processor wrote after the host moved every saved value away
// from where a new instance starts.
std::vector<uint8_t> movedState(const Bundle& bundle)
{
    auto plugin = activePlugin(bundle, HostManners::strict());
    auto block = plugin->makeBlock(kBlock);
    // Gives id i the value 0.3 + 0.05·i, so ZelkCompress's nine ids get 0.3 to 0.7, away from the
    // starting values.
    for (size_t i = 0; i < bundle.stateIds.size(); ++i)
        block->inputChanges.add(bundle.stateIds[i], 0.3 + 0.05 * static_cast<double>(i));
    // A zero-sample block carries only the parameter changes.
    block->setNumSamples(0);
    // EXPECT rather than ASSERT, because googletest's fatal assertions need a void function.
    EXPECT_EQ(plugin->process(*block), kResultOk);
    return plugin->getState();
}

// Streams no plug-in writes, each made from `whole`, a state of the bundle's layout.
std::vector<std::pair<std::string, std::vector<uint8_t>>> corruptStates(const Bundle& bundle,
                                                                        const std::vector<uint8_t>& whole)
{
    // Effects keep the bypass word in the first 4 bytes, so their floats start at byte 4.
    const size_t firstFloat = bundle.instrument ? 0 : 4;
    const size_t floats = bundle.stateIds.size();
    const auto withFloat = [&](size_t index, float value) {
        auto bytes = whole;
        std::memcpy(bytes.data() + firstFloat + 4 * index, &value, 4);
        return bytes;
    };
    const auto appended = [&](std::vector<uint8_t> tail) {
        auto bytes = whole;
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    // Fixed seed, so the random streams are the same on every run; each draw is cut to its low
    // byte.
    std::mt19937 random(2024);
    const auto randomBytes = [&](size_t n) {
        std::vector<uint8_t> bytes(n);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random());
        return bytes;
    };
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<std::pair<std::string, std::vector<uint8_t>>> states = {
        {"empty", {}},
        {"one byte short", {whole.begin(), whole.end() - 1}},
        {"one value short", {whole.begin(), whole.end() - 4}},
        {"one byte long", appended({0})},
        {"one value long", appended({0, 0, 0, 0x3f})},
        {"4 KiB", appended(std::vector<uint8_t>(4096 - whole.size(), 0))},
        {"random bytes", randomBytes(whole.size())},
        {"4 KiB of random bytes", randomBytes(4096)},
        {"NaN first", withFloat(0, std::numeric_limits<float>::quiet_NaN())},
        {"NaN last", withFloat(floats - 1, -std::numeric_limits<float>::quiet_NaN())},
        {"infinite", withFloat(1, inf)},
        {"minus infinite", withFloat(floats - 1, -inf)},
        {"huge", withFloat(2, 1e30f)},
        {"largest float", withFloat(0, std::numeric_limits<float>::max())},
        {"below 0", withFloat(0, -0.25f)},
        {"just above 1", withFloat(floats - 1, std::nextafter(1.0f, 2.0f))},
    };
    // Overwrites the bypass word with values other than 0 and 1. The instrument has no such word,
    // so it gets none of these cases.
    for (const int32_t flag : {2, -1, 0x3f800000, std::numeric_limits<int32_t>::min()}) {
        if (bundle.instrument)
            break;
        auto bytes = whole;
        std::memcpy(bytes.data(), &flag, 4);
        states.emplace_back("bypass " + std::to_string(flag), bytes);
    }
    return states;
}

} // namespace

TEST_P(StrictHost, CorruptStatesAreRefusedByBothHalvesAndChangeNothing)
{
    const Bundle& bundle = GetParam();
    // A valid state whose values differ from a new instance's, so a rejected load that still reset
    // anything would show.
    const auto whole = movedState(bundle);
    auto plugin = activePlugin(bundle, HostManners::strict());
    auto untouched = activePlugin(bundle, HostManners::strict());
    for (Plugin* p : {plugin.get(), untouched.get()}) {
        // Both halves of both instances load the same valid state, so the two start out equal.
        ASSERT_EQ(p->setState(whole), kResultOk);
        ASSERT_EQ(p->setComponentState(whole), kResultOk);
    }
    const auto shown = shownValues(*plugin);

    for (const auto& [name, bytes] : corruptStates(bundle, whole)) {
        SCOPED_TRACE(name);
        // Refusal must be reported as exactly kResultFalse by each half.
        EXPECT_EQ(plugin->setState(bytes), kResultFalse);
        EXPECT_EQ(plugin->setComponentState(bytes), kResultFalse);
        // The stream written afterwards must still be the valid one byte for byte.
        EXPECT_EQ(plugin->getState(), whole);
        EXPECT_EQ(shownValues(*plugin), shown);
    }

    // and it plays as an instance that never saw them
    auto block = plugin->makeBlock(kBlock);
    auto untouchedBlock = untouched->makeBlock(kBlock);
    for (uint32_t seed = 1; seed <= 2; ++seed) {
        fillLoud(bundle, *block, seed);
        fillLoud(bundle, *untouchedBlock, seed);
        ASSERT_EQ(plugin->process(*block), kResultOk);
        ASSERT_EQ(untouched->process(*untouchedBlock), kResultOk);
        EXPECT_EQ(blockOutput(*block), blockOutput(*untouchedBlock));
    }
    EXPECT_EQ(shownValues(*plugin), shownValues(*untouched));
}

// Whatever the host sends (wild values, keys, learning), the state the
// processor writes loads again into both halves.
TEST_P(StrictHost, EveryStateThePlugInWritesLoadsIntoBothHalves)
{
    const Bundle& bundle = GetParam();
    // Values include ones outside [0, 1], infinities and NaN, to check that whatever the processor
    // stores still reloads.
    const double wild[] = {-1.0,
                           0.0,
                           1e-30,
                           0.3,
                           std::nextafter(1.0, 0.0),
                           1.0,
                           2.0,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
    std::vector<ParamID> ids = bundle.stateIds;
    ids.insert(ids.end(), bundle.switches.begin(), bundle.switches.end());
    auto plugin = activePlugin(bundle, HostManners::strict());
    // Never activated; only state loading and the shown values are exercised on it.
    Plugin loaded(zelk::test::loadBundle(bundle.name), HostManners::strict());
    auto block = plugin->makeBlock(kBlock);
    // Fixed seed, so every run sends the same rounds.
    std::mt19937 random(7);
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        block->inputChanges.clear();
        for (ParamID id : ids)
            if (random() % 2)
                block->inputChanges.add(id, wild[random() % std::size(wild)]);
        fillLoud(bundle, *block, static_cast<uint32_t>(round + 1));
        // Besides fillLoud's key 38, the instrument gets one key in 26–30 and one in 60–95, each
        // at a random offset within the block.
        if (bundle.instrument)
            for (int16 key : {static_cast<int16>(26 + random() % 5), static_cast<int16>(60 + random() % 36)})
                block->events.addNoteOn(static_cast<int32>(random() % kBlock), key, 0.5f);
        ASSERT_EQ(plugin->process(*block), kResultOk);

        const auto state = plugin->getState();
        // Round trip: the stream the processor wrote must load and be written back unchanged.
        ASSERT_EQ(loaded.setState(state), kResultOk);
        EXPECT_EQ(loaded.getState(), state);
        ASSERT_EQ(loaded.setComponentState(state), kResultOk);
        for (const auto& [id, value] : stateValues(bundle, state)) {
            if (loaded.isRegistered(id)) {
                // Exact equality: the controller must show the processor's float as is.
                EXPECT_EQ(loaded.paramNormalized(id), value) << id;
            }
        }
    }
}

namespace {

// Twenty-four notes, struck in this order by strikeEveryDrum.
constexpr int16 kDrumNotes[] = {35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46,
                                47, 48, 49, 51, 52, 53, 55, 56, 57, 58, 59, 31};

class StrictDrums : public testing::Test {
protected:
    static std::unique_ptr<Plugin> drums() { return activePlugin(kBundles[3], HostManners::strict()); }

    // Every drum struck three times in a row (so each goes through its round
    // robin), one short block after another; every output of every block.
    static std::vector<float> strikeEveryDrum(Plugin& plugin)
    {
        // Shorter than the kBlock set up, so 72 blocks give each hit time to sound.
        constexpr int32 kShort = 1024;
        auto block = plugin.makeBlock(kShort);
        std::vector<float> played;
        for (int hit = 0; hit < 3; ++hit)
            for (int16 note : kDrumNotes) {
                block->events.clear();
                // Hits 0, 1 and 2 sit at offsets 0, 17 and 34 with velocities 0.4, 0.6 and 0.8.
                block->events.addNoteOn(17 * hit, note, 0.4f + 0.2f * static_cast<float>(hit));
                block->setNumSamples(kShort);
                EXPECT_EQ(plugin.process(*block), kResultOk);
                const auto out = blockOutput(*block);
                played.insert(played.end(), out.begin(), out.end());
            }
        return played;
    }
};

} // namespace

// What hosts do before an offline render, and on a reset.
TEST_F(StrictDrums, RendersWithAResetBetweenAreIdentical)
{
    auto plugin = drums();
    const auto first = strikeEveryDrum(*plugin);
    // After deactivate and activate the same strikes must render identically, and a fresh instance
    // must match too.
    plugin->deactivate();
    plugin->activate();
    // EXPECT_TRUE of == keeps a failure from printing the long sample vectors.
    EXPECT_TRUE(strikeEveryDrum(*plugin) == first);
    auto fresh = drums();
    EXPECT_TRUE(strikeEveryDrum(*fresh) == first);
}

// Kit and variations changed together in one block, by parameter and by key,
// in either order: the host is told the values that play.
TEST_F(StrictDrums, TheHostIsToldWhatPlays)
{
    struct Case {
        const char* name;
        std::vector<std::pair<ParamID, double>> changes; // queue order
        std::vector<int16> keys;                         // note-ons, list order
    };
    const Case cases[] = {
        {"Rock, then Kick West", {{101, 0.25}, {102, 1.0}}, {}},
        {"Kick West, then Rock", {{102, 1.0}, {101, 0.25}}, {}},
        {"hi-hats, snare, then Jazz", {{107, 0.0}, {103, 6.0 / 7}, {101, 0.75}}, {}},
        {"Rock, then the first kick by key", {{101, 0.25}}, {60}},
        {"Kick West, then Rock by key", {{102, 1.0}}, {27}},
        {"Rock by key, then a kick by key", {}, {27, 63}},
        {"a kick by key, then Rock by key", {}, {63, 27}},
        {"Room and toms, then keys", {{101, 1.0}, {104, 0.0}}, {68, 28, 91}},
    };
    std::vector<std::vector<uint8_t>> states;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto plugin = drums();
        auto block = plugin->makeBlock(kBlock);
        for (const auto& [id, value] : c.changes)
            block->inputChanges.add(id, value);
        for (int16 key : c.keys)
            block->events.addNoteOn(0, key, 1.0f);
        block->setNumSamples(kBlock);
        ASSERT_EQ(plugin->process(*block), kResultOk);

        // what the host shows: a new instance's values, what it sent, then what it was told
        std::map<ParamID, double> shown;
        for (ParamID id = 101; id <= 107; ++id)
            shown[id] = 0.0;
        for (const auto& [id, value] : c.changes)
            shown[id] = value;
        for (ParamID id = 101; id <= 107; ++id) {
            if (const auto told = block->outputChanges.lastValue(id)) {
                // Each told id must carry exactly one point, so the host sees a single final
                // value.
                ASSERT_EQ(block->outputChanges.find(id)->points().size(), 1u) << id;
                shown[id] = *told;
                EXPECT_EQ(plugin->paramNormalized(id), *told) << id;
            }
        }
        states.push_back(plugin->getState());
        const auto state = zelk::test::drumsStateFloats(states.back());
        // State floats 0 to 6 hold ids 101 to 107 in that order, so each must equal the shown
        // value rounded to float.
        for (ParamID id = 101; id <= 107; ++id)
            EXPECT_EQ(state[id - 101], static_cast<float>(shown[id])) << id;

        // and it sounds as an instance that was given the shown values
        auto shownInstance = drums();
        auto setBlock = shownInstance->makeBlock(kBlock);
        setBlock->setNumSamples(0);
        // The kit goes in a block of its own first, so the variations in the next block apply over
        // it.
        setBlock->inputChanges.add(101, shown[101]);
        ASSERT_EQ(shownInstance->process(*setBlock), kResultOk);
        setBlock->inputChanges.clear();
        for (ParamID id = 102; id <= 107; ++id)
            setBlock->inputChanges.add(id, shown[id]);
        ASSERT_EQ(shownInstance->process(*setBlock), kResultOk);
        // Both instances play the same strikes after this, so only parameter differences could
        // make them differ.
        EXPECT_TRUE(strikeEveryDrum(*plugin) == strikeEveryDrum(*shownInstance));
    }
    // a variation sent with a kit plays over the kit, whichever queue comes first
    EXPECT_EQ(states[0], states[1]);
    // Float 1 is id 102; Kick West's 1.0 must survive Rock being sent in the same block.
    EXPECT_EQ(zelk::test::drumsStateFloats(states[0])[1], 1.0f);
}
