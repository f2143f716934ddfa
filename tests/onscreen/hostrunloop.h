#pragma once

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace zelk::test {

// What a Linux host gives an editor's IPlugFrame: its run loop. A small poll
// loop over the registered file descriptors and timers, run on the test's own
// thread, which is the user-interface thread here. Handlers may unregister
// themselves (or others) from inside a call.
class HostRunLoop : public Steinberg::IPlugFrame, public Steinberg::Linux::IRunLoop {
public:
    using Clock = std::chrono::steady_clock;

    // Runs for the time given, also polling extraFd (the host's own X
    // connection) and calling onExtra when it is readable.
    void runFor(std::chrono::milliseconds time);
    // Runs until done() or the time is up; the result of done().
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
    void setExtra(int fd, std::function<void()> handler);

    size_t eventHandlers() const { return fds.size(); }
    size_t timers() const { return timerList.size(); }
    // Calls made to the registered timers and event handlers so far.
    uint64_t timerCalls() const { return timerCallCount; }

    // IRunLoop
    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

    // IPlugFrame
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view,
                                             Steinberg::ViewRect* newSize) override;

    // Lives on the test's stack; references do not own it.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    struct Fd {
        Steinberg::IPtr<Steinberg::Linux::IEventHandler> handler;
        int fd;
    };
    struct Timer {
        Steinberg::IPtr<Steinberg::Linux::ITimerHandler> handler;
        std::chrono::milliseconds interval;
        Clock::time_point due;
    };

    void turn(Clock::time_point until);
    bool stillRegistered(Steinberg::Linux::IEventHandler* handler) const;
    bool stillRegistered(Steinberg::Linux::ITimerHandler* handler) const;

    std::vector<Fd> fds;
    std::vector<Timer> timerList;
    int extraFd = -1;
    std::function<void()> extra;
    uint64_t timerCallCount = 0;
};

} // namespace zelk::test
