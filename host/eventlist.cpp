/*
 * Implements a fixed-capacity event list: the vector is sized once in the constructor and count
 * marks how many slots hold events, so adding never allocates and clear() only resets count. The
 * note helpers build a zeroed event and go through addEvent, so they share its rule of refusing
 * events once the list is full.
 */
#include "host/eventlist.h"

namespace zelk::host {

using namespace Steinberg;
using namespace Steinberg::Vst;

// A capacity of zero or less still yields one slot, so the vector is never empty.
EventList::EventList(int32 capacity) : events(static_cast<size_t>(capacity > 0 ? capacity : 1)) {}

tresult PLUGIN_API EventList::getEvent(int32 index, Event& e)
{
    if (index < 0 || index >= count)
        return kResultFalse;
    e = events[static_cast<size_t>(index)];
    return kResultOk;
}

tresult PLUGIN_API EventList::addEvent(Event& e)
{
    if (count >= static_cast<int32>(events.size()))
        return kResultFalse;
    events[static_cast<size_t>(count++)] = e;
    return kResultOk;
}

bool EventList::addNoteOn(int32 sampleOffset, int16 pitch, float velocity, int16 channel, int32 noteId)
{
    Event e{};
    e.type = Event::kNoteOnEvent;
    e.sampleOffset = sampleOffset;
    e.noteOn.channel = channel;
    e.noteOn.pitch = pitch;
    e.noteOn.velocity = velocity;
    e.noteOn.noteId = noteId;
    return addEvent(e) == kResultOk;
}

bool EventList::addNoteOff(int32 sampleOffset, int16 pitch, float velocity, int16 channel, int32 noteId)
{
    Event e{};
    e.type = Event::kNoteOffEvent;
    e.sampleOffset = sampleOffset;
    e.noteOff.channel = channel;
    e.noteOff.pitch = pitch;
    e.noteOff.velocity = velocity;
    e.noteOff.noteId = noteId;
    return addEvent(e) == kResultOk;
}

} // namespace zelk::host
