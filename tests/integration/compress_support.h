#pragma once

// Helpers shared by the ZelkCompress bundle tests.
#include "bundles.h"

#include "ZelkCompress/source/plugcore.h"

#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace zelk::test {

constexpr const char* kCompressBundle = "ZelkCompress";
constexpr Steinberg::uint32 kCompressImageSize = 3272;

inline std::vector<uint8_t> compressState(int32_t bypass, std::vector<float> values)
{
    std::vector<uint8_t> bytes(4 + 4 * values.size());
    std::memcpy(bytes.data(), &bypass, 4);
    std::memcpy(bytes.data() + 4, values.data(), 4 * values.size());
    return bytes;
}

inline std::vector<float> compressStateFloats(const std::vector<uint8_t>& bytes)
{
    std::vector<float> values((bytes.size() - 4) / 4);
    std::memcpy(values.data(), bytes.data() + 4, 4 * values.size());
    return values;
}

// Keeps a copy of the last engine image the processor sent.
struct ImageRecorder {
    std::vector<uint8_t> bytes;
    int images = 0;

    void attach(host::Plugin& plugin)
    {
        plugin.messages().observer = [this](Steinberg::Vst::IMessage& message) {
            if (std::strcmp(message.getMessageID(), "Process Data") == 0) {
                const void* data = nullptr;
                Steinberg::uint32 size = 0;
                message.getAttributes()->getBinary("Core", data, size);
                bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
                ++images;
            }
            return true;
        };
    }

    CORE core() const
    {
        CORE c;
        std::memset(&c, 0, sizeof c);
        std::memcpy(&c, bytes.data(), bytes.size() < sizeof c ? bytes.size() : sizeof c);
        return c;
    }
};

// A message of the host's making, as the processor would send it.
inline Steinberg::Vst::IMessage* makeImageMessage(host::Plugin& plugin, const void* data, Steinberg::uint32 size)
{
    Steinberg::FUnknownPtr<Steinberg::Vst::IHostApplication> hostApp(plugin.hostContext());
    Steinberg::Vst::IMessage* message = nullptr;
    Steinberg::TUID iid;
    std::memcpy(iid, Steinberg::Vst::IMessage::iid, sizeof iid);
    hostApp->createInstance(iid, iid, reinterpret_cast<void**>(&message));
    message->setMessageID("Process Data");
    message->getAttributes()->setBinary("Core", data, size);
    return message;
}

} // namespace zelk::test
