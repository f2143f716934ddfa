/*
 * Runs a single-threaded loop for a plug-in editor. Handlers and timers registered through
 * IRunLoop are kept in two vectors, each entry holding an IPtr to its handler, and turn() is the
 * only place any of them is called. A turn waits in poll() until the earliest timer is due or the
 * caller's deadline passes. It then calls ready event handlers, the extra callback and due timers,
 * in that order. runFor and runUntil repeat turns, and registration may change from inside any of
 * these calls.
 */
#include "hostrunloop.h"

#include <algorithm>
#include <poll.h>

namespace zelk::test {

using namespace Steinberg;
using namespace std::chrono;

tresult PLUGIN_API HostRunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    // Null handlers and negative descriptors are refused. A handler registered twice gets two
    // entries, and each of them is polled.
    if (!handler || fd < 0)
        return kInvalidArgument;
    fds.push_back({handler, fd});
    return kResultOk;
}

tresult PLUGIN_API HostRunLoop::unregisterEventHandler(Linux::IEventHandler* handler)
{
    const auto before = fds.size();
    // Removes every entry of the handler, whatever its descriptor, and gives kResultFalse when
    // there was none.
    std::erase_if(fds, [handler](const Fd& f) { return f.handler.get() == handler; });
    return fds.size() != before ? kResultOk : kResultFalse;
}

tresult PLUGIN_API HostRunLoop::registerTimer(Linux::ITimerHandler* handler,
                                              Linux::TimerInterval milliseconds)
{
    // A zero interval is refused; the first call comes one interval after registration.
    if (!handler || milliseconds == 0)
        return kInvalidArgument;
    const auto interval = std::chrono::milliseconds(milliseconds);
    timerList.push_back({handler, interval, Clock::now() + interval});
    return kResultOk;
}

tresult PLUGIN_API HostRunLoop::unregisterTimer(Linux::ITimerHandler* handler)
{
    const auto before = timerList.size();
    std::erase_if(timerList, [handler](const Timer& t) { return t.handler.get() == handler; });
    return timerList.size() != before ? kResultOk : kResultFalse;
}

tresult PLUGIN_API HostRunLoop::resizeView(IPlugView*, ViewRect*)
{
    return kResultFalse;
}

tresult PLUGIN_API HostRunLoop::queryInterface(const TUID iid, void** obj)
{
    // FUnknown is answered through the IPlugFrame base, as both bases derive from it.
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IPlugFrame)
    QUERY_INTERFACE(iid, obj, IPlugFrame::iid, IPlugFrame)
    QUERY_INTERFACE(iid, obj, Linux::IRunLoop::iid, Linux::IRunLoop)
    *obj = nullptr;
    return kNoInterface;
}

void HostRunLoop::setExtra(int fd, std::function<void()> handler)
{
    extraFd = fd;
    extra = std::move(handler);
}

bool HostRunLoop::stillRegistered(Linux::IEventHandler* handler) const
{
    return std::any_of(fds.begin(), fds.end(), [handler](const Fd& f) { return f.handler.get() == handler; });
}

bool HostRunLoop::stillRegistered(Linux::ITimerHandler* handler) const
{
    return std::any_of(timerList.begin(), timerList.end(),
                       [handler](const Timer& t) { return t.handler.get() == handler; });
}

void HostRunLoop::turn(Clock::time_point until)
{
    Clock::time_point wake = until;
    for (const Timer& t : timerList)
        wake = std::min(wake, t.due);

    std::vector<pollfd> polled;
    for (const Fd& f : fds)
        polled.push_back({f.fd, POLLIN, 0});
    if (extraFd >= 0)
        polled.push_back({extraFd, POLLIN, 0});
    // The wait is truncated to whole milliseconds and clamped at zero: a wake 7.9 ms ahead polls
    // for 7 ms, and one already past returns at once.
    const auto wait = duration_cast<milliseconds>(wake - Clock::now()).count();
    poll(polled.data(), polled.size(), static_cast<int>(std::max<long long>(wait, 0)));

    // copies: a call may register or unregister handlers
    const std::vector<Fd> calledFds = fds;
    // polled[i] matches calledFds[i] because both come from fds in the same order. stillRegistered
    // skips a handler that an earlier call in this turn unregistered.
    for (size_t i = 0; i < calledFds.size(); ++i)
        if ((polled[i].revents & (POLLIN | POLLHUP | POLLERR)) && stillRegistered(calledFds[i].handler.get()))
            calledFds[i].handler->onFDIsSet(calledFds[i].fd);
    // extra is called on every turn while it is set, whether its descriptor was readable or not.
    if (extraFd >= 0 && extra)
        extra();

    const Clock::time_point now = Clock::now();
    // The IPtr copies keep each handler alive through its call, even if it unregisters itself.
    std::vector<IPtr<Linux::ITimerHandler>> due;
    for (Timer& t : timerList)
        if (t.due <= now) {
            due.push_back(t.handler);
            // The next due time is counted from now, not from the old due time, so late turns do
            // not catch up: a 50 ms timer due at 100 and handled at 130 is next due at 180.
            t.due = now + t.interval;
        }
    for (auto& handler : due)
        if (stillRegistered(handler.get())) {
            ++timerCallCount;
            handler->onTimer();
        }
}

void HostRunLoop::runFor(milliseconds time)
{
    const Clock::time_point until = Clock::now() + time;
    // The do-while gives at least one turn, even for zero time.
    do
        turn(until);
    while (Clock::now() < until);
}

bool HostRunLoop::runUntil(const std::function<bool()>& done, milliseconds limit)
{
    const Clock::time_point until = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() >= until)
            return false;
        // Each turn is capped at 20 ms so done() is checked at least that often. The result is
        // false only when the limit passes before done() is true.
        turn(std::min(until, Clock::now() + milliseconds(20)));
    }
    return true;
}

} // namespace zelk::test
