#include "ZelkBass/source/corerecover.h"

#include "ZelkBass/source/modstatus.h"
#include "dsp/polyfilterhistory.h"

long CoreRecover(CORE* c)
{
    if (!c)
        return kBassNullRecord;
    // The high-pass sees every input sample the rings store and the contour
    // filter everything the cabinet stores: their histories tell, at no cost
    // per sample, whether anything non-finite went in.
    if (PolyfilterHistoryFinite(c->highPassFilter) && PolyfilterHistoryFinite(c->contourFilter))
        return 0;
    PolyfilterClearHistory(c->highPassFilter);
    PolyfilterClearHistory(c->contourFilter);
    OctaverClear(&c->octaver);
    MultidelaylineClear(&c->cabinetLine);
    return 1;
}
