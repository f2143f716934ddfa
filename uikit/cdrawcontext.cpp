/*
 * Wraps one cairo context made on a surface, keeping a line width, three colours and a font
 * between calls and applying them as each shape is drawn. Rectangles, ellipses and arcs build a
 * path that strokeOrFill paints with the fill colour, the frame colour or both; lines, text and
 * bitmaps set their own source. saveGlobalState and restoreGlobalState nest around the clipping
 * and translation that containers apply, and restoring reapplies the stored line width.
 */
#include "uikit/cdrawcontext.h"

#include "uikit/cbitmap.h"

#include <cairo.h>
#include <cmath>
#include <numbers>

namespace VSTGUI {
namespace {

// Replaces NaN or infinite input before it reaches cairo.
double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace

CDrawContext::CDrawContext(cairo_surface_t* surface) : cr(cairo_create(surface))
{
    cairo_set_line_width(cr, lineWidth);
}

CDrawContext::~CDrawContext()
{
    cairo_destroy(cr);
}

void CDrawContext::setLineWidth(CCoord width)
{
    // A width that is not finite, or is zero or negative, becomes 1: both 0 and NaN give 1, while
    // 3 stays 3.
    lineWidth = finiteOr(width, 1) > 0 ? width : 1;
    cairo_set_line_width(cr, lineWidth);
}

void CDrawContext::setSourceColor(const CColor& c)
{
    cairo_set_source_rgba(cr, c.red / 255., c.green / 255., c.blue / 255., c.alpha / 255.);
}

void CDrawContext::strokeOrFill(CDrawStyle style)
{
    // When a stroke follows, fill_preserve keeps the path so that the frame colour can stroke the
    // same shape.
    if (style != kDrawStroked) {
        setSourceColor(fillColor);
        if (style == kDrawFilledAndStroked)
            cairo_fill_preserve(cr);
        else
            cairo_fill(cr);
    }
    if (style != kDrawFilled) {
        setSourceColor(frameColor);
        cairo_stroke(cr);
    }
}

void CDrawContext::drawLine(const CPoint& start, const CPoint& end)
{
    // Odd widths sit on pixel centres; square caps make both end pixels whole.
    const double shift = std::fmod(std::round(lineWidth), 2.) == 1. ? 0.5 : 0.;
    setSourceColor(frameColor);
    // Equal end points would stroke nothing, so a square of the line width is filled instead,
    // centred on the shifted point.
    if (start == end) {
        cairo_rectangle(cr, start.x + shift - lineWidth / 2, start.y + shift - lineWidth / 2, lineWidth,
                        lineWidth);
        cairo_fill(cr);
        return;
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_move_to(cr, start.x + shift, start.y + shift);
    cairo_line_to(cr, end.x + shift, end.y + shift);
    cairo_stroke(cr);
    // Going back to butt caps keeps later rectangle and arc strokes from being extended.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style)
{
    // Example: rect (0, 0, 10, 10) with width 2 gives the path (1, 1) of size 8 by 8, whose stroke
    // covers exactly 0 to 10.
    if (style == kDrawFilled)
        cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    else // the stroke stays inside the rectangle
        cairo_rectangle(cr, rect.left + lineWidth / 2, rect.top + lineWidth / 2, rect.getWidth() - lineWidth,
                        rect.getHeight() - lineWidth);
    strokeOrFill(style);
}

void CDrawContext::drawEllipse(const CRect& rect, CDrawStyle style)
{
    drawArc(rect, 0, 360, style);
}

void CDrawContext::drawArc(const CRect& rect, double startAngle, double endAngle, CDrawStyle style)
{
    const double w = rect.getWidth();
    const double h = rect.getHeight();
    // This also rejects NaN sizes, because NaN fails both comparisons.
    if (!(w > 0 && h > 0))
        return;
    constexpr double toRadians = std::numbers::pi / 180.;
    cairo_save(cr);
    cairo_translate(cr, rect.left + w / 2, rect.top + h / 2);
    // The scale turns the unit circle into an ellipse that fits rect; with y pointing down, cairo
    // angles grow clockwise.
    cairo_scale(cr, w / 2, h / 2);
    cairo_new_path(cr);
    // A partial filled arc starts at the centre, which makes a pie slice; a full turn fills the
    // ellipse without a spoke to the centre.
    if (style != kDrawStroked && endAngle - startAngle < 360)
        cairo_move_to(cr, 0, 0);
    cairo_arc(cr, 0, 0, 1, finiteOr(startAngle, 0) * toRadians, finiteOr(endAngle, 0) * toRadians);
    if (style != kDrawStroked)
        cairo_close_path(cr);
    cairo_restore(cr); // the stroke keeps the unscaled line width
    strokeOrFill(style);
}

void CDrawContext::selectFont()
{
    cairo_set_font_face(cr, getFontFace(font.bold));
    // A size that is not finite or not positive falls back to 12.
    cairo_set_font_size(cr, finiteOr(font.size, 12) > 0 ? font.size : 12);
}

CCoord CDrawContext::getStringWidth(const std::string& text)
{
    selectFont();
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

void CDrawContext::drawString(const std::string& text, const CRect& rect, CHoriTxtAlign align)
{
    if (text.empty())
        return;
    selectFont();
    cairo_font_extents_t fontExtents;
    cairo_font_extents(cr, &fontExtents);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    double x = rect.left;
    if (align == kCenterText)
        x = rect.left + (rect.getWidth() - extents.x_advance) / 2;
    else if (align == kRightText)
        x = rect.right - extents.x_advance;
    // Centres the box from ascent to descent vertically: with height 20, ascent 10 and descent 2,
    // the baseline is at top + 14.
    const double y = rect.top + (rect.getHeight() + fontExtents.ascent - fontExtents.descent) / 2;
    setSourceColor(fontColor);
    cairo_move_to(cr, std::round(x), std::round(y));
    cairo_show_text(cr, text.c_str());
    // Drops the current point that show_text leaves, so the next shape starts a fresh path.
    cairo_new_path(cr);
}

void CDrawContext::drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset, float alpha)
{
    if (!bitmap || !bitmap->getSurface() || dest.isEmpty())
        return;
    // A NaN alpha paints nothing; any other value is clamped to 0..1.
    const double a = std::isnan(alpha) ? 0. : std::clamp(static_cast<double>(alpha), 0., 1.);
    cairo_save(cr);
    cairo_rectangle(cr, dest.left, dest.top, dest.getWidth(), dest.getHeight());
    cairo_clip(cr);
    // Placing the surface origin at dest minus offset puts the offset pixel at dest's top-left
    // corner; nearest filtering copies pixels without smoothing.
    cairo_set_source_surface(cr, bitmap->getSurface(), dest.left - offset.x, dest.top - offset.y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(cr, a);
    cairo_restore(cr);
}

void CDrawContext::saveGlobalState()
{
    cairo_save(cr);
}

void CDrawContext::restoreGlobalState()
{
    cairo_restore(cr);
    // cairo_restore also brings back the line width saved earlier, so lineWidth is reapplied to
    // keep cairo in step with a setLineWidth made after the save.
    cairo_set_line_width(cr, lineWidth);
}

void CDrawContext::clipToRect(const CRect& rect)
{
    cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_clip(cr);
}

void CDrawContext::translate(const CPoint& offset)
{
    cairo_translate(cr, offset.x, offset.y);
}

} // namespace VSTGUI
