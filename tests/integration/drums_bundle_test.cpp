// ZelkDrums driven through the host as a real host would: classes, buses,
// parameters and texts, units and pad names, notes, keys, state.
#include "bundlechecks.h"
#include "bundlefixture.h"
#include "drums_support.h"

#include "pluginterfaces/vst/ivstunits.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>

using namespace Steinberg;
using namespace Steinberg::Vst;
using zelk::host::Plugin;
using zelk::host::ProcessBlock;
using zelk::test::busPeak;
using zelk::test::busSamples;
using zelk::test::drumsState;
using zelk::test::drumsStateFloats;

namespace {

// Every processor here is set up for 512-sample blocks, and most blocks run at this full length.
constexpr int32 kBlock = 512;
// A hostile value for normalized parameters and their texts.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class DrumsBundle : public zelk::test::BundleTest {
protected:
    DrumsBundle() : BundleTest(zelk::test::kDrumsBundle) {}

    // Every fresh processor runs at 48000 Hz with a 512-sample maximum.
    std::unique_ptr<Plugin> activePlugin() { return BundleTest::activePlugin(48000, kBlock); }

    // One block: the queued events and changes, then cleared for the next one.
    static void run(Plugin& plugin, ProcessBlock& block, int32 n = kBlock)
    {
        block.setNumSamples(n);
        ASSERT_EQ(plugin.process(block), kResultOk);
        // The queues are cleared after process, so the next call to run starts empty. Output
        // changes are left for the caller to read.
        block.events.clear();
        block.inputChanges.clear();
    }

    // The snare's first block after a hit, on a fresh processor prepared by setUp.
    template <typename Prepare> std::vector<float> firstSnareBlock(Prepare&& prepare, int16 pitch = 38)
    {
        // A new processor for each call keeps the preparations from affecting one another, so
        // their blocks can be compared sample by sample.
        auto plugin = activePlugin();
        auto block = plugin->makeBlock(kBlock);
        // prepare may run whole blocks of its own, or only queue changes and keys into the block
        // that also carries the hit.
        prepare(*plugin, *block);
        block->events.addNoteOn(0, pitch, 1.0f);
        run(*plugin, *block);
        return busSamples(*block, 0, kBlock);
    }
};

} // namespace

TEST_F(DrumsBundle, FactoryAndClassRecords)
{
    zelk::test::expectEffectClasses(*module, "E1 56 CD 7A 82 1F 4A 40 92 44 25 E8 2C C1 13 BE", "ZelkDrums",
                                    "Instrument|Synth", "92 72 8F 3F 77 A9 49 0F B5 26 46 B4 97 F1 FF 7B");
}

TEST_F(DrumsBundle, OneEventInputAndEightStereoOutputs)
{
    Plugin plugin(module);
    // An instrument: there is no audio input and no event output.
    EXPECT_TRUE(plugin.buses(kAudio, kInput).empty());
    EXPECT_TRUE(plugin.buses(kEvent, kOutput).empty());
    const auto events = plugin.buses(kEvent, kInput);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "ZelkDrums");
    EXPECT_EQ(events[0].channelCount, 1);

    // Index 0 is the main mix and 1 to 7 are the groups. The other tests pick buses by these
    // indices: 1 kick, 2 snare, 3 toms, 4 crash, 5 ride, 6 hi-hat, 7 else.
    const char* names[] = {"Main", "Kick", "Snare", "Toms", "Crash", "Ride", "HiHat", "Else"};
    const auto outputs = plugin.buses(kAudio, kOutput);
    ASSERT_EQ(outputs.size(), 8u);
    for (size_t i = 0; i < outputs.size(); ++i) {
        EXPECT_EQ(outputs[i].name, names[i]);
        EXPECT_EQ(outputs[i].channelCount, 2);
        EXPECT_EQ(outputs[i].busType, kMain);
        EXPECT_EQ(outputs[i].flags, BusInfo::kDefaultActive);
    }
}

