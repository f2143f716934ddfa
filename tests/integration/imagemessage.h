#pragma once

// Engine-image messages of the host's making, as a processor sends them.

#include "host/plugin.h"

#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <cstring>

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

} // namespace zelk::test
