/*
 * Timers run on a simulated clock held in one static ClockState: the current time, a start counter
 * and the running timers. start schedules the first firing at now plus the interval and registers
 * the timer. advance repeatedly picks the earliest due timer, moves now to its due time, schedules
 * its next firing and notifies its target.
 */
#include "uikit/cvstguitimer.h"

#include <algorithm>
#include <vector>

namespace VSTGUI {

IdStringPtr CVSTGUITimer::kMsgTimer = "timer";

namespace {

struct ClockState {
    uint64 now{0};
    uint64 starts{0};
    std::vector<CVSTGUITimer*> running;
};

ClockState& clock()
{
    static ClockState state;
    return state;
}

} // namespace

CVSTGUITimer::CVSTGUITimer(CBaseObject* target, uint32 fireTime, bool doStart)
    : target(target), fireTime(std::max<uint32>(fireTime, 1))
{
    if (doStart)
        start();
}

CVSTGUITimer::~CVSTGUITimer()
{
    stop();
}

bool CVSTGUITimer::start()
{
    if (running)
        return false;
    running = true;
    nextFire = TimerClock::now() + fireTime;
    TimerClock::add(this);
    return true;
}

bool CVSTGUITimer::stop()
{
    if (!running)
        return false;
    running = false;
    TimerClock::remove(this);
    return true;
}

bool CVSTGUITimer::setFireTime(uint32 milliseconds)
{
    fireTime = std::max<uint32>(milliseconds, 1);
    // A running timer restarts its period from now.
    if (running)
        nextFire = TimerClock::now() + fireTime;
    return true;
}

void CVSTGUITimer::fire()
{
    // The target may let go of the timer while it is being notified.
    remember();
    if (target)
        target->notify(this, kMsgTimer);
    forget();
}

uint64 TimerClock::now()
{
    return clock().now;
}

void TimerClock::add(CVSTGUITimer* timer)
{
    timer->startOrder = clock().starts++;
    clock().running.push_back(timer);
}

void TimerClock::remove(CVSTGUITimer* timer)
{
    auto& running = clock().running;
    running.erase(std::remove(running.begin(), running.end(), timer), running.end());
}

void TimerClock::advance(uint64 milliseconds)
{
    ClockState& state = clock();
    const uint64 end = state.now + milliseconds;
    for (;;) {
        CVSTGUITimer* due = nullptr;
        for (CVSTGUITimer* t : state.running) {
            // Ties go to the earlier start: timers A and B, started in that order at 10 ms each,
            // fire A then B at 10 and again at 20 when the clock advances by 25.
            if (t->nextFire <= end && (!due || t->nextFire < due->nextFire ||
                                       (t->nextFire == due->nextFire && t->startOrder < due->startOrder)))
                due = t;
        }
        if (!due)
            break;
        state.now = due->nextFire;
        due->nextFire += due->fireTime;
        due->fire();
    }
    state.now = end;
}

} // namespace VSTGUI
