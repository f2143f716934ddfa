#include "Zelk4BandClip/source/corerecover.h"

#include "dsp/polyfilterhistory.h"

long CoreRecover(CORE* core)
{
    if (!core)
        return kCoreNoRecord;
    // The work buffers are rewritten every block: the filters are all that
    // carries a sample into the next one.
    long cleared = 0;
    for (POLYFILTER& f : core->filter) {
        if (!PolyfilterHistoryFinite(f)) {
            PolyfilterClearHistory(f);
            ++cleared;
        }
    }
    return cleared;
}