TEST_F(DrumsBundle, BusArrangementsOnlyEightStereoOutputs)
{
    Plugin plugin(module);
    const std::vector<SpeakerArrangement> stereo(8, SpeakerArr::kStereo);
    EXPECT_EQ(plugin.setBusArrangements({}, stereo), kResultOk);
    // Any audio input, fewer than eight outputs, or one mono output is refused.
    EXPECT_EQ(plugin.setBusArrangements({SpeakerArr::kStereo}, stereo), kResultFalse);
    EXPECT_EQ(plugin.setBusArrangements({}, std::vector<SpeakerArrangement>(7, SpeakerArr::kStereo)),
              kResultFalse);
    auto withMono = stereo;
    withMono[3] = SpeakerArr::kMono;
    EXPECT_EQ(plugin.setBusArrangements({}, withMono), kResultFalse);
    // After the refused calls, the accepted eight-stereo arrangement still stands.
    EXPECT_EQ(plugin.arrangements(kOutput), stereo);
}

TEST_F(DrumsBundle, ParametersAndTheirNames)
{
    Plugin plugin(module);
    const auto params = plugin.parameters();
    const std::pair<ParamID, const char*> expected[] = {{101, "Set"},  {102, "Base"},  {103, "Snare"},
                                                        {104, "Toms"}, {105, "Crash"}, {106, "Ride"},
                                                        {107, "HiHat"}};
    // The seven listed parameters come first, then the program change at index 7 and the read-only
    // meter 201 at index 8.
    ASSERT_EQ(params.size(), 9u); // and the program list's program change, and the meter
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].second);
        EXPECT_EQ(params[i].id, expected[i].first);
        EXPECT_EQ(params[i].title, expected[i].second);
        EXPECT_EQ(params[i].shortTitle, i == 0 ? "Set" : "");
        EXPECT_EQ(params[i].units, "");
        EXPECT_EQ(params[i].stepCount, 0);
        EXPECT_EQ(params[i].defaultNormalized, 0.0);
        EXPECT_EQ(params[i].flags, 1);
        EXPECT_EQ(params[i].unitId, 0);
    }
    EXPECT_TRUE(params[7].flags & ParameterInfo::kIsProgramChange);
    // 108 has no controller parameter, although the processor keeps it in its state.
    EXPECT_FALSE(plugin.parameter(108));
    EXPECT_EQ(params[8].id, 201u);
    EXPECT_EQ(params[8].title, "Velocity");
    EXPECT_EQ(params[8].units, "%");
    EXPECT_EQ(params[8].flags, ParameterInfo::kIsReadOnly);

    struct Case {
        ParamID id;
        double value;
        const char* text;
    };
    // Set has five entries at steps of 0.25, rounded to the nearest: 0.1 times 4 is 0.4, giving
    // Standard, while 0.125 times 4 is 0.5, giving Rock. NaN and values below range name the first
    // entry, and 1e300 names the last.
    const Case cases[] = {
        {101, 0.0, "Standard"},
        {101, 0.25, "Rock"},
        {101, 0.5, "Brush"},
        {101, 0.75, "Jazz"},
        {101, 1.0, "Room"},
        {101, 0.1, "Standard"},
        {101, 0.125, "Rock"},
        {102, 0.0, "Kick Drum 1"},
        {102, 0.375, "Kick Hip"},
        {102, 0.98, "Kick Video"},
        {102, 1.0, "Kick West"},
        {103, 6.0 / 7, "Snare Macho"},
        {103, 1.0, "Snare BrushTap"},
        {104, 1.0 / 3, "Tom Clean"},
        {104, 1.0, "Tom Room"},
        {105, 1.0 / 3, "Crash Paiste 1,2"},
        {105, 0.0, "Crash Std."},
        {106, 1.0, "Ride Monday"},
        {106, 0.6, "Ride Zildjian"},
        {107, 0.75, "HiHat QV"},
        {107, 0.0, "HiHat Std."},
        {201, 0.8, "80%"},
        // values a host should never send still name an entry
        {101, kNaN, "Standard"},
        {102, 1e300, "Kick West"},
        {107, -4.0, "HiHat Std."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " at " << c.value);
        EXPECT_EQ(plugin.paramString(c.id, c.value), c.text);
    }
}

