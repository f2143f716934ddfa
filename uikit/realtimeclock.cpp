/*
 * Turns steady-clock time into TimerClock steps for all editors through one static state: join and
 * leave count the editors, and each tick advances by the time since the previous tick of any
 * editor. A tick while unsynced only records the time.
 */
#include "uikit/realtimeclock.h"

#include "uikit/cvstguitimer.h"

#include <algorithm>
#include <chrono>

namespace VSTGUI {
namespace {

// After a stall (a host busy elsewhere) timers fire a few times, not once for
// every period missed.
constexpr uint64 kMaxStep = 250;

struct RealTimeState {
    int32 editors{0};
    bool synced{false};
    uint64 last{0};
};

RealTimeState& state()
{
    static RealTimeState s;
    return s;
}

uint64 steadyMilliseconds()
{
    using namespace std::chrono;
    return static_cast<uint64>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

void RealTimeClock::join()
{
    ++state().editors;
}

void RealTimeClock::leave()
{
    RealTimeState& s = state();
    // The guard stops an extra leave from driving the count negative; the last leave unsyncs, so
    // time spent with no editors is never replayed.
    if (s.editors > 0 && --s.editors == 0)
        s.synced = false;
}

void RealTimeClock::tick()
{
    RealTimeState& s = state();
    if (s.editors == 0)
        return;
    const uint64 now = steadyMilliseconds();
    if (!s.synced) {
        s.synced = true;
        s.last = now;
        return;
    }
    // A second editor ticking in the same millisecond sees 0 and fires nothing; 1800 ms after a
    // stall advances only 250.
    const uint64 elapsed = now > s.last ? now - s.last : 0;
    s.last = now;
    if (elapsed)
        TimerClock::advance(std::min(elapsed, kMaxStep));
}

int32 RealTimeClock::editors()
{
    return state().editors;
}

} // namespace VSTGUI
