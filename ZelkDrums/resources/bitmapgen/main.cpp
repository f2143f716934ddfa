// Draws the editor's bitmaps into the folder given as the only argument.
// Positions of the background's panels and hints match plug.uidesc.

#include "shell/bitmapkit.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace Zelk::bitmapkit;

namespace {

constexpr Rgb kAccent = hex(0xe8a33d);
constexpr Rgb kGrid = hex(0xffffff);

constexpr double kWidth = 590, kHeight = 262;

// The variation knobs: column centres and the rows' hint lines.
constexpr double kColumns[] = {221, 335, 449};
constexpr double kHintRows[] = {143, 235};

struct Hint {
    const char* keys;
};
// Keys that switch each group, in the layout's order: kick, snare, toms / crash, ride, hi-hat.
constexpr Hint kHints[2][3] = {
    {{"KEYS 60 - 68"}, {"KEYS 69 - 76"}, {"KEYS 77 - 80"}},
    {{"KEYS 81 - 84"}, {"KEYS 85 - 90"}, {"KEYS 91 - 95"}},
};

// The velocity meter's column and its scale.
constexpr double kMeterX = 534, kMeterRight = 562, kMeterTop = 78, kMeterHeight = 150;

void velocityScale(cairo_t* cr)
{
    cairo_set_line_width(cr, 1);
    for (int v = 0; v <= 127; v += 32) {
        const double position = v / 127.0;
        const double y = std::round(kMeterTop + kMeterHeight * (1 - position)) + 0.5;
        cairo_move_to(cr, kMeterX - 4, y);
        cairo_line_to(cr, kMeterX - 1, y);
        cairo_move_to(cr, kMeterRight + 1, y);
        cairo_line_to(cr, kMeterRight + 4, y);
        setColor(cr, kGrid, 0.18);
        cairo_stroke(cr);
    }
    const double top = kMeterTop + 0.5, bottom = kMeterTop + kMeterHeight + 0.5;
    for (double y : {top, bottom}) {
        cairo_move_to(cr, kMeterX - 4, y);
        cairo_line_to(cr, kMeterX - 1, y);
        cairo_move_to(cr, kMeterRight + 1, y);
        cairo_line_to(cr, kMeterRight + 4, y);
    }
    setColor(cr, kGrid, 0.18);
    cairo_stroke(cr);
}

// Five pads standing for the kit keys 26 to 30 under the kit knob.
void kitKeys(cairo_t* cr)
{
    constexpr double x0 = 29, y = 182, w = 18, gap = 3;
    for (int i = 0; i < 5; ++i) {
        const double x = x0 + i * (w + gap);
        roundedRect(cr, x + 0.5, y + 0.5, w, 14, 3);
        verticalGradient(cr, y, y + 14, kButtonTop, kButtonBottom);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1);
        setColor(cr, kButtonEdge);
        cairo_stroke(cr);
        char label[4];
        std::snprintf(label, sizeof label, "%d", 26 + i);
        text(cr, label, x + w / 2 + 0.5, y + 7.5, 7, kTextDim, 0.5, false);
    }
    text(cr, "KIT KEYS", 82, 206, 7, kTextDim, 0.5, false);
}

void background(cairo_t* cr)
{
    windowBackground(cr, kWidth, kHeight, kAccent);
    panel(cr, 12.5, 52.5, 140, 198);
    panel(cr, 164.5, 52.5, 342, 198);
    panel(cr, 518.5, 52.5, 60, 198);
    // between the two rows of variations
    cairo_rectangle(cr, 180, 148, 310, 1);
    setColor(cr, kPanelEdge);
    cairo_fill(cr);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            text(cr, kHints[row][column].keys, kColumns[column], kHintRows[row], 7, kTextDim, 0.5, false);
    kitKeys(cr);
    velocityScale(cr);
    text(cr, "24 drums  /  8 stereo outputs  /  notes 31 - 59", kWidth - 14, 20, 9, kTextDim, 1.0, false);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bitmapgen OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = drawBitmap(dir, "background.png", kWidth, kHeight, background);
    ok = drawBitmap(dir, "knob.png", 44, 44, knob) && ok;
    ok = drawBitmap(dir, "kitknob.png", 60, 60,
                    [](cairo_t* cr) {
                        cairo_scale(cr, 60.0 / 44.0, 60.0 / 44.0);
                        knob(cr);
                    }) &&
         ok;
    return ok ? 0 : 1;
}
