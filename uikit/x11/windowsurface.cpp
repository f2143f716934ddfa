/*
 * Wraps the child window as a cairo XCB surface and copies rectangles of an image surface onto it.
 * The constructor leaves the surface null when the window has no id or visual, so ok() covers both
 * that and a cairo failure. The destructor finishes cairo's device for the connection, so it has
 * to run before that connection closes.
 */
#include "uikit/x11/windowsurface.h"

#include "uikit/x11/childwindow.h"
#include "uikit/x11/xcbconnection.h"

#include <cairo-xcb.h>
#include <cairo.h>

namespace VSTGUI::X11 {

WindowSurface::WindowSurface(XcbConnection& connection, const ChildWindow& window)
{
    if (window.id() && window.visual())
        surface = cairo_xcb_surface_create(connection.get(), window.id(), window.visual(), window.width(),
                                           window.height());
}

WindowSurface::~WindowSurface()
{
    if (!surface)
        return;
    // cairo keeps one device per connection until it is finished; without this
    // it would outlive the connection.
    cairo_device_t* device = cairo_device_reference(cairo_surface_get_device(surface));
    cairo_surface_destroy(surface);
    if (device) {
        cairo_device_finish(device);
        cairo_device_destroy(device);
    }
}

bool WindowSurface::ok() const
{
    return surface && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
}

void WindowSurface::copy(cairo_surface_t* image, const std::vector<CRect>& rects)
{
    if (!ok() || !image || rects.empty())
        return;
    cairo_t* cr = cairo_create(surface);
    // Source replaces the window's pixels instead of blending, so transparent parts of the image
    // do not leave old content showing through.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, image, 0, 0);
    // All rectangles join one path, so a single fill copies them together.
    for (const CRect& r : rects)
        cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

} // namespace VSTGUI::X11
