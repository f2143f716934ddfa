// Draws the editor's bitmaps into the folder given as the only argument.
// Positions of the background's panels, knob marks and meter scales match
// plug.uidesc.

#include "shell/bitmapkit.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace Zelk::bitmapkit;

namespace {

constexpr Rgb kAccent = hex(0xf0a83c);
constexpr Rgb kGrid = hex(0xffffff);

constexpr double kWidth = 600, kHeight = 200;

// Knob centres: one row, three columns per panel.
constexpr double kKnobY = 98 + 22;
constexpr double kKnobX[] = {52, 132, 212, 302, 382, 462};
constexpr double kCabinetX = 462;
// The kit's knob sweeps 270 degrees clockwise from 135 (y grows downwards).
constexpr double kStartDegrees = 135, kRangeDegrees = 270;

// The meters: top and height in the editor, linear in amplitude.
constexpr double kMeterTop = 74, kMeterHeight = 110;
constexpr double kMeterLeft = 530, kMeterRight = 570;

double angleOf(double value)
{
    return (kStartDegrees + kRangeDegrees * value) * kPi / 180;
}

void knobMark(cairo_t* cr, double cx, double value, double alpha)
{
    const double a = angleOf(value);
    cairo_move_to(cr, cx + std::cos(a) * 24, kKnobY + std::sin(a) * 24);
    cairo_line_to(cr, cx + std::cos(a) * 27, kKnobY + std::sin(a) * 27);
    setColor(cr, kGrid, alpha);
    cairo_stroke(cr);
}

void knobMarks(cairo_t* cr)
{
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double cx : kKnobX) {
        knobMark(cr, cx, 0.0, 0.25);
        knobMark(cr, cx, 1.0, 0.25);
    }
    // The cabinet knob selects three settings: none below the middle, the
    // first cabinet from the middle and the second only at the end.
    struct Setting {
        double value;
        const char* name;
        double align;
    };
    const Setting settings[] = {{0.0, "OFF", 1.0}, {0.5, "10", 0.5}, {1.0, "12", 0.0}};
    for (const Setting& s : settings) {
        knobMark(cr, kCabinetX, s.value, 0.6);
        const double a = angleOf(s.value);
        text(cr, s.name, kCabinetX + std::cos(a) * 27 + (s.align - 0.5) * -4, kKnobY + std::sin(a) * 31, 6.5,
             kAccent, s.align, true);
    }
}

void meterScale(cairo_t* cr)
{
    cairo_set_line_width(cr, 1);
    const struct {
        double amplitude;
        const char* label;
    } marks[] = {{1.0, "0"}, {0.70710678, "-3"}, {0.5, "-6"}, {0.25, "-12"}};
    for (const auto& m : marks) {
        const double y = std::round(kMeterTop + kMeterHeight * (1 - m.amplitude)) + 0.5;
        cairo_move_to(cr, kMeterLeft - 3, y);
        cairo_line_to(cr, kMeterRight + 3, y);
        setColor(cr, kGrid, m.amplitude == 1.0 ? 0.22 : 0.08);
        cairo_stroke(cr);
        text(cr, m.label, kMeterLeft - 4, y, 6.5, kTextDim, 1.0, false);
    }
}

void background(cairo_t* cr)
{
    windowBackground(cr, kWidth, kHeight, kAccent);
    panel(cr, 12.5, 52.5, 240, 138);
    panel(cr, 262.5, 52.5, 240, 138);
    panel(cr, 512.5, 52.5, 76, 138);
    knobMarks(cr);
    meterScale(cr);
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
    ok = drawBitmap(dir, "bypass.png", 74, 88,
                    [](cairo_t* cr) { pushButton(cr, 74, 22, "BYPASS", hex(0xff7a3d)); }) &&
         ok;
    return ok ? 0 : 1;
}
