#pragma once

#include "uikit/ccolor.h"
#include "uikit/cfont.h"
#include "uikit/crect.h"

#include <string>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {

class CBitmap;

enum CDrawStyle : int32 { kDrawStroked = 0, kDrawFilled, kDrawFilledAndStroked };

enum CHoriTxtAlign : int32 { kLeftText = 0, kCenterText, kRightText };

// Drawing onto a cairo surface. Coordinates are pixels; a stroke of odd width
// through integer coordinates covers whole pixels, so a line from (x, y0) to
// (x, y1) colours exactly the pixels of column x from y0 to y1.
class CDrawContext {
public:
    explicit CDrawContext(cairo_surface_t* surface);
    ~CDrawContext();
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    void setLineWidth(CCoord width);
    CCoord getLineWidth() const { return lineWidth; }
    void setFrameColor(const CColor& color) { frameColor = color; }
    const CColor& getFrameColor() const { return frameColor; }
    void setFillColor(const CColor& color) { fillColor = color; }
    const CColor& getFillColor() const { return fillColor; }
    void setFontColor(const CColor& color) { fontColor = color; }
    const CColor& getFontColor() const { return fontColor; }
    void setFont(const CFontDesc& font) { this->font = font; }
    const CFontDesc& getFont() const { return font; }

    void drawLine(const CPoint& start, const CPoint& end);
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked);
    // Angles in degrees, 0 at three o'clock, growing clockwise.
    void drawArc(const CRect& rect, double startAngle, double endAngle, CDrawStyle style = kDrawStroked);
    void drawString(const std::string& text, const CRect& rect, CHoriTxtAlign align = kCenterText);
    CCoord getStringWidth(const std::string& text);
    // Fills dest with the bitmap area that starts at offset, blended with alpha.
    void drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint(0, 0),
                    float alpha = 1.f);

    // State stack, clipping (intersecting) and origin moves used by containers.
    void saveGlobalState();
    void restoreGlobalState();
    void clipToRect(const CRect& rect);
    void translate(const CPoint& offset);

    cairo_t* getCairo() const { return cr; }

private:
    void setSourceColor(const CColor& color);
    void strokeOrFill(CDrawStyle style);
    void selectFont();

    cairo_t* cr;
    CCoord lineWidth{1};
    CColor frameColor{kBlackCColor};
    CColor fillColor{kWhiteCColor};
    CColor fontColor{kWhiteCColor};
    CFontDesc font;
};

} // namespace VSTGUI
