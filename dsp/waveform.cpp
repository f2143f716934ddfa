/*
 * Resets a WAVEFORM's peak history and counters, either always or only once a point has completed.
 */
#include "dsp/waveform.h"

#include <cstring>

long WaveformInit(WAVEFORM* w)
{
    if (!w)
        return -1;
    std::memset(w->peak, 0, sizeof w->peak);
    w->count = 0;
    w->counter = 0;
    return 0;
}

long WaveformStart(WAVEFORM* w)
{
    if (!w)
        return -1;
    if (w->count > 0)
        return WaveformInit(w);
    return 0;
}
