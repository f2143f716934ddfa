#include "uikit/cfont.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#ifndef ZELK_UIKIT_FONT_DIR
#define ZELK_UIKIT_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace VSTGUI {
namespace {

// Loading the font file directly keeps text identical on every machine;
// the fontconfig lookup of cairo's toy faces is only the fallback. The face
// is made from the file name, not from a FreeType face of our own: cairo
// then owns the FreeType side and shares it between loads of the bundle, so
// nothing of it outlives an unload of this code.
cairo_font_face_t* loadFace(const char* file, bool bold)
{
    if (FcPattern* pattern = FcPatternCreate()) {
        cairo_font_face_t* result = nullptr;
        if (FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file)) &&
            FcPatternAddInteger(pattern, FC_INDEX, 0))
            result = cairo_ft_font_face_create_for_pattern(pattern);
        FcPatternDestroy(pattern);
        if (result && cairo_font_face_status(result) == CAIRO_STATUS_SUCCESS)
            return result;
        cairo_font_face_destroy(result);
    }
    return cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL,
                                      bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
}

// Both weights, made on first use and released when the bundle unloads.
struct KitFaces {
    cairo_font_face_t* regular = loadFace(ZELK_UIKIT_FONT_DIR "/DejaVuSans.ttf", false);
    cairo_font_face_t* bold = loadFace(ZELK_UIKIT_FONT_DIR "/DejaVuSans-Bold.ttf", true);

    KitFaces() = default;
    KitFaces(const KitFaces&) = delete;
    KitFaces& operator=(const KitFaces&) = delete;
    ~KitFaces()
    {
        cairo_font_face_destroy(regular);
        cairo_font_face_destroy(bold);
    }
};

} // namespace

cairo_font_face_t* getFontFace(bool bold)
{
    static const KitFaces faces;
    return bold ? faces.bold : faces.regular;
}

} // namespace VSTGUI
