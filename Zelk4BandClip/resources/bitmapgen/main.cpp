// Draws the editor's bitmaps into the folder given as the only argument.
// Positions of the background's panels match the layout in plug.uidesc.

#include "shell/bitmapkit.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace Zelk::bitmapkit;

namespace {

constexpr Rgb kAccent = hex(0x4696dc);

void background(cairo_t* cr)
{
    windowBackground(cr, 520, 250, kAccent);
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
    ok = drawBitmap(dir, "bypass.png", 74, 88,
                    [](cairo_t* cr) { pushButton(cr, 74, 22, "BYPASS", hex(0xff7a3d)); }) &&
         ok;
    ok = drawBitmap(dir, "learn.png", 74, 88,
                    [](cairo_t* cr) { pushButton(cr, 74, 22, "LEARN", hex(0x7ed957)); }) &&
         ok;
    ok = drawBitmap(dir, "display.png", 104, 44,
                    [](cairo_t* cr) { segmentSwitch(cr, 104, 22, "WAVE", "CURVE"); }) &&
         ok;
    return ok ? 0 : 1;
}