TEST_F(DrumsBundle, UnitProgramListAndPadNames)
{
    Plugin plugin(module);
    // The unit and program interface is queried on the controller.
    FUnknownPtr<IUnitInfo> units(plugin.controller());
    ASSERT_TRUE(units);
    ASSERT_EQ(units->getUnitCount(), 1);
    UnitInfo unit{};
    ASSERT_EQ(units->getUnitInfo(0, unit), kResultOk);
    EXPECT_EQ(zelk::host::toUtf8(unit.name), "Root");
    EXPECT_EQ(unit.id, 0);
    EXPECT_EQ(unit.parentUnitId, -1);
    EXPECT_EQ(unit.programListId, 0);

    ASSERT_EQ(units->getProgramListCount(), 1);
    ProgramListInfo list{};
    ASSERT_EQ(units->getProgramListInfo(0, list), kResultOk);
    EXPECT_EQ(zelk::host::toUtf8(list.name), "ProgramList");
    EXPECT_EQ(list.programCount, 1);
    String128 name{};
    ASSERT_EQ(units->getProgramName(0, 0, name), kResultOk);
    EXPECT_EQ(zelk::host::toUtf8(name), "Init 1");

    EXPECT_EQ(units->hasProgramPitchNames(0, 0), kResultTrue);
    const std::pair<int16, const char*> pads[] = {{38, "Snare"}, {42, "Closed Hi-Hat"}, {45, "Low Tom"}};
    for (const auto& [pitch, padName] : pads) {
        ASSERT_EQ(units->getProgramPitchName(0, 0, pitch, name), kResultOk) << pitch;
        EXPECT_EQ(zelk::host::toUtf8(name), padName);
    }
    // These pitches have no pad name; 36 is one of them, although it plays the kick elsewhere.
    for (int16 pitch : {0, 36, 37, 127})
        EXPECT_NE(units->getProgramPitchName(0, 0, pitch, name), kResultOk) << pitch;

    struct Bus {
        MediaType type;
        BusDirection dir;
        int32 index, channel;
        tresult result;
    };
    // Only channel 0 of bus 0 maps to unit 0. Every other lookup fails and leaves the id at its
    // preset 77.
    for (const Bus& b :
         {Bus{kEvent, kInput, 0, 0, kResultOk}, Bus{kAudio, kOutput, 0, 0, kResultOk},
          Bus{kAudio, kOutput, 1, 0, kResultFalse}, Bus{kAudio, kOutput, 0, 1, kResultFalse}}) {
        UnitID id = 77;
        EXPECT_EQ(units->getUnitByBus(b.type, b.dir, b.index, b.channel, id), b.result);
        EXPECT_EQ(id, b.result == kResultOk ? 0 : 77);
    }
}

TEST_F(DrumsBundle, EachDrumSoundsOnItsGroupBusAndTheMain)
{
    struct Case {
        int16 pitch;
        int bus;
    };
    // kick, snare, toms, crash, ride, closed hi-hat, sticks
    for (const Case c :
         {Case{36, 1}, Case{38, 2}, Case{41, 3}, Case{49, 4}, Case{51, 5}, Case{42, 6}, Case{31, 7}}) {
        SCOPED_TRACE(c.pitch);
        auto plugin = activePlugin();
        auto block = plugin->makeBlock(kBlock);
        // The hit comes at offset 100, so the main must stay silent before it and sound after it.
        block->events.addNoteOn(100, c.pitch, 1.0f);
        run(*plugin, *block);
        EXPECT_EQ(busPeak(*block, 0, 0, 100), 0.0f);
        EXPECT_GT(busPeak(*block, 0, 100, kBlock), 1e-3f);
        for (int bus = 1; bus < zelk::test::kDrumsBuses; ++bus)
            if (bus == c.bus)
                EXPECT_EQ(busSamples(*block, bus, kBlock), busSamples(*block, 0, kBlock));
            else
                EXPECT_EQ(busPeak(*block, bus, 0, kBlock), 0.0f) << bus;
    }
}

