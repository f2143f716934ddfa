/*
 * Paints with cairo on the caller's context: each helper builds a path, sets a solid or gradient
 * source, then fills or strokes it. drawBitmap creates an ARGB32 surface and lets a callback draw
 * on it; save then writes the PNG and destroys the surface. Controls with several frames stack
 * equal frames vertically, with frame k starting at y = k * h.
 */
#pragma once

// Drawing helpers for the build-time programs that paint the editors'
// bitmaps with cairo: one look (colours, panels, knobs, buttons, switches)
// for every plug-in of the suite.

#include "uikit/cfont.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace Zelk::bitmapkit {

struct Rgb {
    double r, g, b;
};

// Splits 0xRRGGBB into channels scaled to 0..1; 0xFF8000 gives {1.0, 128/255 ≈ 0.502, 0}.
constexpr Rgb hex(unsigned v)
{
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

// Multiplies each channel, so f below 1 darkens; the buttons use 0.6 for a lit edge and 0.25 for
// an unlit LED.
constexpr Rgb scaled(Rgb c, double f)
{
    return {c.r * f, c.g * f, c.b * f};
}

constexpr Rgb kBackTop = hex(0x1a1d22);
constexpr Rgb kBackBottom = hex(0x111317);
constexpr Rgb kHeaderTop = hex(0x262a31);
constexpr Rgb kHeaderBottom = hex(0x1c1f24);
constexpr Rgb kPanel = hex(0x1e2228);
constexpr Rgb kPanelEdge = hex(0x2c323b);
constexpr Rgb kShadow = hex(0x08090b);
constexpr Rgb kButtonTop = hex(0x2e343c);
constexpr Rgb kButtonBottom = hex(0x23272e);
constexpr Rgb kButtonEdge = hex(0x3b424c);
constexpr Rgb kTextDim = hex(0x8b949e);
constexpr Rgb kTextLit = hex(0xeef1f4);

constexpr double kPi = 3.14159265358979323846;

inline void setColor(cairo_t* cr, Rgb c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

inline void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Starting a new sub-path keeps the first arc from being joined to an earlier current point;
    // cairo_arc adds the straight sides between the four corner arcs.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

inline void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    // cairo_set_source takes its own reference, so the pattern can be released at once; the
    // gradient spans y0 to y1 whatever the filled shape's extent.
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// Text whose left edge (align 0), centre (0.5) or right edge (1) is at x,
// vertically centred on cy.
inline void text(cairo_t* cr, const char* s, double x, double cy, double size, Rgb color, double align = 0.5,
                 bool bold = true)
{
    cairo_set_font_face(cr, VSTGUI::getFontFace(bold));
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s, &e);
    setColor(cr, color);
    // The pen moves left by x_advance times align: with align 0.5 and an advance of 40, the text
    // starts 20 left of x. Subtracting y_bearing (negative above the baseline) and half the height
    // puts the ink's middle on cy. Rounding puts the baseline on whole pixels.
    cairo_move_to(cr, std::round(x - e.x_advance * align), std::round(cy - e.y_bearing - e.height / 2));
    cairo_show_text(cr, s);
    // Clears the current point that show_text leaves, so the next shape does not start from the
    // text's end.
    cairo_new_path(cr);
}

// The window background with its header strip and accent mark.
inline void windowBackground(cairo_t* cr, double w, double h, Rgb accent)
{
    cairo_rectangle(cr, 0, 0, w, h);
    verticalGradient(cr, 0, h, kBackTop, kBackBottom);
    cairo_fill(cr);

    // The header fills the top 40 pixels. A 1-pixel shadow line follows at y 40, and the accent
    // mark covers the header's bottom 2 pixels from x 14.
    cairo_rectangle(cr, 0, 0, w, 40);
    verticalGradient(cr, 0, 40, kHeaderTop, kHeaderBottom);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 40, w, 1);
    setColor(cr, kShadow);
    cairo_fill(cr);
    cairo_rectangle(cr, 14, 38, 40, 2);
    setColor(cr, accent);
    cairo_fill(cr);
}

// A panel with a soft drop shadow and a hairline edge.
inline void panel(cairo_t* cr, double x, double y, double w, double h)
{
    // The shadow is the same shape one pixel lower and is drawn first, so the panel covers all of
    // it except a line along the bottom.
    roundedRect(cr, x, y + 1, w, h, 8);
    setColor(cr, kShadow, 0.6);
    cairo_fill(cr);
    roundedRect(cr, x, y, w, h, 8);
    verticalGradient(cr, y, y + h, hex(0x20252b), kPanel);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setColor(cr, kPanelEdge);
    cairo_stroke(cr);
}

inline bool save(cairo_surface_t* surface, const std::string& dir, const char* name)
{
    const std::string path = dir + "/" + name;
    // The surface is destroyed whether or not the write succeeds, so the caller's pointer is never
    // usable afterwards.
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    if (!ok)
        std::fprintf(stderr, "bitmapgen: cannot write %s\n", path.c_str());
    cairo_surface_destroy(surface);
    return ok;
}

