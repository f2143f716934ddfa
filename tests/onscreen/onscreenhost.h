#pragma once

// What the on-screen tests share: a display of their own, the host's X
// connection and run loop, and a plug-in whose editor they attach to windows.

#include "hostrunloop.h"
#include "xclient.h"
#include "xvfb.h"

#include "tests/integration/bundles.h"

#include "host/plugin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelk::test {

// Opens a controller's editor in a window the way a Linux host does:
// createView, setFrame with the run loop, attached; and closes it again with
// removed, setFrame(nullptr) and release.
class HostedEditor {
public:
    HostedEditor(Steinberg::Vst::IEditController* controller, HostRunLoop& loop);
    ~HostedEditor();
    HostedEditor(const HostedEditor&) = delete;
    HostedEditor& operator=(const HostedEditor&) = delete;

    Steinberg::IPlugView* view() const { return plugView; }
    Steinberg::tresult attach(uint32_t window);
    // removed(), then the frame and the view go; returns what removed() said.
    Steinberg::tresult close();

private:
    Steinberg::IPlugView* plugView = nullptr;
};

class OnScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The one child window of parent, or 0.
    uint32_t childOf(uint32_t parent);
    // The window's pixels once they stop changing between run-loop turns.
    std::vector<uint32_t> settledPixels(uint32_t window, int width, int height);

    static Xvfb* server;
    std::unique_ptr<XClient> client;
    HostRunLoop loop;
};

// The offscreen picture of an editor as 0x00RRGGBB, the way the window shows it.
std::vector<uint32_t> offscreenPixels(Steinberg::Vst::IEditController* controller);
// Pixels that differ between two pictures of one size.
int differingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);

} // namespace zelk::test