TEST_F(DrumsBundle, VelocityIsReportedOncePerBlockForEveryNoteEvent)
{
    auto plugin = activePlugin();
    auto block = plugin->makeBlock(kBlock);
    // With no note events, no velocity change is reported.
    run(*plugin, *block);
    EXPECT_FALSE(block->outputChanges.lastValue(201));

    struct Case {
        bool on;
        int16 pitch;
        float velocity;
        double reported;
    };
    // notes outside every range and note-offs count as well; odd velocities are bounded
    const Case cases[] = {{true, 38, 0.5f, 0.5},
                          {true, 96, 0.25f, 0.25},
                          {true, 25, 0.75f, 0.75},
                          {false, 38, 0.3f, 0.3f},
                          {true, 200, 2.0f, 1.0},
                          {true, -3, -1.0f, 0.0},
                          {true, 36, std::numeric_limits<float>::quiet_NaN(), 0.0},
                          {true, 36, std::numeric_limits<float>::infinity(), 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pitch << " at " << c.velocity);
        if (c.on)
            block->events.addNoteOn(10, c.pitch, c.velocity);
        else
            block->events.addNoteOff(10, c.pitch, c.velocity);
        run(*plugin, *block);
        ASSERT_TRUE(block->outputChanges.find(201));
        // One point per block at offset 0, although the event sits at offset 10.
        EXPECT_EQ(block->outputChanges.find(201)->points(),
                  (std::vector<std::pair<int32, double>>{{0, c.reported}}));
    }
}

TEST_F(DrumsBundle, NoteOffLetsTheDrumRingAndKeysOutsideTheMapPlayNothing)
{
    auto plugin = activePlugin();
    auto block = plugin->makeBlock(kBlock);
    block->events.addNoteOn(0, 38, 1.0f);
    run(*plugin, *block);
    block->events.addNoteOff(0, 38, 0.0f);
    // The note-off comes a block after the hit, yet the snare bus still carries sound in that
    // block.
    run(*plugin, *block);
    EXPECT_GT(busPeak(*block, 2, 0, kBlock), 1e-3f);

    auto quiet = activePlugin();
    auto other = quiet->makeBlock(kBlock);
    // Pitches 0, 25, 96 and 127 stay silent across two blocks. 26 to 94 include the kit and
    // variation keys used below.
    for (int16 pitch : {0, 25, 96, 127})
        other->events.addNoteOn(0, pitch, 1.0f);
    run(*quiet, *other);
    run(*quiet, *other);
    for (int bus = 0; bus < zelk::test::kDrumsBuses; ++bus)
        EXPECT_EQ(busPeak(*other, bus, 0, kBlock), 0.0f);
}

TEST_F(DrumsBundle, KitChangeReportsTheKitsVariations)
{
    auto plugin = activePlugin();
    auto block = plugin->makeBlock(kBlock);
    // 0.25 is Rock. The block reports each variation the kit sets, and the checked values are
    // Rock's.
    block->inputChanges.add(101, 0.25);
    run(*plugin, *block);
    const std::pair<ParamID, double> rock[] = {
        {102, 0.125}, {103, double(1.0f) / 7}, {104, 2.0 / 3}, {105, 1.0 / 3}, {106, 0.2}, {107, 0.5}};
    EXPECT_EQ(block->outputChanges.ids(), (std::vector<ParamID>{102, 103, 104, 105, 106, 107}));
    for (const auto& [id, value] : rock)
        EXPECT_EQ(block->outputChanges.lastValue(id), value) << id;

    // the same value again changes nothing
    block->inputChanges.add(101, 0.25);
    run(*plugin, *block);
    EXPECT_TRUE(block->outputChanges.ids().empty());
    // The state holds 101 to 107 in order, followed by 108, which is still 0 here.
    EXPECT_EQ(drumsStateFloats(plugin->getState()),
              (std::vector<float>{0.25f, 0.125f, 1.0f / 7, 2.0f / 3, 1.0f / 3, 0.2f, 0.5f, 0.0f}));
}

