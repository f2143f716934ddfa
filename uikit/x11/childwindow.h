#pragma once

#include <cstdint>

typedef struct xcb_visualtype_t xcb_visualtype_t;

namespace VSTGUI::X11 {

class XcbConnection;

// The editor's window inside the host's window: fixed size, no background of
// its own (the editor paints every pixel, so nothing flickers), mapped at once
// and marked as an XEmbed client that wants to be mapped.
class ChildWindow {
public:
    // id() stays 0 when parent is no window of this display.
    ChildWindow(XcbConnection& connection, uint32_t parent, uint16_t width, uint16_t height);
    // Destroys the window unless the server already did.
    ~ChildWindow();
    ChildWindow(const ChildWindow&) = delete;
    ChildWindow& operator=(const ChildWindow&) = delete;

    uint32_t id() const { return window; }
    xcb_visualtype_t* visual() const { return visualType; }
    uint16_t width() const { return w; }
    uint16_t height() const { return h; }

    // The server destroyed the window along with the host's.
    void markGone() { gone = true; }
    bool isGone() const { return gone; }

private:
    bool create(uint32_t parent);

    XcbConnection& connection;
    uint32_t window{0};
    xcb_visualtype_t* visualType{nullptr};
    uint16_t w;
    uint16_t h;
    bool gone{false};
};

} // namespace VSTGUI::X11
