#pragma once

#include "uikit/vstguibase.h"

typedef struct _cairo_font_face cairo_font_face_t;

namespace VSTGUI {

// The kit draws all text in one sans-serif family, in two weights.
struct CFontDesc {
    CCoord size{12};
    bool bold{false};
};

// The cairo face for a weight; owned by the kit, valid until the bundle unloads.
cairo_font_face_t* getFontFace(bool bold);

} // namespace VSTGUI
