// Draws the editor's bitmaps into the folder given as the only argument.
// Positions of the background's panels match the layout in plug.uidesc.

#include "uikit/cfont.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

struct Rgb {
    double r, g, b;
};

constexpr Rgb hex(unsigned v)
{
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

constexpr Rgb kBackTop = hex(0x1a1d22);
constexpr Rgb kBackBottom = hex(0x111317);
constexpr Rgb kHeaderTop = hex(0x262a31);
constexpr Rgb kHeaderBottom = hex(0x1c1f24);
constexpr Rgb kPanel = hex(0x1e2228);
constexpr Rgb kPanelEdge = hex(0x2c323b);
constexpr Rgb kShadow = hex(0x08090b);
constexpr Rgb kAccent = hex(0x4696dc);
constexpr Rgb kButtonTop = hex(0x2e343c);
constexpr Rgb kButtonBottom = hex(0x23272e);
constexpr Rgb kButtonEdge = hex(0x3b424c);
constexpr Rgb kTextDim = hex(0x8b949e);
constexpr Rgb kTextLit = hex(0xeef1f4);

constexpr double kPi = 3.14159265358979323846;

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void centeredText(cairo_t* cr, const char* text, double cx, double cy, double size, Rgb color)
{
    cairo_set_font_face(cr, VSTGUI::getFontFace(true));
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    setColor(cr, color);
    cairo_move_to(cr, std::round(cx - e.x_advance / 2), std::round(cy - e.y_bearing - e.height / 2));
    cairo_show_text(cr, text);
    cairo_new_path(cr);
}

// A panel with a soft drop shadow and a hairline edge.
void panel(cairo_t* cr, double x, double y, double w, double h)
{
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

bool save(cairo_surface_t* surface, const std::string& dir, const char* name)
{
    const std::string path = dir + "/" + name;
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    if (!ok)
        std::fprintf(stderr, "bitmapgen: cannot write %s\n", path.c_str());
    cairo_surface_destroy(surface);
    return ok;
}

template <typename Draw>
bool drawBitmap(const std::string& dir, const char* name, int width, int height, Draw draw)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_destroy(cr);
    return save(surface, dir, name);
}

void background(cairo_t* cr)
{
    constexpr double w = 520, h = 250;
    cairo_rectangle(cr, 0, 0, w, h);
    verticalGradient(cr, 0, h, kBackTop, kBackBottom);
    cairo_fill(cr);

    cairo_rectangle(cr, 0, 0, w, 40);
    verticalGradient(cr, 0, 40, kHeaderTop, kHeaderBottom);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 40, w, 1);
    setColor(cr, kShadow);
    cairo_fill(cr);
    cairo_rectangle(cr, 14, 38, 40, 2);
    setColor(cr, kAccent);
    cairo_fill(cr);

    panel(cr, 12.5, 52.5, 160, 186);
    panel(cr, 184.5, 52.5, 324, 186);
    // the diagram's screen, under its plot (container at 28, 74; plot 15..113, 16..114)
    cairo_rectangle(cr, 28 + 15, 74 + 16, 99, 99);
    setColor(cr, hex(0x0b0d10));
    cairo_fill(cr);
    // between the limit row and the gain row
    cairo_rectangle(cr, 198, 144, 296, 1);
    setColor(cr, kPanelEdge);
    cairo_fill(cr);
}

// Lies over the graph: the plot x 15..113, y 16..114 stays clear but for
// faint scale lines; the screen under it is part of the background.
void diagramFrame(cairo_t* cr)
{
    constexpr double wx = 15, wy = 16, ww = 99, wh = 99;

    // the screen's bezel
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, wx - 1.5, wy - 1.5, ww + 3, wh + 3);
    setColor(cr, hex(0x3a414b));
    cairo_stroke(cr);
    cairo_rectangle(cr, wx - 0.5, wy - 0.5, ww + 1, wh + 1);
    setColor(cr, kShadow);
    cairo_stroke(cr);

    // quarter lines of the level scale
    for (int q = 1; q < 4; ++q) {
        const double y = wy + std::round(98 - q * 24.5) + 0.5;
        cairo_move_to(cr, wx, y);
        cairo_line_to(cr, wx + ww, y);
    }
    setColor(cr, hex(0xffffff), 0.07);
    cairo_stroke(cr);

    // scale marks beside the screen
    cairo_set_font_face(cr, VSTGUI::getFontFace(false));
    cairo_set_font_size(cr, 7);
    setColor(cr, kTextDim);
    const char* marks[] = {"0", "", ".5", "", "1"};
    for (int q = 0; q <= 4; ++q) {
        if (!*marks[q])
            continue;
        const double y = wy + 98 - q * 24.5;
        cairo_text_extents_t e;
        cairo_text_extents(cr, marks[q], &e);
        cairo_move_to(cr, std::round(wx - 4 - e.x_advance), std::round(y + 2.5));
        cairo_show_text(cr, marks[q]);
    }
    cairo_new_path(cr);
}

