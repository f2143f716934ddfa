#pragma once

#include "uikit/cbaseobject.h"

namespace VSTGUI {

// A periodic timer that sends kMsgTimer to its target. All timers run on the
// kit's TimerClock, which whoever drives the user interface moves on.
class CVSTGUITimer : public CBaseObject {
public:
    // Compared by pointer.
    static IdStringPtr kMsgTimer;

    CVSTGUITimer(CBaseObject* target, uint32 fireTime = 100, bool doStart = false);
    ~CVSTGUITimer() override;

    bool start();
    bool stop();
    bool isRunning() const { return running; }
    bool setFireTime(uint32 milliseconds);
    uint32 getFireTime() const { return fireTime; }

private:
    friend class TimerClock;
    void fire();

    CBaseObject* target;
    uint32 fireTime;
    uint64 nextFire{0};
    uint64 startOrder{0};
    bool running{false};
};

// The kit's time base in milliseconds. Nothing advances it by itself: the
// editor's host (or a test) calls advance, which fires every timer that falls
// due on the way, in time order, on the calling thread.
class TimerClock {
public:
    static uint64 now();
    static void advance(uint64 milliseconds);

private:
    friend class CVSTGUITimer;
    static void add(CVSTGUITimer* timer);
    static void remove(CVSTGUITimer* timer);
};

} // namespace VSTGUI
