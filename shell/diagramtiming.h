#pragma once

#include "shell/relaxed.h"

#include "uikit/cview.h"
#include "uikit/cvstguitimer.h"

// What the diagram views share about time: their own timer turns pending
// changes into at most one redraw per tick, and a click cycles the speed at
// which their histories scroll.
namespace Zelk {

// A tick of the view's own timer redraws the view when something changed
// since the last tick. Other messages are not the view's. The flag is taken
// in one step: a change raised by another thread meanwhile is never lost.
inline VSTGUI::CMessageResult redrawOnTick(VSTGUI::CView& view, const VSTGUI::CVSTGUITimer* timer,
                                           VSTGUI::IdStringPtr message, Relaxed<VSTGUI::int32>& pending)
{
    if (message != VSTGUI::CVSTGUITimer::kMsgTimer || !timer)
        return VSTGUI::kMessageUnknown;
    if (pending.exchange(0))
        view.setDirty(true);
    return VSTGUI::kMessageNotified;
}

// Drops the view's reference to its timer, which stops and destroys it.
inline void releaseTimer(VSTGUI::CVSTGUITimer*& timer)
{
    if (timer) {
        timer->forget();
        timer = nullptr;
    }
}

// The click cycle 0, 1, 2, 4, 0, ...; any other index stays as it is.
inline VSTGUI::int32 nextSpeedIndex(VSTGUI::int32 index)
{
    switch (index) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 4;
    case 4: return 0;
    default: return index;
    }
}

} // namespace Zelk
