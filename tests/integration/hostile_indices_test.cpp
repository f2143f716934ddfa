// Indices past every count a bundle gives, on every call that takes one: each
// call is refused, nothing is thrown and no answer is written past the host's
// buffer.
#include "hostilehost.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using zelk::test::HostileHostTest;
using zelk::test::queried;
using zelk::test::refused;

namespace {

// Indices around a count of n.
std::vector<int32> pastCount(int32 n)
{
    // For n = 3 this gives -1, 3, 4, INT_MAX and INT_MIN; none lies in the valid range 0 to n - 1.
    return {-1, n, n + 1, INT_MAX, INT_MIN};
}

// A call held back until expectAllRefused runs it, with a description that names it in failure
// messages.
struct Call {
    std::string what;
    std::function<tresult()> call;
};

// Runs each call in order and reports by its description any whose result refused() does not
// accept.
void expectAllRefused(const std::vector<Call>& calls)
{
    for (const Call& c : calls)
        EXPECT_TRUE(refused(c.call())) << c.what;
}

// For kAudio, kOutput and 2 this gives " audio output 2", with a leading space so it can follow a
// call's name.
std::string busName(MediaType type, BusDirection dir, int32 index)
{
    std::string name = type == kAudio ? " audio" : " event";
    name += dir == kInput ? " input " : " output ";
    name += std::to_string(index);
    return name;
}

// A host's String128 followed by guard characters that must stay as they are.
struct Answer {
    String128 text{};
    // Lies right after text, so an answer written past text's 128 characters lands here.
    TChar tail[64];
    // Every guard starts as 0x5a5a, the value tailIntact checks for.
    Answer() { std::fill(std::begin(tail), std::end(tail), TChar(0x5a5a)); }
    bool tailIntact() const
    {
        return std::all_of(std::begin(tail), std::end(tail), [](TChar c) { return c == 0x5a5a; });
    }
};

} // namespace

TEST_P(HostileHostTest, ParameterInfoPastTheCountIsRefused)
{
    IEditController& controller = *plugin->controller();
    std::vector<Call> calls;
    for (int32 index : pastCount(controller.getParameterCount()))
        calls.push_back({"getParameterInfo " + std::to_string(index), [&controller, index] {
                             ParameterInfo info{};
                             return controller.getParameterInfo(index, info);
                         }});
    expectAllRefused(calls);
}

