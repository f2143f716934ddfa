/*
 * Shared test helpers. One is a listener that turns control edits into comparable text lines.
 * Another reads un-premultiplied pixels from cairo ARGB32 surfaces. There is also a bitmap whose
 * rows encode their own index, and stream operators so gtest can print colours and rectangles in
 * failure messages.
 */
#pragma once

#include "uikit/cbitmap.h"
#include "uikit/ccolor.h"
#include "uikit/ccontrol.h"
#include "uikit/cdrawcontext.h"

#include <cairo.h>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace zelktest {

using namespace VSTGUI;

// Records a control's edits as text: "begin 7", "change 7 1.00", "end 7".
struct RecordingListener : IControlListener {
    // One line per callback, in call order, so tests can compare the whole vector.
    std::vector<std::string> events;

    void record(const char* what, CControl* c, bool withValue = false)
    {
        // 64 bytes hold the verb, the tag and a two-decimal value. snprintf truncates anything
        // longer.
        char line[64];
        if (withValue)
            std::snprintf(line, sizeof(line), "%s %d %.2f", what, c->getTag(), c->getValue());
        else
            std::snprintf(line, sizeof(line), "%s %d", what, c->getTag());
        events.push_back(line);
    }
    void valueChanged(CControl* c) override { record("change", c, true); }
    void controlBeginEdit(CControl* c) override { record("begin", c); }
    void controlEndEdit(CControl* c) override { record("end", c); }
};

// Un-premultiplied colour of one pixel of an ARGB32 image.
inline CColor pixelAt(cairo_surface_t* surface, int x, int y)
{
    // Makes pending cairo drawing visible in the raw data before it is read.
    cairo_surface_flush(surface);
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    uint32_t p;
    // ARGB32 pixels are native-endian 32-bit words, so alpha is the top byte on either byte order.
    std::memcpy(&p, row + x * 4, 4);
    const uint8_t a = p >> 24;
    // Undoes premultiplication with rounding. At alpha 128 a stored 64 becomes (64 x 255 + 64) /
    // 128 = 128. A fully transparent pixel reads as all zeros.
    auto channel = [a](uint32_t v) { return a ? static_cast<uint8_t>((v * 255 + a / 2) / a) : uint8_t(0); };
    return CColor(channel((p >> 16) & 0xFF), channel((p >> 8) & 0xFF), channel(p & 0xFF), a);
}

// A bitmap whose row y is filled with the colour (0, y, 0).
inline CBitmap* rowCodedBitmap(int width, int height)
{
    auto* bitmap = new CBitmap(width, height);
    cairo_t* cr = cairo_create(bitmap->getSurface());
    for (int y = 0; y < height; ++y) {
        // Row y reads back as green y only while y stays within 0..255.
        cairo_set_source_rgb(cr, 0, y / 255., 0);
        cairo_rectangle(cr, 0, y, width, 1);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(bitmap->getSurface());
    return bitmap;
}

} // namespace zelktest

namespace VSTGUI {
// Lets gtest messages show a CColor as (r, g, b, a).
inline std::ostream& operator<<(std::ostream& os, const CColor& c)
{
    return os << "(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ", " << int(c.alpha)
              << ")";
}
inline std::ostream& operator<<(std::ostream& os, const CRect& r)
{
    return os << "[" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "]";
}
} // namespace VSTGUI
