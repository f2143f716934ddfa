/*
 * Owns one XCB connection to the default display and wraps the few calls the window code makes on
 * it. flush, sync, screenOfRoot and atom check ok() first, so on a failed or broken connection
 * flush and sync do nothing and the lookups give null or 0.
 */
#include "uikit/x11/xcbconnection.h"

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace VSTGUI::X11 {

XcbConnection::XcbConnection() : connection(xcb_connect(nullptr, nullptr)) {}

XcbConnection::~XcbConnection()
{
    // xcb_connect hands out an error object even on failure; it is freed the same way
    xcb_disconnect(connection);
}

bool XcbConnection::ok() const
{
    return connection && xcb_connection_has_error(connection) == 0;
}

int XcbConnection::fileDescriptor() const
{
    return xcb_get_file_descriptor(connection);
}

void XcbConnection::flush() const
{
    if (ok())
        xcb_flush(connection);
}

void XcbConnection::sync() const
{
    // Asking for the input focus and waiting for the reply is a round trip; the server answers
    // requests in order, so once it returns every earlier request is done. The reply itself is
    // dropped.
    if (ok())
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

xcb_screen_t* XcbConnection::screenOfRoot(uint32_t root) const
{
    if (!ok())
        return nullptr;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it))
        if (it.data->root == root)
            return it.data;
    return nullptr;
}

xcb_visualtype_t* XcbConnection::rootVisual(xcb_screen_t* screen)
{
    // Walks every depth's visual list for the screen's root visual id; null if none matches.
    for (auto depth = xcb_screen_allowed_depths_iterator(screen); depth.rem; xcb_depth_next(&depth))
        for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem; xcb_visualtype_next(&visual))
            if (visual.data->visual_id == screen->root_visual)
                return visual.data;
    return nullptr;
}

uint32_t XcbConnection::atom(const char* name) const
{
    if (!ok())
        return 0;
    // only_if_exists is 0, so the server creates the atom when the name is new.
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const uint32_t result = reply ? reply->atom : 0;
    std::free(reply);
    return result;
}

} // namespace VSTGUI::X11
