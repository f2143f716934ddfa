#pragma once

#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/vst/vstcomponentbase.h"

namespace Zelk {

// Allocates a message from the host, lets fill() set its attributes, sends it
// to the connected peer and releases it. Nothing is sent when the host gives
// no message.
template <typename Fill>
void sendMessage(Steinberg::Vst::ComponentBase& sender, Steinberg::FIDString id, Fill&& fill)
{
    Steinberg::Vst::IMessage* message = sender.allocateMessage();
    if (!message)
        return;
    message->setMessageID(id);
    if (Steinberg::Vst::IAttributeList* attributes = message->getAttributes())
        fill(*attributes);
    sender.sendMessage(message);
    message->release();
}

// The "setActive" note the effects send before creating or destroying their engine.
inline void sendActiveState(Steinberg::Vst::ComponentBase& sender, bool active)
{
    sendMessage(sender, "setActive", [active](Steinberg::Vst::IAttributeList& attributes) {
        attributes.setFloat("State", active ? 1.0 : 0.0);
    });
}

// "Process Data": the engine record, byte for byte.
inline void sendEngineImage(Steinberg::Vst::ComponentBase& sender, const void* core, Steinberg::uint32 size)
{
    sendMessage(sender, "Process Data", [core, size](Steinberg::Vst::IAttributeList& attributes) {
        attributes.setBinary("Core", core, size);
    });
}

} // namespace Zelk
