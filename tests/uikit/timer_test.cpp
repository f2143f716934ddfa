/*
 * Checks the kit's timers against a TimerClock that the tests advance by hand. It also checks
 * RealTimeClock, which drives that clock from real time while editors are on screen. Targets
 * append (name, clock time) pairs to a shared log on each timer message, so the tests can compare
 * exact firing times and their order. Timers are released with forget(), which must also stop
 * them.
 */
#include "uikit/cvstguitimer.h"
#include "uikit/realtimeclock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <string>
#include <vector>

using namespace VSTGUI;

namespace {

// Records the clock time of each timer message it receives.
struct Target : CBaseObject {
    // Shared by several targets so their firings interleave in one list.
    std::vector<std::pair<std::string, uint64>>* log;
    std::string name;
    // When set, the first notification releases this timer from inside its own callback.
    CVSTGUITimer* stopAfterFirst = nullptr;
    Target(std::vector<std::pair<std::string, uint64>>* log, std::string name)
        : log(log), name(std::move(name))
    {
    }
    CMessageResult notify(CBaseObject*, IdStringPtr message) override
    {
        // Compares the message pointer, not its text, so only the kMsgTimer constant itself
        // counts.
        if (message != CVSTGUITimer::kMsgTimer)
            return kMessageUnknown;
        log->emplace_back(name, TimerClock::now());
        if (stopAfterFirst) {
            stopAfterFirst->forget();
            stopAfterFirst = nullptr;
        }
        return kMessageNotified;
    }
};

using Log = std::vector<std::pair<std::string, uint64>>;

// With periods 50 and 20, advancing 49 passes only 20 and 40. Advancing on to 120 must fire every
// due period in time order. At 100 both timers are due, and the slow one, made first, is logged
// first.
TEST(Timer, FiresAtEachPeriodOnTheManualClockInTimeOrder)
{
    Log log;
    Target fast(&log, "fast"), slow(&log, "slow");
    const uint64 t0 = TimerClock::now();
    auto* a = new CVSTGUITimer(&slow, 50, true);
    auto* b = new CVSTGUITimer(&fast, 20, true);
    TimerClock::advance(49);
    EXPECT_EQ(log, (Log{{"fast", t0 + 20}, {"fast", t0 + 40}}));
    log.clear();
    TimerClock::advance(71); // to 120
    EXPECT_EQ(log, (Log{{"slow", t0 + 50},
                        {"fast", t0 + 60},
                        {"fast", t0 + 80},
                        {"slow", t0 + 100},
                        {"fast", t0 + 100},
                        {"fast", t0 + 120}}));
    EXPECT_EQ(TimerClock::now(), t0 + 120);
    a->forget();
    b->forget();
    log.clear();
    TimerClock::advance(500);
    EXPECT_TRUE(log.empty()) << "forget stops a timer";
}

// A timer made without the third argument waits for start(). A second start() reports false, and
// stop() right after the firing at t0 + 30 leaves just that one entry.
TEST(Timer, StartsOnlyWhenAskedAndStopRestarts)
{
    Log log;
    Target t(&log, "t");
    auto* timer = new CVSTGUITimer(&t, 30);
    EXPECT_FALSE(timer->isRunning());
    TimerClock::advance(100);
    EXPECT_TRUE(log.empty());
    const uint64 t0 = TimerClock::now();
    EXPECT_TRUE(timer->start());
    EXPECT_FALSE(timer->start());
    TimerClock::advance(30);
    EXPECT_TRUE(timer->stop());
    TimerClock::advance(100);
    EXPECT_EQ(log, (Log{{"t", t0 + 30}}));
    timer->forget();
}

// The target forgets the 10 ms timer on its first tick. Advancing 50 therefore logs one entry, and
// the test does not forget the timer again.
TEST(Timer, TargetMayReleaseItsTimerWhileNotified)
{
    Log log;
    Target t(&log, "t");
    auto* timer = new CVSTGUITimer(&t, 10, true);
    t.stopAfterFirst = timer;
    TimerClock::advance(50);
    EXPECT_EQ(log.size(), 1u);
}

// A zero period behaves as 1 ms, so advancing 3 gives three firings.
TEST(Timer, ZeroPeriodIsOneMillisecond)
{
    Log log;
    Target t(&log, "t");
    auto* timer = new CVSTGUITimer(&t, 0, true);
    TimerClock::advance(3);
    EXPECT_EQ(log.size(), 3u);
    timer->forget();
}

} // namespace

// TimerClock moves only while at least one editor has joined. The first tick after joining only
// notes the time, and later ticks add the real time elapsed. One tick's advance is bounded, and
// time with no editor on screen is dropped. The bounds are loose because sleeps overshoot.
TEST(RealTimeClock, MovesTheClockByRealTimeOnlyWhileEditorsAreOnScreen)
{
    Log log;
    Target target(&log, "t");
    auto* timer = new CVSTGUITimer(&target, 10, true);
    const uint64 t0 = TimerClock::now();
    RealTimeClock::tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    RealTimeClock::tick();
    EXPECT_EQ(TimerClock::now(), t0) << "no editor on screen";

    RealTimeClock::join();
    RealTimeClock::join(); // two editors tick, the clock moves once
    RealTimeClock::tick();
    EXPECT_EQ(TimerClock::now(), t0) << "the first tick only starts following";
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    RealTimeClock::tick();
    RealTimeClock::tick();
    const uint64 moved = TimerClock::now() - t0;
    EXPECT_GE(moved, 30u);
    EXPECT_LE(moved, 250u);
    // At 10 ms per firing, 30 ms or more of clock time must fire the timer at least 3 times.
    EXPECT_GE(log.size(), 3u);

    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    RealTimeClock::tick();
    EXPECT_LE(TimerClock::now() - t0 - moved, 250u) << "a stall fires a few ticks, not all it missed";
    RealTimeClock::leave();
    RealTimeClock::leave();
    EXPECT_EQ(RealTimeClock::editors(), 0);
    const uint64 t1 = TimerClock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    RealTimeClock::join();
    RealTimeClock::tick();
    EXPECT_EQ(TimerClock::now(), t1) << "the time off screen is not caught up";
    RealTimeClock::leave();
    timer->forget();
}
