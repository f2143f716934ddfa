/*
 * Declares the event list a block hands to the plug-in: events holds a fixed number of slots, and
 * the first count of them are valid, in the order they were added. Copying is deleted, since the
 * list is passed to plug-ins by pointer. Reference counting comes from the owned-unknown macro, so
 * only the owner ends its lifetime.
 */
#pragma once

#include "host/ownedunknown.h"
#include "pluginterfaces/vst/ivstevents.h"

#include <vector>

namespace zelk::host {

// Events of one block in list order; fixed capacity, no allocation when adding.
class EventList : public Steinberg::Vst::IEventList {
public:
    // 512 slots by default; once full, addEvent returns kResultFalse and the helpers return false.
    explicit EventList(Steinberg::int32 capacity = 512);
    virtual ~EventList() = default;

    EventList(const EventList&) = delete;
    EventList& operator=(const EventList&) = delete;

    void clear() { count = 0; }

    // Host-side helpers; false when the list is full.
    bool addNoteOn(Steinberg::int32 sampleOffset, Steinberg::int16 pitch, float velocity,
                   Steinberg::int16 channel = 0, Steinberg::int32 noteId = -1);
    bool addNoteOff(Steinberg::int32 sampleOffset, Steinberg::int16 pitch, float velocity,
                    Steinberg::int16 channel = 0, Steinberg::int32 noteId = -1);

    Steinberg::int32 PLUGIN_API getEventCount() SMTG_OVERRIDE { return count; }
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& e) SMTG_OVERRIDE;

    ZELK_HOST_OWNED_UNKNOWN(Steinberg::Vst::IEventList)

private:
    std::vector<Steinberg::Vst::Event> events;
    // Number of filled slots, from 0 to events.size(); getEvent refuses any index at or beyond it.
    Steinberg::int32 count = 0;
};

} // namespace zelk::host