TEST_P(HostileHostTest, UnitAndProgramListCallsPastTheirCountsAreRefused)
{
    // The test stops here if the controller offers no IUnitInfo.
    auto* units = queried<IUnitInfo>(plugin->controller());
    ASSERT_NE(units, nullptr);
    std::vector<Call> calls;
    // Each lambda copies this shared pointer, so every answer goes into the same buffer and one
    // guard check at the end covers all calls.
    auto answer = std::make_shared<Answer>();

    for (int32 index : pastCount(units->getUnitCount()))
        calls.push_back({"getUnitInfo " + std::to_string(index), [units, index] {
                             UnitInfo info{};
                             return units->getUnitInfo(index, info);
                         }});
    for (int32 index : pastCount(units->getProgramListCount()))
        calls.push_back({"getProgramListInfo " + std::to_string(index), [units, index] {
                             ProgramListInfo info{};
                             return units->getProgramListInfo(index, info);
                         }});

    // every list the controller has, then ids it has not
    std::vector<std::pair<ProgramListID, int32>> lists{{-1, 0}, {kNoProgramListId, 0}, {12345, 0}};
    // The controller's real lists are added with their program counts, so their programs are also
    // probed just past the end.
    for (int32 i = 0; i < units->getProgramListCount(); ++i) {
        ProgramListInfo info{};
        // A valid index must succeed here, or the list of calls to probe would be incomplete.
        ASSERT_EQ(units->getProgramListInfo(i, info), kResultOk);
        lists.emplace_back(info.id, info.programCount);
    }
    // The three made-up ids carry a count of 0, so even program 0 is out of range for them.
    for (auto [list, count] : lists) {
        const std::string in = " list " + std::to_string(list) + " program ";
        for (int32 program : pastCount(count)) {
            const std::string at = in + std::to_string(program);
            calls.push_back(
                {"getProgramName" + at, [=] { return units->getProgramName(list, program, answer->text); }});
            calls.push_back({"getProgramInfo" + at,
                             [=] { return units->getProgramInfo(list, program, "name", answer->text); }});
            calls.push_back(
                {"hasProgramPitchNames" + at, [=] { return units->hasProgramPitchNames(list, program); }});
            calls.push_back({"getProgramPitchName" + at,
                             [=] { return units->getProgramPitchName(list, program, 38, answer->text); }});
        }
        // Pitches outside MIDI's 0 to 127 and at the int16 extremes, asked of program 0.
        for (int16 pitch : {int16(-1), int16(128), int16(INT16_MAX), int16(INT16_MIN)})
            calls.push_back({"getProgramPitchName" + in + "0 pitch " + std::to_string(pitch),
                             [=] { return units->getProgramPitchName(list, 0, pitch, answer->text); }});
        // Calls whose index may be valid but whose answer buffer is null must still be refused.
        calls.push_back({"getProgramName into no buffer" + in + "0",
                         [=] { return units->getProgramName(list, 0, nullptr); }});
        calls.push_back({"getProgramPitchName into no buffer" + in + "0",
                         [=] { return units->getProgramPitchName(list, 0, 38, nullptr); }});
        // A null attribute name, with a valid buffer, must be refused too.
        calls.push_back({"getProgramInfo without attribute" + in + "0",
                         [=] { return units->getProgramInfo(list, 0, nullptr, answer->text); }});
        calls.push_back({"getProgramInfo into no buffer" + in + "0",
                         [=] { return units->getProgramInfo(list, 0, "name", nullptr); }});
        // Program indices -1 and INT_MAX with null data, for each list id.
        calls.push_back(
            {"setUnitProgramData" + in + "-1", [=] { return units->setUnitProgramData(list, -1, nullptr); }});
        calls.push_back({"setUnitProgramData" + in + "INT_MAX",
                         [=] { return units->setUnitProgramData(list, INT_MAX, nullptr); }});
    }

    // Both media types and directions, with four bus indices and three channels, make 48
    // getUnitByBus calls.
    for (MediaType type : {kAudio, kEvent})
        for (BusDirection dir : {kInput, kOutput})
            for (int32 bus : {-1, 1, INT_MAX, INT_MIN})
                for (int32 channel : {0, -1, INT_MAX})
                    calls.push_back(
                        {"getUnitByBus " + std::to_string(bus) + "/" + std::to_string(channel), [=] {
                             UnitID unit = -7;
                             return units->getUnitByBus(type, dir, bus, channel, unit);
                         }});
    expectAllRefused(calls);
    // No call may have written past the 128 characters of the shared answer.
    EXPECT_TRUE(answer->tailIntact());
}

TEST_P(HostileHostTest, BusCallsPastTheBusCountsAreRefused)
{
    IComponent& component = *plugin->component();
    IAudioProcessor& processor = *plugin->processor();
    std::vector<Call> calls;
    for (MediaType type : {kAudio, kEvent})
        for (BusDirection dir : {kInput, kOutput})
            for (int32 index : pastCount(component.getBusCount(type, dir))) {
                const std::string at = busName(type, dir, index);
                calls.push_back({"getBusInfo" + at, [&component, type, dir, index] {
                                     BusInfo info{};
                                     return component.getBusInfo(type, dir, index, info);
                                 }});
                calls.push_back({"activateBus" + at, [&component, type, dir, index] {
                                     return component.activateBus(type, dir, index, true);
                                 }});
                // getBusArrangement takes no media type and is asked only for audio buses.
                if (type == kAudio)
                    calls.push_back({"getBusArrangement" + at, [&processor, dir, index] {
                                         SpeakerArrangement arrangement = 0;
                                         return processor.getBusArrangement(dir, index, arrangement);
                                     }});
            }
    // Null arrangement arrays with counts of 1 claim entries that are not there.
    calls.push_back({"setBusArrangements with no arrays",
                     [&processor] { return processor.setBusArrangements(nullptr, 1, nullptr, 1); }});
    // Negative counts with null arrays must be refused as well.
    calls.push_back({"setBusArrangements with negative counts",
                     [&processor] { return processor.setBusArrangements(nullptr, -1, nullptr, -1); }});
    expectAllRefused(calls);
}

// The suite runs once for each bundle, named with bundleName.
INSTANTIATE_TEST_SUITE_P(AllBundles, HostileHostTest, testing::ValuesIn(zelk::test::kAllBundles),
                         zelk::test::bundleName);
