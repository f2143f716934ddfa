#pragma once

#include <cstdint>

typedef struct xcb_connection_t xcb_connection_t;
typedef struct xcb_screen_t xcb_screen_t;
typedef struct xcb_visualtype_t xcb_visualtype_t;

namespace VSTGUI::X11 {

// One editor's own connection to the X server named by DISPLAY. Editors of
// several instances or bundles never share one.
class XcbConnection {
public:
    XcbConnection();
    ~XcbConnection();
    XcbConnection(const XcbConnection&) = delete;
    XcbConnection& operator=(const XcbConnection&) = delete;

    xcb_connection_t* get() const { return connection; }
    // False once the server is unreachable or the connection broke.
    bool ok() const;
    int fileDescriptor() const;
    void flush() const;
    // Waits until the server has carried out every request sent so far.
    void sync() const;

    // The screen whose root window is root, or null.
    xcb_screen_t* screenOfRoot(uint32_t root) const;
    // The visual of a screen's root window.
    static xcb_visualtype_t* rootVisual(xcb_screen_t* screen);
    // The atom of a name, 0 when the server does not answer.
    uint32_t atom(const char* name) const;

private:
    xcb_connection_t* connection;
};

} // namespace VSTGUI::X11
