#pragma once

#include "pluginterfaces/vst/ivstmessage.h"

#include <cstring>

namespace Zelk {

// What a controller's notify makes of a message from its processor.
enum class ProcessorMessage {
    Missing,     // null message: kResultFalse
    Handled,     // "setActive", or an engine image that cannot be used: kResultOk
    EngineImage, // "Process Data" carrying an image of exactly the expected size
    Other,       // anything else: the base's notify
};

inline ProcessorMessage classifyProcessorMessage(Steinberg::Vst::IMessage* message,
                                                 Steinberg::uint32 imageSize, const void*& image)
{
    image = nullptr;
    if (!message)
        return ProcessorMessage::Missing;
    const Steinberg::FIDString id = message->getMessageID();
    if (id && std::strcmp(id, "setActive") == 0)
        return ProcessorMessage::Handled;
    if (!id || std::strcmp(id, "Process Data") != 0)
        return ProcessorMessage::Other;

    Steinberg::Vst::IAttributeList* attributes = message->getAttributes();
    const void* data = nullptr;
    Steinberg::uint32 size = 0;
    if (!attributes || attributes->getBinary("Core", data, size) != Steinberg::kResultOk || !data ||
        size != imageSize)
        return ProcessorMessage::Handled;
    image = data;
    return ProcessorMessage::EngineImage;
}

} // namespace Zelk