template <typename Draw>
bool drawBitmap(const std::string& dir, const char* name, int width, int height, Draw draw)
{
    // The context is destroyed before save, which then destroys the surface as well.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_destroy(cr);
    return save(surface, dir, name);
}

// A 44 x 44 knob cap; the kit draws the corona and the handle over it.
inline void knob(cairo_t* cr)
{
    constexpr double c = 22, r = 13.5;
    cairo_arc(cr, c, c + 1.5, r + 1, 0, 2 * kPi);
    setColor(cr, kShadow, 0.7);
    cairo_fill(cr);

    // The gradient's light centre sits up and left of the cap's centre, at (18, 17), so the cap
    // reads as lit from the top left.
    cairo_pattern_t* p = cairo_pattern_create_radial(c - 4, c - 5, 1, c, c, r);
    const Rgb hi = hex(0x4a515b), lo = hex(0x23272d);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 1);
    setColor(cr, hex(0x0d0f12));
    cairo_stroke(cr);
    // In cairo's downward y, the angles 1.1π to 1.9π span the top of the cap; this faint arc is a
    // highlight just inside the rim.
    cairo_arc(cr, c, c, r - 1.5, 1.1 * kPi, 1.9 * kPi);
    setColor(cr, hex(0xffffff), 0.12);
    cairo_stroke(cr);
}

// One frame of a push button with an LED: y0 is the frame's top.
inline void buttonFrame(cairo_t* cr, double y0, double w, double h, const char* label, Rgb led, bool on,
                        bool pressed)
{
    // The half-pixel inset puts the 1-pixel stroke on whole pixels inside the frame.
    roundedRect(cr, 0.5, y0 + 0.5, w - 1, h - 1, 4);
    if (pressed)
        verticalGradient(cr, y0, y0 + h, hex(0x1c1f24), hex(0x262b32));
    else
        verticalGradient(cr, y0, y0 + h, kButtonTop, kButtonBottom);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setColor(cr, on ? scaled(led, 0.6) : kButtonEdge);
    cairo_stroke(cr);

    // A pressed frame shifts the LED and the label one pixel down and reverses the gradient.
    const double shift = pressed ? 1 : 0;
    const double lx = 11, ly = y0 + h / 2 + shift;
    if (on) {
        cairo_pattern_t* glow = cairo_pattern_create_radial(lx, ly, 0, lx, ly, 7);
        cairo_pattern_add_color_stop_rgba(glow, 0, led.r, led.g, led.b, 0.55);
        cairo_pattern_add_color_stop_rgba(glow, 1, led.r, led.g, led.b, 0);
        cairo_arc(cr, lx, ly, 7, 0, 2 * kPi);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    }
    cairo_arc(cr, lx, ly, 3, 0, 2 * kPi);
    setColor(cr, on ? led : scaled(led, 0.25));
    cairo_fill(cr);

    // The label centres on the middle of the span from x 14 to w, clear of the LED at x 11.
    text(cr, label, (w + 14) / 2, y0 + h / 2 + shift, 9, on ? kTextLit : kTextDim);
}

// Four frames from the top: off, off pressed, on, on pressed.
inline void pushButton(cairo_t* cr, double w, double h, const char* label, Rgb led)
{
    // The order matches pushFrameOffset: a value above 0.5 skips two frames, and a press skips one
    // more.
    buttonFrame(cr, 0 * h, w, h, label, led, false, false);
    buttonFrame(cr, 1 * h, w, h, label, led, false, true);
    buttonFrame(cr, 2 * h, w, h, label, led, true, false);
    buttonFrame(cr, 3 * h, w, h, label, led, true, true);
}

// Two segments; frame 0 lights the left one, frame 1 the right one.
inline void segmentSwitch(cairo_t* cr, double w, double h, const char* left, const char* right)
{
    const double half = w / 2;
    for (int frame = 0; frame < 2; ++frame) {
        const double y0 = frame * h;
        roundedRect(cr, 0.5, y0 + 0.5, w - 1, h - 1, 4);
        verticalGradient(cr, y0, y0 + h, hex(0x1a1d22), hex(0x202429));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1);
        setColor(cr, kButtonEdge);
        cairo_stroke(cr);

        // The lit segment starts at 2 in frame 0 and at half in frame 1. It is half - 2 wide,
        // which leaves a 2-pixel margin at the outer edges.
        const double lx = frame == 0 ? 2 : half;
        roundedRect(cr, lx, y0 + 2, half - 2, h - 4, 3);
        verticalGradient(cr, y0, y0 + h, hex(0x3a7fc0), hex(0x2c6399));
        cairo_fill(cr);

        // Each label centres on its own half, nudged one pixel toward the middle.
        text(cr, left, half / 2 + 1, y0 + h / 2, 9, frame == 0 ? kTextLit : kTextDim);
        text(cr, right, half + half / 2 - 1, y0 + h / 2, 9, frame == 1 ? kTextLit : kTextDim);
    }
}

} // namespace Zelk::bitmapkit