TEST_F(DrumsBundle, KitAndVariationKeys)
{
    struct Case {
        int16 pitch;
        std::vector<std::pair<ParamID, double>> reports;
    };
    // Key 28 selects kit 0.5 with its variations, and 26 selects the first kit with every
    // variation at 0. The other keys each set one variation.
    const Case cases[] = {
        {28, {{101, 0.5}, {102, 1.0}, {103, 1.0}, {104, 2.0 / 3}, {105, 2.0 / 3}, {106, 0.4}, {107, 0.25}}},
        {26, {{101, 0.0}, {102, 0.0}, {103, 0.0}, {104, 0.0}, {105, 0.0}, {106, 0.0}, {107, 0.0}}},
        {63, {{102, 0.375}}},
        {68, {{102, 1.0}}},
        {70, {{103, double(1.0f / 7.0f)}}},
        {80, {{104, 1.0}}},
        {82, {{105, double(1.0f / 3.0f)}}},
        {87, {{106, double(2.0f / 5.0f)}}},
        {94, {{107, 0.75}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        auto plugin = activePlugin();
        auto block = plugin->makeBlock(kBlock);
        block->events.addNoteOn(0, c.pitch, 0.5f);
        run(*plugin, *block);
        std::vector<ParamID> ids{};
        for (const auto& r : c.reports) {
            ids.push_back(r.first);
            EXPECT_EQ(block->outputChanges.find(r.first)->points(),
                      (std::vector<std::pair<int32, double>>{{0, r.second}}))
                << r.first;
        }
        // The velocity report always comes after the parameter reports.
        ids.push_back(201);
        EXPECT_EQ(block->outputChanges.ids(), ids);
        // A key only switches kits or variations; it makes no sound on any bus.
        for (int bus = 0; bus < zelk::test::kDrumsBuses; ++bus)
            EXPECT_EQ(busPeak(*block, bus, 0, kBlock), 0.0f);
        const auto state = drumsStateFloats(plugin->getState());
        // The state keeps each reported value as a float at index id - 101.
        for (const auto& [id, value] : c.reports)
            EXPECT_EQ(state[id - 101], static_cast<float>(value)) << id;
    }
}

TEST_F(DrumsBundle, AVariationChangeSilencesItsGroupOnlyWhenTheValueChanges)
{
    // The snare variation steps are sevenths; 3/7 is the fourth position counted from 0.
    const double snare3 = 3.0 / 7;
    auto plugin = activePlugin();
    auto block = plugin->makeBlock(kBlock);
    block->inputChanges.add(103, snare3);
    block->events.addNoteOn(0, 38, 1.0f);
    block->events.addNoteOn(0, 36, 1.0f);
    run(*plugin, *block);

    // The same variation value again leaves the snare ringing.
    block->inputChanges.add(103, snare3);
    run(*plugin, *block);
    EXPECT_GT(busPeak(*block, 2, 0, kBlock), 1e-3f);

    // A new value cuts the snare group's voices at once, while the kick, in another group, keeps
    // sounding.
    block->inputChanges.add(103, 4.0 / 7);
    run(*plugin, *block);
    EXPECT_EQ(busPeak(*block, 2, 0, kBlock), 0.0f);
    EXPECT_GT(busPeak(*block, 1, 0, kBlock), 1e-3f); // the kick rings on
}

TEST_F(DrumsBundle, VariationsChangeTheSound)
{
    const auto standard = firstSnareBlock([](Plugin&, ProcessBlock&) {});
    // Setting the variation by parameter and by key 72 must give identical samples.
    const auto snare3 = firstSnareBlock([](Plugin&, ProcessBlock& b) { b.inputChanges.add(103, 3.0 / 7); });
    const auto byKey = firstSnareBlock([](Plugin&, ProcessBlock& b) { b.events.addNoteOn(0, 72, 1.0f); });
    EXPECT_NE(standard, snare3);
    EXPECT_EQ(snare3, byKey);
    // a key in the block's list applies to the whole block, whatever its offset
    const auto lateKey = firstSnareBlock([](Plugin&, ProcessBlock& b) { b.events.addNoteOn(400, 72, 1.0f); });
    EXPECT_EQ(snare3, lateKey);
}

TEST_F(DrumsBundle, KeysLaterInTheBlockThanAHitApplyInListOrder)
{
    struct Case {
        int16 key;
        bool kickReloaded;
        std::vector<ParamID> reports;
    };
    // Key 72 reloads the snare group only. Key 27 reloads a kit, so every variation is reported
    // along with it.
    for (const Case& c :
         {Case{72, false, {103, 201}}, Case{27, true, {101, 102, 103, 104, 105, 106, 107, 201}}}) {
        SCOPED_TRACE(c.key);
        auto plugin = activePlugin();
        auto block = plugin->makeBlock(kBlock);
        // ten note events, the third a key: it stops the voices that the hits
        // before it started in the groups it reloads, and the rest play
        block->events.addNoteOn(0, 38, 0.8f);
        block->events.addNoteOn(10, 36, 0.8f);
        block->events.addNoteOn(20, c.key, 0.8f);
        block->events.addNoteOn(30, 42, 0.8f);
        block->events.addNoteOff(40, 38, 0.4f);
        block->events.addNoteOn(50, 49, 0.8f);
        block->events.addNoteOn(60, 96, 0.8f);
        block->events.addNoteOff(70, 36, 0.4f);
        block->events.addNoteOn(80, 41, 0.8f);
        // The last hit gives the velocity report, 0.6. Because it comes after the key, it plays.
        block->events.addNoteOn(300, 38, 0.6f);
        run(*plugin, *block);

        EXPECT_EQ(block->outputChanges.ids(), c.reports);
        EXPECT_EQ(block->outputChanges.lastValue(201), double(0.6f));
        // The snare hit at offset 0 was stopped by the key at 20, so the bus stays silent until
        // the later hit.
        EXPECT_EQ(busPeak(*block, 2, 0, 300), 0.0f);       // the first snare was stopped
        EXPECT_GT(busPeak(*block, 2, 300, kBlock), 1e-3f); // the last one plays
        // Only a kit key reloads the kick group, stopping the kick hit at offset 10.
        if (c.kickReloaded)
            EXPECT_EQ(busPeak(*block, 1, 0, kBlock), 0.0f);
        else
            EXPECT_GT(busPeak(*block, 1, 10, kBlock), 1e-3f);
        // the hits after the key: hi-hat, crash, tom
        for (const auto& [bus, from] : {std::pair{6, 30}, std::pair{4, 50}, std::pair{3, 80}}) {
            EXPECT_EQ(busPeak(*block, bus, 0, from), 0.0f) << bus;
            EXPECT_GT(busPeak(*block, bus, from, kBlock), 1e-3f) << bus;
        }
    }
}

TEST_F(DrumsBundle, HostileParameterValuesAreClampedOrRefused)
{
    auto plugin = activePlugin();
    auto block = plugin->makeBlock(kBlock);
    // 1e9 clamps Set to 1.0 (Room) and loads Room's variations. The toms change of -7 comes later
    // in the same block, so it clamps to 0 over Room's value. 108 keeps 0.7 as sent.
    block->inputChanges.add(101, 1e9);
    block->inputChanges.add(104, -7.0);
    block->inputChanges.add(108, 0.7);
    run(*plugin, *block);
    // NaN for 102 and the unknown id 300 are dropped, so Base keeps Room's 0.625.
    block->inputChanges.add(102, kNaN);
    block->inputChanges.add(300, 0.5);
    run(*plugin, *block);
    const auto state = drumsStateFloats(plugin->getState());
    // kit 4 (Room) clamped from above, its variations, toms from below, 108 kept
    EXPECT_EQ(state, (std::vector<float>{1.0f, 0.625f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.7f}));
}

TEST_F(DrumsBundle, StateRoundTripPlaysTheStoredKitAndVariations)
{
    // Floats for 101 to 107 in order, then 108.
    const std::vector<float> stored{0.25f, 0.125f, 5.0f / 7, 2.0f / 3, 1.0f / 3, 0.2f, 0.5f, 0.5f};
    auto loaded = activePlugin();
    ASSERT_EQ(loaded->setState(drumsState(stored)), kResultOk);
    EXPECT_EQ(drumsStateFloats(loaded->getState()), stored);

    // the same sounds as when the host had chosen the kit and then the snare
    for (int16 pitch : {38, 40}) { // snare and snare 2 (kit only)
        SCOPED_TRACE(pitch);
        const auto fromState = firstSnareBlock(
            [&](Plugin& p, ProcessBlock&) { ASSERT_EQ(p.setState(drumsState(stored)), kResultOk); }, pitch);
        // The kit is chosen in a block of its own. The snare change then rides in the same block
        // as the hit.
        const auto chosen = firstSnareBlock(
            [](Plugin& p, ProcessBlock& b) {
                b.inputChanges.add(101, 0.25);
                run(p, b);
                b.inputChanges.add(103, 5.0f / 7);
            },
            pitch);
        EXPECT_EQ(fromState, chosen);
    }
}

TEST_F(DrumsBundle, StateLoadedBeforeActivationAndVariationsSurviveReactivation)
{
    const std::vector<float> stored{0.25f, 0.125f, 5.0f / 7, 2.0f / 3, 1.0f / 3, 0.2f, 0.5f, 0.0f};
    // The reference sound comes from a state loaded into an already active processor.
    const auto expected = firstSnareBlock([&](Plugin& p, ProcessBlock&) { p.setState(drumsState(stored)); });

    Plugin plugin(module);
    // Here the state is loaded before setup and activation. A deactivate/activate cycle must keep
    // both the values and the sound.
    ASSERT_EQ(plugin.setState(drumsState(stored)), kResultOk);
    plugin.setup(48000, kBlock);
    plugin.activate();
    plugin.deactivate();
    plugin.activate();
    EXPECT_EQ(drumsStateFloats(plugin.getState()), stored);
    auto block = plugin.makeBlock(kBlock);
    block->events.addNoteOn(0, 38, 1.0f);
    run(plugin, *block);
    EXPECT_EQ(busSamples(*block, 0, kBlock), expected);
}

TEST_F(DrumsBundle, ShortOrInvalidStatesChangeNothing)
{
    // A fresh processor's state is all zero.
    const std::vector<float> before{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const std::vector<float> next{0.5f, 0.25f, 0.5f, 1.0f, 1.0f, 0.4f, 0.75f, 0.9f};
    const std::vector<uint8_t> full = drumsState(next);
    std::vector<uint8_t> withNaN = full;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Overwrites four bytes at offset 12 with a NaN float.
    std::memcpy(withNaN.data() + 12, &nan, 4);
    std::vector<uint8_t> longer = full;
    longer.push_back(0);
    // Prefixes of 20 and 31 bytes, empty input, a NaN, one trailing byte, and a value of 1.5 for
    // 104 are all refused.
    const std::vector<std::vector<uint8_t>> refused = {
        std::vector<uint8_t>(full.begin(), full.begin() + 20),
        std::vector<uint8_t>(full.begin(), full.begin() + 31),
        {},
        withNaN,
        longer,
        drumsState({0.5f, 0.25f, 0.5f, 1.5f, 1.0f, 0.4f, 0.75f, 0.9f}),
    };
    for (const auto& bytes : refused) {
        SCOPED_TRACE(bytes.size());
        auto plugin = activePlugin();
        auto block = plugin->makeBlock(kBlock);
        // A refused load keeps the zero state, and the snare sounds exactly as on a fresh
        // processor.
        EXPECT_EQ(plugin->setState(bytes), kResultFalse);
        EXPECT_EQ(drumsStateFloats(plugin->getState()), before);
        // the engine still plays the standard snare
        block->events.addNoteOn(0, 38, 1.0f);
        run(*plugin, *block);
        EXPECT_EQ(busSamples(*block, 0, kBlock), firstSnareBlock([](Plugin&, ProcessBlock&) {}));
    }
}

TEST_F(DrumsBundle, ControllerFollowsTheProcessorsState)
{
    Plugin plugin(module);
    const std::vector<float> values{0.5f, 0.25f, 3.0f / 7, 1.0f, 0.0f, 0.4f, 0.75f, 0.9f};
    // The controller takes 101 to 107 straight from the processor's state floats.
    ASSERT_EQ(plugin.setComponentState(drumsState(values)), kResultOk);
    for (ParamID id = 101; id <= 107; ++id)
        EXPECT_EQ(plugin.paramNormalized(id), double(values[id - 101])) << id;

    Plugin fresh(module);
    const auto bytes = drumsState(values);
    // A 12-byte prefix is refused, and every parameter stays 0.
    EXPECT_EQ(fresh.setComponentState({bytes.begin(), bytes.begin() + 12}), kResultFalse);
    for (ParamID id = 101; id <= 107; ++id)
        EXPECT_EQ(fresh.paramNormalized(id), 0.0) << id;
    EXPECT_EQ(fresh.setParamNormalized(201, 0.5), kResultOk); // no editor: only kept as the meter's value
    // NaN is refused for a normal parameter.
    EXPECT_EQ(fresh.setParamNormalized(101, kNaN), kResultFalse);
}

TEST_F(DrumsBundle, EventsInAnEmptyBlockStartWithTheNextOne)
{
    auto plugin = activePlugin();
    auto block = plugin->makeBlock(kBlock);
    block->events.addNoteOn(0, 36, 0.8f);
    // In a zero-sample block the velocity is still reported, but the kick only sounds in the next
    // block.
    run(*plugin, *block, 0);
    EXPECT_EQ(block->outputChanges.lastValue(201), double(0.8f));
    run(*plugin, *block);
    EXPECT_GT(busPeak(*block, 1, 0, kBlock), 1e-3f);

    // no output buses at all: keys and velocity still apply
    block->events.addNoteOn(0, 27, 1.0f);
    // With no output buses handed over, key 27 still sets Set to 0.25 and reports it.
    block->beforeProcess = [](ProcessData& data) { data.numOutputs = 0; };
    run(*plugin, *block);
    EXPECT_EQ(block->outputChanges.lastValue(101), 0.25);
}

TEST_F(DrumsBundle, SixtyFourBitBlocksApplyChangesButRenderNothing)
{
    auto plugin = activePlugin();
    // 64-bit blocks: Set 0.75 reports 105 as 1.0 and the velocity as 1.0, and the new kit reaches
    // the state, but every output sample is 0.
    auto wide = plugin->makeBlock(kBlock, kSample64);
    wide->inputChanges.add(101, 0.75);
    wide->events.addNoteOn(0, 36, 1.0f);
    wide->setNumSamples(kBlock);
    ASSERT_EQ(plugin->process(*wide), kResultOk);
    EXPECT_EQ(wide->outputChanges.lastValue(105), 1.0);
    EXPECT_EQ(wide->outputChanges.lastValue(201), 1.0);
    for (int i = 0; i < kBlock; ++i)
        ASSERT_EQ(wide->output64(0, 0)[i], 0.0);
    EXPECT_EQ(drumsStateFloats(plugin->getState())[0], 0.75f);
}

TEST_F(DrumsBundle, BusesTheHostLeavesOutDoNotSilenceTheOthers)
{
    auto plugin = activePlugin();
    auto block = plugin->makeBlock(kBlock);
    block->events.addNoteOn(0, 36, 1.0f);
    block->events.addNoteOn(0, 38, 1.0f);
    block->beforeProcess = [](ProcessData& data) {
        // The snare bus has no channels, and only the first four buses are handed over.
        data.outputs[2].numChannels = 0; // the snare bus
        data.numOutputs = 4;
    };
    run(*plugin, *block);
    EXPECT_GT(busPeak(*block, 1, 0, kBlock), 1e-3f);
    // the main still holds both drums
    std::vector<float> main = busSamples(*block, 0, kBlock), kick = busSamples(*block, 1, kBlock);
    // The main differs from the kick bus because the snare is still mixed into the main.
    EXPECT_NE(main, kick);

    // a block longer than the set-up maximum renders nothing: every channel
    // the host handed over comes back silent, whatever it held
    auto longBlock = plugin->makeBlock(2 * kBlock);
    for (int bus = 0; bus < zelk::test::kDrumsBuses; ++bus)
        for (int c = 0; c < 2; ++c)
            std::fill_n(longBlock->output32(bus, c), 2 * kBlock, 0.5f);
    longBlock->events.addNoteOn(0, 36, 1.0f);
    // Bus 5 gets one channel only, so only that channel is checked.
    longBlock->beforeProcess = [](ProcessData& data) { data.outputs[5].numChannels = 1; };
    run(*plugin, *longBlock, 2 * kBlock);
    for (int bus = 0; bus < zelk::test::kDrumsBuses; ++bus)
        for (int c = 0; c < (bus == 5 ? 1 : 2); ++c)
            EXPECT_EQ(
                *std::max_element(longBlock->output32(bus, c), longBlock->output32(bus, c) + 2 * kBlock),
                0.0f)
                << bus;
    // and the kick still sounds in the next block that fits
    run(*plugin, *block);
    // After the oversized block, a fitting block still carries sound on the kick bus.
    EXPECT_GT(busPeak(*block, 1, 0, kBlock), 1e-3f);
}
