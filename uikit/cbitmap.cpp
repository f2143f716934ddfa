/*
 * Wraps a cairo ARGB32 image surface, and each CBitmap holds one cairo reference that its
 * destructor drops. Sizes become whole pixel counts before the surface is made. PNGs load through
 * cairo, and draw hands the bitmap to a draw context.
 */
#include "uikit/cbitmap.h"

#include "uikit/cdrawcontext.h"

#include <cairo.h>
#include <cmath>

namespace VSTGUI {
namespace {

int pixelSize(CCoord value)
{
    // cairo refuses image sides above 32767
    return std::isfinite(value) ? static_cast<int>(std::clamp(value, 0., 32767.)) : 0;
}

} // namespace

CBitmap::CBitmap(CCoord width, CCoord height)
    : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelSize(width), pixelSize(height)))
{
}

// Takes its own cairo reference, so the caller keeps its reference and must still drop it.
CBitmap::CBitmap(cairo_surface_t* s) : surface(s ? cairo_surface_reference(s) : nullptr) {}

CBitmap::~CBitmap()
{
    if (surface)
        cairo_surface_destroy(surface);
}

CBitmap* CBitmap::loadPNG(const std::string& path)
{
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // cairo returns an error surface rather than null when loading fails, and that surface still
    // has to be destroyed.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    auto* bitmap = new CBitmap(s);
    // The bitmap has taken its own reference, so dropping the load's reference leaves the bitmap
    // as sole holder.
    cairo_surface_destroy(s);
    return bitmap;
}

CCoord CBitmap::getWidth() const
{
    // A bitmap without a surface reports 0 for both sides.
    return surface ? cairo_image_surface_get_width(surface) : 0;
}

CCoord CBitmap::getHeight() const
{
    return surface ? cairo_image_surface_get_height(surface) : 0;
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset, float alpha)
{
    // A null context draws nothing.
    if (context)
        context->drawBitmap(this, rect, offset, alpha);
}

} // namespace VSTGUI
