/*
 * Gives the on-screen tests their shared fixture: one Xvfb for the whole suite, and for each test
 * an XClient connection whose descriptor the HostRunLoop polls. HostedEditor opens a plug-in view
 * in an X window and closes it in the host's order. Helpers read back window pixels and compare
 * them with the editor's offscreen rendering.
 */
#include "onscreenhost.h"

#include "host/editor.h"

#include "pluginterfaces/gui/iplugview.h"

#include <cstdlib>

namespace zelk::test {

using namespace Steinberg;
using namespace std::chrono_literals;

Xvfb* OnScreenTest::server = nullptr;

HostedEditor::HostedEditor(Vst::IEditController* controller, HostRunLoop& loop)
    : plugView(controller->createView(Vst::ViewType::kEditor))
{
    // createView may give no view, and attach and close then return kResultFalse.
    if (plugView)
        plugView->setFrame(&loop);
}

HostedEditor::~HostedEditor()
{
    close();
}

tresult HostedEditor::attach(uint32_t window)
{
    if (!plugView)
        return kResultFalse;
    // The X window ID is passed as the pointer value itself, as kPlatformTypeX11EmbedWindowID
    // expects.
    return plugView->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(window)),
                              kPlatformTypeX11EmbedWindowID);
}

tresult HostedEditor::close()
{
    if (!plugView)
        return kResultFalse;
    const tresult result = plugView->removed();
    plugView->setFrame(nullptr);
    plugView->release();
    // Nulling the view makes a second close, and the destructor after one, return kResultFalse
    // without touching the view.
    plugView = nullptr;
    return result;
}

void OnScreenTest::SetUpTestSuite()
{
    server = new Xvfb;
}

void OnScreenTest::TearDownTestSuite()
{
    delete server;
    server = nullptr;
}

void OnScreenTest::SetUp()
{
    if (!server || !server->running())
        GTEST_SKIP() << "no X server for the on-screen tests: " << (server ? server->why() : "");
    // the editors connect to the display the host runs on, as plug-ins do
    setenv("DISPLAY", server->name().c_str(), 1);
    client = std::make_unique<XClient>(server->name());
    ASSERT_TRUE(client->ok()) << "cannot connect to " << server->name();
    XClient* c = client.get();
    // The host's connection is drained on each loop turn, so its event queue does not grow.
    loop.setExtra(client->fileDescriptor(), [c] { c->drain(); });
}

void OnScreenTest::TearDown()
{
    EXPECT_EQ(loop.eventHandlers(), 0u) << "an event handler stayed registered";
    EXPECT_EQ(loop.timers(), 0u) << "a timer stayed registered";
    // The extra handler is cleared before the client goes, so no later turn calls drain on a freed
    // connection.
    loop.setExtra(-1, nullptr);
    client.reset();
}

uint32_t OnScreenTest::childOf(uint32_t parent)
{
    const auto children = client->children(parent);
    return children.size() == 1 ? children[0] : 0;
}

std::vector<uint32_t> OnScreenTest::settledPixels(uint32_t window, int width, int height)
{
    std::vector<uint32_t> last;
    loop.runUntil(
        [&] {
            auto now = client->pixels(window, width, height);
            // Settled means two reads in a row that are equal and non-empty. After 2000 ms the
            // last read is returned as it is, possibly empty.
            const bool same = !now.empty() && now == last;
            last = std::move(now);
            return same;
        },
        2000ms);
    return last;
}

std::vector<uint32_t> offscreenPixels(Vst::IEditController* controller)
{
    host::Editor editor(controller);
    auto pixels = editor.render();
    for (uint32_t& p : pixels)
        p &= 0xFFFFFFu;
    return pixels;
}

int differingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    // -1 marks pictures of different sizes and is never a count.
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

} // namespace zelk::test
