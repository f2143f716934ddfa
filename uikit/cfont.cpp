#include "uikit/cfont.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#ifndef ZELK_UIKIT_FONT_DIR
#define ZELK_UIKIT_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace VSTGUI {
namespace {

// Loading the font file directly keeps text identical on every machine;
// the fontconfig lookup of cairo's toy faces is only the fallback.
cairo_font_face_t* loadFace(const char* file, bool bold)
{
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
    }();
    FT_Face face = nullptr;
    if (library && FT_New_Face(library, file, 0, &face) == 0) {
        cairo_font_face_t* result = cairo_ft_font_face_create_for_ft_face(face, 0);
        if (cairo_font_face_status(result) == CAIRO_STATUS_SUCCESS)
            return result;
        cairo_font_face_destroy(result);
        FT_Done_Face(face);
    }
    return cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL,
                                      bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
}

} // namespace

cairo_font_face_t* getFontFace(bool bold)
{
    static cairo_font_face_t* regular = loadFace(ZELK_UIKIT_FONT_DIR "/DejaVuSans.ttf", false);
    static cairo_font_face_t* boldFace = loadFace(ZELK_UIKIT_FONT_DIR "/DejaVuSans-Bold.ttf", true);
    return bold ? boldFace : regular;
}

} // namespace VSTGUI
