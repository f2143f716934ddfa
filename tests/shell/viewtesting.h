/*
 * Shared helpers for the view tests. Owned hands kit objects back through forget instead of
 * delete. RecordingListener turns a control's begin, change and end calls into strings a test can
 * compare. Canvas wraps a cairo ARGB32 image in a draw context and reads single pixels back, while
 * rowCodedBitmap makes a bitmap whose green channel names its row, so a drawn pixel shows which
 * bitmap row it came from. The stream operators let gtest print colours and rects in failure
 * messages.
 */
#pragma once

#include "uikit/cbaseobject.h"
#include "uikit/cbitmap.h"
#include "uikit/ccolor.h"
#include "uikit/ccontrol.h"
#include "uikit/cdrawcontext.h"

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace viewtesting {

// Kit objects go back through their reference count, not delete.
struct Forget {
    void operator()(VSTGUI::CBaseObject* object) const { object->forget(); }
};
// A unique_ptr that calls forget on the object, so it releases exactly one reference.
template <typename T> using Owned = std::unique_ptr<T, Forget>;

// Writes a control's edits as text: "begin", "change 1.00", "end".
struct RecordingListener : VSTGUI::IControlListener {
    std::vector<std::string> events;

    void valueChanged(VSTGUI::CControl* c) override
    {
        char line[32];
        // The value is printed with two decimals, so 1 becomes "change 1.00" and 0.3 becomes
        // "change 0.30".
        std::snprintf(line, sizeof line, "change %.2f", static_cast<double>(c->getValue()));
        events.emplace_back(line);
    }
    void controlBeginEdit(VSTGUI::CControl*) override { events.emplace_back("begin"); }
    void controlEndEdit(VSTGUI::CControl*) override { events.emplace_back("end"); }
};

// An image to draw views into, cleared to transparent.
class Canvas {
public:
    // The draw context is built on the surface, so the surface member must be made first, and it
    // is declared first.
    Canvas(int width, int height)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
          context(std::make_unique<VSTGUI::CDrawContext>(surface))
    {
    }
    ~Canvas()
    {
        // The surface is destroyed in this body, before the members go, so the context built on it
        // has to be dropped first.
        context.reset();
        cairo_surface_destroy(surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    VSTGUI::CDrawContext* get() const { return context.get(); }

    // The pixel's colour, un-premultiplied.
    VSTGUI::CColor at(int x, int y) const
    {
        // Flushing commits any pending drawing to the image memory before its raw bytes are read.
        cairo_surface_flush(surface);
        const unsigned char* row =
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        uint32_t p;
        // Each ARGB32 pixel is one native 32-bit word with alpha in the top byte. memcpy reads it
        // without assuming the row address is aligned.
        std::memcpy(&p, row + x * 4, 4);
        const uint32_t a = p >> 24;
        // Cairo stores channels premultiplied by alpha, so each channel is scaled back with
        // rounding. For example, a = 128 and v = 64 give (16320 + 64) / 128 = 128. A pixel with
        // alpha 0 gives 0 in every channel.
        auto channel = [a](uint32_t v) { return static_cast<uint8_t>(a ? (v * 255 + a / 2) / a : 0); };
        return VSTGUI::CColor(channel((p >> 16) & 0xFF), channel((p >> 8) & 0xFF), channel(p & 0xFF),
                              static_cast<uint8_t>(a));
    }

private:
    cairo_surface_t* surface;
    std::unique_ptr<VSTGUI::CDrawContext> context;
};

// A bitmap whose row y is the opaque colour (0, y, 0): a drawn pixel tells
// which bitmap row it came from.
inline VSTGUI::CBitmap* rowCodedBitmap(int width, int height)
{
    auto* bitmap = new VSTGUI::CBitmap(width, height);
    cairo_t* cr = cairo_create(bitmap->getSurface());
    for (int y = 0; y < height; ++y) {
        // Green y / 255 gives row y the green value y, as long as y is at most 255. For example,
        // row 40 reads back as green 40.
        cairo_set_source_rgb(cr, 0, y / 255.0, 0);
        cairo_rectangle(cr, 0, y, width, 1);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    // Flushing commits the fill to the bitmap's surface before the bitmap is drawn anywhere.
    cairo_surface_flush(bitmap->getSurface());
    return bitmap;
}

} // namespace viewtesting

namespace VSTGUI {
// Prints a colour as (r, g, b, a), so a failed pixel check shows all four channels.
inline std::ostream& operator<<(std::ostream& os, const CColor& c)
{
    return os << "(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ", " << int(c.alpha)
              << ")";
}
} // namespace VSTGUI

namespace VSTGUI {
// Prints a rect as [left, top, right, bottom] for failed size checks.
inline std::ostream& operator<<(std::ostream& os, const CRect& r)
{
    return os << "[" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "]";
}
} // namespace VSTGUI