void knob(cairo_t* cr)
{
    constexpr double c = 22, r = 13.5;
    cairo_arc(cr, c, c + 1.5, r + 1, 0, 2 * kPi);
    setColor(cr, kShadow, 0.7);
    cairo_fill(cr);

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
    cairo_arc(cr, c, c, r - 1.5, 1.1 * kPi, 1.9 * kPi);
    setColor(cr, hex(0xffffff), 0.12);
    cairo_stroke(cr);
}

// One frame of a push button: y0 is the frame's top.
void buttonFrame(cairo_t* cr, double y0, double w, double h, const char* text, Rgb led, bool on, bool pressed)
{
    roundedRect(cr, 0.5, y0 + 0.5, w - 1, h - 1, 4);
    if (pressed)
        verticalGradient(cr, y0, y0 + h, hex(0x1c1f24), hex(0x262b32));
    else
        verticalGradient(cr, y0, y0 + h, kButtonTop, kButtonBottom);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setColor(cr, on ? Rgb{led.r * 0.6, led.g * 0.6, led.b * 0.6} : kButtonEdge);
    cairo_stroke(cr);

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
    if (on)
        setColor(cr, led);
    else
        setColor(cr, Rgb{led.r * 0.25, led.g * 0.25, led.b * 0.25});
    cairo_fill(cr);

    centeredText(cr, text, (w + 14) / 2, y0 + h / 2 + shift, 9, on ? kTextLit : kTextDim);
}

// Frames from the top: off, off pressed, on, on pressed.
void pushButton(cairo_t* cr, const char* text, Rgb led)
{
    constexpr double w = 74, h = 22;
    buttonFrame(cr, 0 * h, w, h, text, led, false, false);
    buttonFrame(cr, 1 * h, w, h, text, led, false, true);
    buttonFrame(cr, 2 * h, w, h, text, led, true, false);
    buttonFrame(cr, 3 * h, w, h, text, led, true, true);
}

// Two segments; frame 0 lights the left one, frame 1 the right one.
void segmentSwitch(cairo_t* cr, const char* left, const char* right)
{
    constexpr double w = 104, h = 22, half = w / 2;
    for (int frame = 0; frame < 2; ++frame) {
        const double y0 = frame * h;
        roundedRect(cr, 0.5, y0 + 0.5, w - 1, h - 1, 4);
        verticalGradient(cr, y0, y0 + h, hex(0x1a1d22), hex(0x202429));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1);
        setColor(cr, kButtonEdge);
        cairo_stroke(cr);

        const double lx = frame == 0 ? 2 : half;
        roundedRect(cr, lx, y0 + 2, half - 2, h - 4, 3);
        verticalGradient(cr, y0, y0 + h, hex(0x3a7fc0), hex(0x2c6399));
        cairo_fill(cr);

        centeredText(cr, left, half / 2 + 1, y0 + h / 2, 9, frame == 0 ? kTextLit : kTextDim);
        centeredText(cr, right, half + half / 2 - 1, y0 + h / 2, 9, frame == 1 ? kTextLit : kTextDim);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bitmapgen OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = drawBitmap(dir, "background.png", 520, 250, background);
    ok = drawBitmap(dir, "diagramframe.png", 128, 130, diagramFrame) && ok;
    ok = drawBitmap(dir, "knob.png", 44, 44, knob) && ok;
    ok = drawBitmap(dir, "bypass.png", 74, 88, [](cairo_t* cr) { pushButton(cr, "BYPASS", hex(0xff7a3d)); }) && ok;
    ok = drawBitmap(dir, "learn.png", 74, 88, [](cairo_t* cr) { pushButton(cr, "LEARN", hex(0x7ed957)); }) && ok;
    ok = drawBitmap(dir, "display.png", 104, 44, [](cairo_t* cr) { segmentSwitch(cr, "WAVE", "CURVE"); }) && ok;
    return ok ? 0 : 1;
}
