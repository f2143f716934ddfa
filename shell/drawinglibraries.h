#pragma once

namespace Zelk {

// Keeps the drawing libraries the editor kit uses (cairo, pixman, fontconfig,
// FreeType, expat) loaded for the rest of the process once a bundle has
// brought them in. They hold memory from their own load-time setup and caches
// that nothing frees, so unloading them with the bundle would leak it; none of
// them is made to be unloaded and loaded again. cairo's font map, which holds
// the FreeType faces of the kit's text, thereby outlives a bundle and serves
// its next load; the kit itself releases its faces when the bundle unloads.
// Runs once per bundle, while it loads (the toggle controls' creators call
// it). Loads nothing new.
void keepDrawingLibrariesLoaded();

} // namespace Zelk
