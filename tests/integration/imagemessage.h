#pragma once

// Engine-image messages: of the host's making, as a processor sends them, and
// as the processor sent them.

#include "host/plugin.h"

#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace zelk::test {

// Without bytes the message carries no image attribute at all; null if the
// host cannot make one.
inline Steinberg::Vst::IMessage* makeImageMessage(host::Plugin& plugin, const void* data,
                                                  Steinberg::uint32 size)
{
    Steinberg::FUnknownPtr<Steinberg::Vst::IHostApplication> hostApp(plugin.hostContext());
    Steinberg::Vst::IMessage* message = nullptr;
    Steinberg::TUID iid;
    std::memcpy(iid, Steinberg::Vst::IMessage::iid, sizeof iid);
    if (!hostApp ||
        hostApp->createInstance(iid, iid, reinterpret_cast<void**>(&message)) != Steinberg::kResultOk)
        return nullptr;
    message->setMessageID("Process Data");
    if (size > 0)
        message->getAttributes()->setBinary("Core", data, size);
    return message;
}

// Keeps a copy of the last engine image the processor sends in `image`.
inline void recordLastImage(host::Plugin& plugin, std::vector<uint8_t>& image)
{
    plugin.messages().observer = [&image](Steinberg::Vst::IMessage& message) {
        const void* data = nullptr;
        Steinberg::uint32 size = 0;
        const char* id = message.getMessageID();
        if (id && std::strcmp(id, "Process Data") == 0 && message.getAttributes() &&
            message.getAttributes()->getBinary("Core", data, size) == Steinberg::kResultOk && data)
            image.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        return true;
    };
}

} // namespace zelk::test
