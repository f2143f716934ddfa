#include "shell/drawinglibraries.h"

#include <dlfcn.h>

namespace Zelk {

void keepDrawingLibrariesLoaded()
{
    static const bool done = [] {
        const char* const libraries[] = {"libcairo.so.2", "libpixman-1.so.0", "libfontconfig.so.1",
                                         "libfreetype.so.6", "libexpat.so.1"};
        // Only libraries already loaded are touched; their handles stay open on purpose.
        for (const char* name : libraries)
            dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return true;
    }();
    (void)done;
}

} // namespace Zelk
