#include "vst3/moduleentry.h"

// The plug-ins keep no module-wide resources: the first entry and the last
// exit have nothing to set up or tear down.
bool InitModule()
{
    return true;
}
bool DeinitModule()
{
    return true;
}
