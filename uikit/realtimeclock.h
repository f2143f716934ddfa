#pragma once

#include "uikit/vstguibase.h"

namespace VSTGUI {

// Moves the kit's TimerClock with the steady clock while editors are on
// screen. Each on-screen editor joins, ticks it from its host's run loop and
// leaves; however many editors tick, the clock moves by the real time that
// passed, once. Offscreen editors keep stepping the clock by hand.
class RealTimeClock {
public:
    static void join();
    static void leave();
    // Fires the timers due since the last tick of any editor.
    static void tick();
    static int32 editors();
};

} // namespace VSTGUI
