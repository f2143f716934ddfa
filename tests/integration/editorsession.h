#pragma once

// A fixture for driving a bundle's editor: an active plug-in, one block of
// audio and the pixel counts the editor tests read.

#include "blocksignals.h"
#include "bundles.h"
#include "imagemessage.h"

#include "host/editor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace zelk::test {

// A rectangle of the editor, edges included.
struct PixelArea {
    int left, right, top, bottom;
};

inline uint32_t pixelAt(const host::Editor& editor, const std::vector<uint32_t>& pixels, int x, int y)
{
    return pixels[static_cast<size_t>(y) * editor.width() + x];
}

inline int countColor(const host::Editor& editor, const std::vector<uint32_t>& pixels, PixelArea area,
                      uint32_t color)
{
    int n = 0;
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x)
            n += pixelAt(editor, pixels, x, y) == color;
    return n;
}

class EditorSession : public ::testing::Test {
protected:
    static constexpr Steinberg::int32 kBlock = 4096;

    explicit EditorSession(const char* bundle) : bundleName(bundle) {}

    void SetUp() override
    {
        plugin = std::make_unique<host::Plugin>(loadBundle(bundleName));
        plugin->setup(44100, kBlock);
        plugin->activate();
        block = plugin->makeBlock(kBlock);
    }

    // One block of a 200 Hz sine, alike on every channel.
    void processSine(float amplitude)
    {
        fillSine(*block, kBlock, amplitude, 200.0f, 44100.0, 0.0);
        ASSERT_EQ(plugin->process(*block), Steinberg::kResultOk);
    }

    void sendImage(const std::vector<uint8_t>& image)
    {
        Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint> connection(plugin->controller());
        ASSERT_TRUE(connection);
        Steinberg::Vst::IMessage* message =
            makeImageMessage(*plugin, image.data(), static_cast<Steinberg::uint32>(image.size()));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(connection->notify(message), Steinberg::kResultOk);
        message->release();
    }

    std::unique_ptr<host::Plugin> plugin;
    std::unique_ptr<host::ProcessBlock> block;

private:
    const char* bundleName;
};

} // namespace zelk::test
