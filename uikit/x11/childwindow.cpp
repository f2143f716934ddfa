#include "uikit/x11/childwindow.h"

#include "uikit/x11/xcbconnection.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace VSTGUI::X11 {
namespace {

// Keys arrive when the host gives the window the input focus (XEmbed hosts
// do); the window never takes it itself.
constexpr uint32_t kEventMask =
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
    XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_KEY_PRESS |
    XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
constexpr uint32_t kXEmbedVersion = 0;
constexpr uint32_t kXEmbedMapped = 1;

// X resource ids use the low 29 bits.
bool plausibleWindowId(uint32_t id)
{
    return id != 0 && (id & 0xE0000000u) == 0;
}

} // namespace

ChildWindow::ChildWindow(XcbConnection& connection, uint32_t parent, uint16_t width, uint16_t height)
    : connection(connection), w(width), h(height)
{
    if (!create(parent))
        window = 0;
}

ChildWindow::~ChildWindow()
{
    if (window && !gone && connection.ok())
        xcb_destroy_window(connection.get(), window);
}

bool ChildWindow::create(uint32_t parent)
{
    if (!plausibleWindowId(parent) || w == 0 || h == 0 || !connection.ok())
        return false;
    xcb_connection_t* c = connection.get();
    // The parent tells the screen; a stale or foreign id ends here.
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, parent), nullptr);
    if (!geometry)
        return false;
    xcb_screen_t* screen = connection.screenOfRoot(geometry->root);
    std::free(geometry);
    if (!screen || !(visualType = XcbConnection::rootVisual(screen)))
        return false;

    // Root depth and visual with explicit border and colormap, so a parent of
    // another depth (an ARGB host window) still takes the child.
    window = xcb_generate_id(c);
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, screen->black_pixel, kEventMask,
                               screen->default_colormap};
    xcb_generic_error_t* error = xcb_request_check(
        c, xcb_create_window_checked(
               c, screen->root_depth, window, parent, 0, 0, w, h, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
               screen->root_visual,
               XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP, values));
    if (error) {
        std::free(error);
        window = 0;
        return false;
    }
    if (const uint32_t xembedInfo = connection.atom("_XEMBED_INFO")) {
        const uint32_t info[] = {kXEmbedVersion, kXEmbedMapped};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, xembedInfo, xembedInfo, 32, 2, info);
    }
    xcb_map_window(c, window);
    connection.flush();
    return true;
}

} // namespace VSTGUI::X11
