#pragma once

#include "uikit/crect.h"

#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI::X11 {

class ChildWindow;
class XcbConnection;

// The window as a cairo surface. The frame paints into its own image (the back
// buffer, drawn exactly as offscreen); only finished rectangles are copied here.
class WindowSurface {
public:
    WindowSurface(XcbConnection& connection, const ChildWindow& window);
    // Lets go of cairo's state for the connection, which must still be open.
    ~WindowSurface();
    WindowSurface(const WindowSurface&) = delete;
    WindowSurface& operator=(const WindowSurface&) = delete;

    bool ok() const;
    // Copies the rectangles of the image to the same place in the window.
    void copy(cairo_surface_t* image, const std::vector<CRect>& rects);

private:
    cairo_surface_t* surface{nullptr};
};

} // namespace VSTGUI::X11
