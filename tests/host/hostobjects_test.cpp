/*
 * Unit tests for the host's in-process helper objects, each built directly without loading a
 * plug-in. The queue and change-list tests pin down ordering by sample offset, replacement at an
 * equal offset, capacity limits and out-of-range indexes. The event-list and component-handler
 * tests check that entries are kept in the order they were added. The process-block tests check
 * buffer layout, reuse and the switches that strip pointers from the prepared data. The string and
 * error tests cover UTF-16 to UTF-8 conversion, fixed-field reading, hex class ids and the text of
 * a failed check.
 */
#include "host/componenthandler.h"
#include "host/error.h"
#include "host/eventlist.h"
#include "host/parameterchanges.h"
#include "host/processblock.h"
#include "host/strings.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace zelk::host;

namespace {

using Points = std::vector<std::pair<int32, double>>;

// Trace of the returned index: offset 10 goes in at 0; offset 0 goes in before it at 0; offset 20
// lands at 2; the second offset 10 replaces the existing point and reports its current index 1.
TEST(ParamValueQueue, KeepsPointsInOffsetOrderAndReplacesSameOffset)
{
    ParamValueQueue queue(4);
    queue.reset(101);
    int32 index = -1;
    const std::pair<int32, double> adds[] = {{10, 0.6}, {0, 0.2}, {20, 0.9}, {10, 0.7}};
    const int32 expectedIndex[] = {0, 0, 2, 1};
    for (size_t i = 0; i < std::size(adds); ++i) {
        ASSERT_EQ(queue.addPoint(adds[i].first, adds[i].second, index), kResultOk);
        EXPECT_EQ(index, expectedIndex[i]);
    }
    EXPECT_EQ(queue.getParameterId(), 101u);
    EXPECT_EQ(queue.points(), (Points{{0, 0.2}, {10, 0.7}, {20, 0.9}}));

    int32 offset = 0;
    ParamValue value = 0;
    ASSERT_EQ(queue.getPoint(2, offset, value), kResultOk);
    EXPECT_EQ(offset, 20);
    EXPECT_EQ(value, 0.9);
    // Minus one, the count itself (3) and a far index are all refused.
    for (int32 bad : {-1, 3, 1000})
        EXPECT_EQ(queue.getPoint(bad, offset, value), kResultFalse);
}

// Capacity 2 limits distinct offsets, not calls: a third offset is refused, but rewriting an
// existing offset succeeds. reset sets a new id and drops every point.
TEST(ParamValueQueue, RefusesPointsBeyondItsCapacity)
{
    ParamValueQueue queue(2);
    int32 index = 0;
    EXPECT_EQ(queue.addPoint(0, 0.1, index), kResultOk);
    EXPECT_EQ(queue.addPoint(5, 0.2, index), kResultOk);
    EXPECT_EQ(queue.addPoint(9, 0.3, index), kResultFalse);
    EXPECT_EQ(queue.addPoint(5, 0.4, index), kResultOk); // replacing still works when full
    EXPECT_EQ(queue.points(), (Points{{0, 0.1}, {5, 0.4}}));
    queue.reset(7);
    EXPECT_EQ(queue.getPointCount(), 0);
}

// Capacity 2 allows two ids. Asking again for id 100 returns the same queue and its index instead
// of a new one. A third distinct id gets nullptr, and the count stays 2.
TEST(ParameterChanges, OneQueuePerIdUpToCapacity)
{
    ParameterChanges changes(2, 4);
    int32 index = -1;
    IParamValueQueue* a = changes.addParameterData(100, index);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(index, 0);
    IParamValueQueue* b = changes.addParameterData(200, index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(changes.addParameterData(100, index), a);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(changes.addParameterData(300, index), nullptr);
    EXPECT_EQ(changes.getParameterCount(), 2);
    EXPECT_EQ(changes.getParameterData(1), b);
    EXPECT_EQ(changes.getParameterData(2), nullptr);
    EXPECT_EQ(changes.getParameterData(-1), nullptr);

    // lastValue reads the point with the highest offset, here 0.5 at offset 7. A queue without
    // points and an unknown id both give nullopt. ids lists queues in the order they were created.
    EXPECT_TRUE(changes.add(100, 0.25, 3));
    EXPECT_TRUE(changes.add(100, 0.5, 7));
    EXPECT_EQ(changes.lastValue(100), 0.5);
    EXPECT_EQ(changes.lastValue(200), std::nullopt); // queue without points
    EXPECT_EQ(changes.lastValue(999), std::nullopt);
    EXPECT_EQ(changes.ids(), (std::vector<ParamID>{100, 200}));

    // clear frees the id slots, so id 300, refused before, now fits. The point is added with the
    // default offset.
    changes.clear();
    EXPECT_EQ(changes.getParameterCount(), 0);
    EXPECT_EQ(changes.find(100), nullptr);
    EXPECT_TRUE(changes.add(300, 1.0));
    EXPECT_EQ(changes.find(300)->getPointCount(), 1); // reused queues start empty
}

// Only the change-list interface is answered; for any other id the out pointer is set to null and
// kNoInterface is returned.
TEST(ParameterChanges, AnswersItsInterfaceOnly)
{
    ParameterChanges changes;
    void* obj = nullptr;
    EXPECT_EQ(changes.queryInterface(IParameterChanges::iid, &obj), kResultOk);
    EXPECT_EQ(obj, static_cast<IParameterChanges*>(&changes));
    EXPECT_EQ(changes.queryInterface(IParamValueQueue::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
}

// Events stay in the order added, not sorted by offset: offset 100 stays before offset 10. With
// capacity 3 the fourth add fails.
TEST(EventList, KeepsListOrderAndCapacity)
{
    EventList events(3);
    EXPECT_TRUE(events.addNoteOn(100, 38, 0.5f, 9, 7));
    EXPECT_TRUE(events.addNoteOff(10, 38, 0.25f));
    Event other{};
    other.type = Event::kDataEvent;
    EXPECT_EQ(events.addEvent(other), kResultOk);
    EXPECT_FALSE(events.addNoteOn(0, 40, 1.f));
    ASSERT_EQ(events.getEventCount(), 3);

    Event e{};
    ASSERT_EQ(events.getEvent(0, e), kResultOk);
    EXPECT_EQ(e.type, Event::kNoteOnEvent);
    EXPECT_EQ(e.sampleOffset, 100);
    EXPECT_EQ(e.noteOn.pitch, 38);
    EXPECT_EQ(e.noteOn.velocity, 0.5f);
    EXPECT_EQ(e.noteOn.channel, 9);
    EXPECT_EQ(e.noteOn.noteId, 7);
    ASSERT_EQ(events.getEvent(1, e), kResultOk);
    EXPECT_EQ(e.type, Event::kNoteOffEvent);
    EXPECT_EQ(e.noteOff.velocity, 0.25f);
    EXPECT_EQ(events.getEvent(3, e), kResultFalse);
    EXPECT_EQ(events.getEvent(-1, e), kResultFalse);
    events.clear();
    EXPECT_EQ(events.getEventCount(), 0);
}

TEST(ComponentHandler, RecordsEveryCallInOrder)
{
    ComponentHandler handler;
    handler.beginEdit(5);
    handler.performEdit(5, 0.75);
    handler.endEdit(5);
    handler.restartComponent(kParamValuesChanged);
    ASSERT_EQ(handler.calls.size(), 4u);
    EXPECT_EQ(handler.calls[0].kind, ComponentHandler::Kind::BeginEdit);
    EXPECT_EQ(handler.calls[1].kind, ComponentHandler::Kind::PerformEdit);
    EXPECT_EQ(handler.calls[1].id, 5u);
    EXPECT_EQ(handler.calls[1].value, 0.75);
    EXPECT_EQ(handler.calls[2].kind, ComponentHandler::Kind::EndEdit);
    EXPECT_EQ(handler.calls[3].kind, ComponentHandler::Kind::RestartComponent);
    EXPECT_EQ(handler.calls[3].flags, kParamValuesChanged);
}

// One mono input bus and four output buses with 2, 2, 0 and 2 channels, each channel 64 samples
// long. Data written before prepare must show through the prepared pointers. So the buffers are
// the block's own memory, and prepare does not copy them.
TEST(ProcessBlock, BuildsBuffersForAnyLayout)
{
    ProcessBlock block({1}, {2, 2, 0, 2}, 64);
    EXPECT_EQ(block.numInputs(), 1);
    EXPECT_EQ(block.numOutputs(), 4);
    block.input32(0, 0)[63] = 1.f;
    block.output32(3, 1)[0] = 2.f;
    block.setNumSamples(32);

    ProcessData& data = block.prepare();
    EXPECT_EQ(data.numSamples, 32);
    EXPECT_EQ(data.symbolicSampleSize, kSample32);
    ASSERT_EQ(data.numOutputs, 4);
    EXPECT_EQ(data.outputs[2].numChannels, 0);
    EXPECT_EQ(data.inputs[0].channelBuffers32[0][63], 1.f);
    EXPECT_EQ(data.outputs[3].channelBuffers32[1][0], 2.f);
    EXPECT_EQ(data.inputParameterChanges, &block.inputChanges);
    EXPECT_EQ(data.outputParameterChanges, &block.outputChanges);
    EXPECT_EQ(data.inputEvents, &block.events);

    // Every channel has its own memory.
    std::set<float*> distinct;
    // Six output channels plus one input channel make seven distinct pointers; a shared buffer
    // would lower the count.
    for (int32 b = 0; b < data.numOutputs; ++b)
        for (int32 c = 0; c < data.outputs[b].numChannels; ++c)
            distinct.insert(data.outputs[b].channelBuffers32[c]);
    distinct.insert(data.inputs[0].channelBuffers32[0]);
    EXPECT_EQ(distinct.size(), 7u);

    // clearAudio clears the full capacity, including sample 63 beyond the current 32 samples.
    block.clearAudio();
    EXPECT_EQ(block.input32(0, 0)[63], 0.f);

    // With the pass flags off, prepare leaves the matching pointers null. beforeProcess runs after
    // the fields are filled, so its change to numInputs is what the caller sees.
    block.passInputChanges = block.passOutputChanges = block.passEvents = block.passContext = false;
    block.beforeProcess = [](ProcessData& d) { d.numInputs = 0; };
    ProcessData& bare = block.prepare();
    EXPECT_EQ(bare.inputParameterChanges, nullptr);
    EXPECT_EQ(bare.outputParameterChanges, nullptr);
    EXPECT_EQ(bare.inputEvents, nullptr);
    EXPECT_EQ(bare.processContext, nullptr);
    EXPECT_EQ(bare.numInputs, 0);
}

TEST(ProcessBlock, SixtyFourBitBlocksUseDoubleBuffers)
{
    ProcessBlock block({2}, {2}, 16, kSample64);
    block.output64(0, 1)[15] = 0.5;
    ProcessData& data = block.prepare();
    EXPECT_EQ(data.symbolicSampleSize, kSample64);
    EXPECT_EQ(data.outputs[0].channelBuffers64[1][15], 0.5);
    // A 64-bit block has no 32-bit buffers, so the 32-bit accessor throws instead of handing out a
    // wrong pointer.
    EXPECT_THROW(block.output32(0, 0), Error);
}

TEST(ProcessBlock, MisuseThrows)
{
    ProcessBlock block({2}, {2}, 16);
    // The sample count may range from 0 to the capacity of 16. Bus and channel indexes must name
    // an existing bus or channel. Negative channel counts and an unknown sample-size value (7)
    // throw on construction.
    EXPECT_THROW(block.setNumSamples(17), Error);
    EXPECT_THROW(block.setNumSamples(-1), Error);
    EXPECT_NO_THROW(block.setNumSamples(0));
    EXPECT_THROW(block.input32(1, 0), Error);
    EXPECT_THROW(block.output32(0, 2), Error);
    EXPECT_THROW(block.output32(-1, 0), Error);
    EXPECT_THROW(ProcessBlock({-1}, {}, 16), Error);
    EXPECT_THROW(ProcessBlock({}, {}, 16, 7), Error);
}

TEST(Strings, ConvertTextAndClassIds)
{
    // Covers two-, three- and four-byte UTF-8 sequences; the last comes from a surrogate pair in
    // the UTF-16 input.
    EXPECT_EQ(toUtf8(u"Gain \u00b0 \u20ac \U0001F600"), "Gain \xC2\xB0 \xE2\x82\xAC \xF0\x9F\x98\x80");
    EXPECT_EQ(toUtf8(u"abcdef", 3), "abc");
    EXPECT_EQ(toUtf8(nullptr), "");
    const char field[4] = {'a', 'b', 'c', 'd'}; // not terminated
    // The field has no terminator, so fromField must stop at the given size.
    EXPECT_EQ(fromField(field, sizeof field), "abcd");
    // Each of the 16 bytes is printed as two upper-case hex digits separated by spaces, with each
    // 32-bit word's bytes in most-significant-first order.
    EXPECT_EQ(toHex(toClassId(FUID(0x67E71F01, 0x114843FA, 0x9557663A, 0x9683DF20))),
              "67 E7 1F 01 11 48 43 FA 95 57 66 3A 96 83 DF 20");
}

TEST(Errors, CheckNamesTheResult)
{
    EXPECT_NO_THROW(check(kResultOk, "x"));
    try {
        check(kResultFalse, "setState");
        FAIL();
    } catch (const Error& e) {
        // The message joins the given name and the result's name.
        EXPECT_STREQ(e.what(), "setState failed: kResultFalse");
    }
}

} // namespace
