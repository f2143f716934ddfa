// Exported entry points of every bundle. Hosts on Linux call ModuleEntry and
// ModuleExit; bundleEntry and bundleExit count the same way, so either pair works.

#include "vst3/moduleentry.h"
#include "vst3/modulepath.h"

#include "pluginterfaces/base/fplatform.h"

namespace {

int gEntryCount = 0;
void* gModuleHandle = nullptr;

bool enter(void* handle)
{
    if (++gEntryCount == 1) {
        gModuleHandle = handle;
        zelk::vst3::recordModulePath();
        return InitModule();
    }
    return true;
}

bool leave()
{
    if (gEntryCount <= 0) {
        // An exit without an entry: report it and keep the count usable, so a
        // later entry still initializes the module.
        gEntryCount = 0;
        return false;
    }
    if (--gEntryCount == 0) {
        DeinitModule();
        gModuleHandle = nullptr;
        zelk::vst3::forgetModulePath();
    }
    return true;
}

} // namespace

extern "C" {

SMTG_EXPORT_SYMBOL bool ModuleEntry(void* sharedLibraryHandle)
{
    return enter(sharedLibraryHandle);
}
SMTG_EXPORT_SYMBOL bool ModuleExit()
{
    return leave();
}
SMTG_EXPORT_SYMBOL bool bundleEntry(void* bundleRef)
{
    return enter(bundleRef);
}
SMTG_EXPORT_SYMBOL bool bundleExit()
{
    return leave();
}

} // extern "C"
