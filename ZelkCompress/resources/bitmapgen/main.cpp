// Draws the editor's bitmaps into the folder given as the only argument.
// Positions of the background's panels and scales match plug.uidesc.

#include "shell/bitmapkit.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace Zelk::bitmapkit;

namespace {

constexpr Rgb kAccent = hex(0x27b6d6);
constexpr Rgb kGrid = hex(0xffffff);

constexpr double kWidth = 600, kHeight = 260;

// The level meters: top and height in the editor, and their dB scales.
constexpr double kMeterTop = 78, kMeterHeight = 150;
constexpr double kLevelsX = 498, kLevelsRight = 536; // input and output meters
constexpr double kReductionX = 556, kReductionRight = 574;

// Position 0 is the meter's bottom, y 228, and position 1 its top, y 78.
double meterY(double position)
{
    return kMeterTop + kMeterHeight * (1 - position);
}

void meterScales(cairo_t* cr)
{
    cairo_set_line_width(cr, 1);
    // input and output: -36..+12 dB
    for (int dB = 12; dB >= -36; dB -= 12) {
        // Adding 36 and dividing by 48 maps -36..+12 dB onto 0..1. Rounding and then adding 0.5
        // centres the one-pixel line on a pixel row: 0 dB gives 115.5, rounded to 116, so the line
        // lies at 116.5.
        const double y = std::round(meterY((dB + 36) / 48.0)) + 0.5;
        cairo_move_to(cr, kLevelsX - 3, y);
        cairo_line_to(cr, kLevelsRight + 2, y);
        // The 0 dB line is drawn brighter than the other lines.
        setColor(cr, kGrid, dB == 0 ? 0.22 : 0.08);
        cairo_stroke(cr);
        char label[8];
        // Positive levels get an explicit plus sign, and eight chars hold the longest label,
        // "-36".
        std::snprintf(label, sizeof label, dB > 0 ? "+%d" : "%d", dB);
        text(cr, label, kLevelsX - 4, y, 7, kTextDim, 1.0, false);
    }
    // gain reduction: 0..18 dB
    for (int dB = 0; dB <= 18; dB += 6) {
        // 0 dB of reduction sits at the meter's bottom and 18 dB at its top. For example, 6 dB
        // gives 78 + 150 x 2/3 = 178, so its line lies at 178.5.
        const double y = std::round(meterY(dB / 18.0)) + 0.5;
        cairo_move_to(cr, kReductionX - 2, y);
        cairo_line_to(cr, kReductionRight + 3, y);
        setColor(cr, kGrid, 0.08);
        cairo_stroke(cr);
        char label[8];
        std::snprintf(label, sizeof label, "%d", dB);
        // These labels stand to the right of the reduction meter, while the level labels stand to
        // the left of theirs.
        text(cr, label, kReductionRight + 5, y, 7, kTextDim, 0.0, false);
    }
}

void background(cairo_t* cr)
{
    windowBackground(cr, kWidth, kHeight, kAccent);
    panel(cr, 12.5, 52.5, 172, 196);
    panel(cr, 196.5, 52.5, 272, 196);
    panel(cr, 480.5, 52.5, 107, 196);
    // between the level row and the time row
    cairo_rectangle(cr, 210, 144, 244, 1);
    setColor(cr, kPanelEdge);
    cairo_fill(cr);
    meterScales(cr);
}

// Window x 18..117, y 17..118 is left clear for the plot.
void diagramFrame(cairo_t* cr)
{
    constexpr double size = 136, wx = 18, wy = 17, ww = 100, wh = 102;
    // Under the even-odd rule the inner rectangle cuts a hole in the outer one. The panel colour
    // then fills only the frame and leaves the plot window clear.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, size, size);
    cairo_rectangle(cr, wx, wy, ww, wh);
    setColor(cr, kPanel);
    cairo_fill(cr);
    // Cairo's default rule is restored so that later fills behave normally again.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);

    cairo_set_line_width(cr, 1);
    // Two nested one-pixel outlines surround the window, and the outer one lies a pixel further
    // out than the inner shadow line.
    cairo_rectangle(cr, wx - 1.5, wy - 1.5, ww + 3, wh + 3);
    setColor(cr, hex(0x3a414b));
    cairo_stroke(cr);
    cairo_rectangle(cr, wx - 0.5, wy - 0.5, ww + 1, wh + 1);
    setColor(cr, kShadow);
    cairo_stroke(cr);

    // 6 dB lines of the level scale: row 98 - trunc(position x 98)
    const int rows[] = {0, 33, 66, 98};
    const char* marks[] = {"0", "-6", "-12", "-18"};
    for (int i = 0; i < 4; ++i) {
        // The rows come from positions 1, 2/3, 1/3 and 0. For example, -6 dB gives 98 -
        // trunc(65.33) = 33. Plot row 0 is y 18, one pixel below the window top.
        const double y = 18 + rows[i] + 0.5;
        // Only -6 and -12 get grid lines; 0 and -18 are marked by their labels alone.
        if (i > 0 && i < 3) {
            cairo_move_to(cr, wx, y);
            cairo_line_to(cr, wx + ww, y);
            setColor(cr, kGrid, 0.07);
            cairo_stroke(cr);
        }
        text(cr, marks[i], wx - 3, y, 6.5, kTextDim, 1.0, false);
    }
    text(cr, "dB", wx + ww + 3, wy + 4, 6.5, kTextDim, 0.0, false);
}

} // namespace

int main(int argc, char** argv)
{
    // The exit code is 2 for a wrong argument count, 1 when any bitmap failed, and 0 otherwise.
    if (argc != 2) {
        std::fprintf(stderr, "usage: bitmapgen OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = drawBitmap(dir, "background.png", kWidth, kHeight, background);
    // drawBitmap is called before the && ok test, so one failed bitmap does not stop the later
    // ones from being drawn, and ok stays false once any call fails.
    ok = drawBitmap(dir, "diagramframe.png", 136, 136, diagramFrame) && ok;
    ok = drawBitmap(dir, "knob.png", 44, 44, knob) && ok;
    ok = drawBitmap(dir, "bypass.png", 74, 88,
                    [](cairo_t* cr) { pushButton(cr, 74, 22, "BYPASS", hex(0xff7a3d)); }) &&
         ok;
    ok = drawBitmap(dir, "peek.png", 84, 88,
                    [](cairo_t* cr) { pushButton(cr, 84, 22, "PEEK", hex(0xfabf00)); }) &&
         ok;
    ok = drawBitmap(dir, "display.png", 104, 44,
                    [](cairo_t* cr) { segmentSwitch(cr, 104, 22, "WAVE", "CURVE"); }) &&
         ok;
    ok =
        drawBitmap(dir, "knee.png", 84, 44, [](cairo_t* cr) { segmentSwitch(cr, 84, 22, "HARD", "SOFT"); }) &&
        ok;
    ok = drawBitmap(dir, "detect.png", 84, 44,
                    [](cairo_t* cr) { segmentSwitch(cr, 84, 22, "PEAK", "RMS"); }) &&
         ok;
    return ok ? 0 : 1;
}
