#pragma once

#include "uikit/cbaseobject.h"
#include "uikit/crect.h"

#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {

class CDrawContext;

// A picture held as a cairo image surface.
class CBitmap : public CBaseObject {
public:
    // An empty (transparent) bitmap of the given size.
    CBitmap(CCoord width, CCoord height);
    // Takes a reference to an image surface.
    explicit CBitmap(cairo_surface_t* surface);
    ~CBitmap() override;

    // Reads a PNG file; null when it cannot be read.
    static CBitmap* loadPNG(const std::string& path);

    CCoord getWidth() const;
    CCoord getHeight() const;

    // Fills rect with the bitmap area that starts at offset, alpha-blended.
    virtual void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0),
                      float alpha = 1.f);

    cairo_surface_t* getSurface() const { return surface; }

private:
    cairo_surface_t* surface{nullptr};
};

} // namespace VSTGUI
