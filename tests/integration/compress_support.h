/*
 * Records the last engine image the compressor's processor sends and copies it into a zero-filled
 * CORE. attach must be called before processing so the observer sees each "Process Data" message.
 * core() then copies at most sizeof(CORE) bytes from the latest image, so a shorter image leaves
 * the remaining fields zero and a longer one is cut off.
 */
#pragma once

// Helpers shared by the ZelkCompress bundle tests.
#include "bundles.h"
#include "imagemessage.h"
#include "statebytes.h"

#include "ZelkCompress/source/plugcore.h"

#include "pluginterfaces/vst/ivstmessage.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace zelk::test {

constexpr const char* kCompressBundle = "ZelkCompress";
// Expected byte size of the compressor's engine image.
constexpr Steinberg::uint32 kCompressImageSize = 3272;

// Keeps a copy of the last engine image the processor sent.
struct ImageRecorder {
    std::vector<uint8_t> bytes;
    int images = 0;

    void attach(host::Plugin& plugin)
    {
        // Replaces any observer already set on the plugin. Every message is answered with true,
        // whatever its ID.
        plugin.messages().observer = [this](Steinberg::Vst::IMessage& message) {
            if (std::strcmp(message.getMessageID(), "Process Data") == 0) {
                const void* data = nullptr;
                Steinberg::uint32 size = 0;
                // The attribute's bytes are copied at once; images counts how many messages
                // carried them.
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
        // Copies the smaller of the recorded size and sizeof(CORE). An empty record leaves the
        // whole struct zero.
        std::memcpy(&c, bytes.data(), bytes.size() < sizeof c ? bytes.size() : sizeof c);
        return c;
    }
};

} // namespace zelk::test
