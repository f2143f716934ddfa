#include "uikit/x11/screenframe.h"

#include "uikit/cframe.h"
#include "uikit/realtimeclock.h"
#include "uikit/x11/xevents.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace VSTGUI::X11 {

using namespace Steinberg;

namespace {

// About one turn per display frame: the kit's timers fire within this of
// their time, and invalidated views reach the screen as quickly.
constexpr Linux::TimerInterval kTickMilliseconds = 16;

} // namespace

// One run-loop call: the frame outlives it even when the host closes the
// editor from inside (the views' own calls are still on the stack then).
class ScreenFrame::Turn {
public:
    explicit Turn(ScreenFrame& screen) : screen(screen), frame(screen.frame)
    {
        ++screen.depth;
        if (frame)
            frame->remember();
    }
    ~Turn()
    {
        if (frame)
            frame->forget();
        --screen.depth;
    }

private:
    ScreenFrame& screen;
    CFrame* frame;
};

std::unique_ptr<ScreenFrame> ScreenFrame::create(uint32_t parent, uint16_t width, uint16_t height,
                                                 Linux::IRunLoop* runLoop, FUnknown* owner)
{
    if (!runLoop)
        return nullptr;
    std::unique_ptr<ScreenFrame> screen(new ScreenFrame(runLoop, owner));
    if (!screen->connection.ok())
        return nullptr;
    screen->window = std::make_unique<ChildWindow>(screen->connection, parent, width, height);
    if (!screen->window->id())
        return nullptr;
    screen->surface = std::make_unique<WindowSurface>(screen->connection, *screen->window);
    if (!screen->surface->ok())
        return nullptr;
    return screen;
}

ScreenFrame::ScreenFrame(Linux::IRunLoop* runLoop, FUnknown* owner)
    : runLoop(runLoop), handler(new RunLoopHandler(this, owner))
{
}

ScreenFrame::~ScreenFrame()
{
    retire();
    handler->detach();
    handler->release();
}

void ScreenFrame::retire()
{
    if (retired)
        return;
    retired = true;
    unregister();
    if (clockJoined)
        RealTimeClock::leave();
    clockJoined = false;
    frame = nullptr;
    surface.reset();
    window.reset();
    // the window is gone before the host goes on, say to destroy its own
    connection.sync();
}

bool ScreenFrame::show(CFrame* f)
{
    frame = f;
    if (!frame)
        return false;
    // The host may close the editor from inside either registration; the
    // frame and this object outlive the call, and what was registered after
    // the close is taken back here.
    Turn turn(*this);
    eventsRegistered = runLoop->registerEventHandler(handler, connection.fileDescriptor()) == kResultOk;
    if (eventsRegistered && !retired)
        timerRegistered = runLoop->registerTimer(handler, kTickMilliseconds) == kResultOk;
    if (!timerRegistered || retired) {
        unregister();
        return false;
    }
    RealTimeClock::join();
    clockJoined = true;
    // replies read while creating the window may have queued events already
    processEvents();
    paint();
    return !retired;
}

void ScreenFrame::unregister()
{
    if (eventsRegistered)
        runLoop->unregisterEventHandler(handler);
    if (timerRegistered)
        runLoop->unregisterTimer(handler);
    eventsRegistered = timerRegistered = false;
}

void ScreenFrame::onConnectionReadable()
{
    Turn turn(*this);
    processEvents();
    paint();
}

void ScreenFrame::onTick()
{
    Turn turn(*this);
    RealTimeClock::tick();
    processEvents();
    paint();
}

void ScreenFrame::processEvents()
{
    if (lost || retired)
        return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection.get())) {
        dispatch(event);
        std::free(event);
        if (retired)
            return;
    }
    if (!connection.ok()) {
        // The server went away: the descriptor would stay readable for ever,
        // so let go of the run loop now; the frame waits for removed().
        lost = true;
        unregister();
    }
}

void ScreenFrame::dispatch(const xcb_generic_event_t* event)
{
    const uint32_t id = window->id();
    switch (event->response_type & 0x7F) {
    case XCB_EXPOSE: {
        const auto* e = reinterpret_cast<const xcb_expose_event_t*>(event);
        if (e->window == id)
            pending.emplace_back(e->x, e->y, e->x + e->width, e->y + e->height);
        break;
    }
    case XCB_BUTTON_PRESS: {
        const auto* e = reinterpret_cast<const xcb_button_press_event_t*>(event);
        if (e->event != id)
            break;
        CPoint where(e->event_x, e->event_y);
        if (const float wheel = wheelFromDetail(e->detail); wheel != 0)
            frame->onWheel(where, wheel, buttonStateFromMask(e->state));
        else if (const int32 button = buttonFromDetail(e->detail))
            frame->onMouseDown(where, buttonStateFromMask(e->state) | button);
        break;
    }
    case XCB_BUTTON_RELEASE: {
        const auto* e = reinterpret_cast<const xcb_button_release_event_t*>(event);
        if (e->event != id)
            break;
        CPoint where(e->event_x, e->event_y);
        if (const int32 button = buttonFromDetail(e->detail))
            frame->onMouseUp(where, buttonStateFromMask(e->state) | button);
        break;
    }
    case XCB_MOTION_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_motion_notify_event_t*>(event);
        if (e->event != id)
            break;
        CPoint where(e->event_x, e->event_y);
        frame->onMouseMoved(where, buttonStateFromMask(e->state));
        break;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        // what the host's onKeyDown and onKeyUp would bring, through X focus
        const auto* e = reinterpret_cast<const xcb_key_press_event_t*>(event);
        VstKeyCode key;
        if (e->event != id || !keyMap.translate(e->detail, e->state, key))
            break;
        if ((event->response_type & 0x7F) == XCB_KEY_PRESS)
            frame->onKeyDown(key);
        else
            frame->onKeyUp(key);
        break;
    }
    case XCB_MAPPING_NOTIFY: keyMap.invalidate(); break;
    case XCB_FOCUS_OUT: {
        // no drag outlives the focus, nor a gesture on its way
        const auto* e = reinterpret_cast<const xcb_focus_out_event_t*>(event);
        if (e->event == id && e->detail != XCB_NOTIFY_DETAIL_INFERIOR)
            frame->endGestures();
        break;
    }
    case XCB_LEAVE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_leave_notify_event_t*>(event);
        if (e->event != id)
            break;
        if (e->mode == XCB_NOTIFY_MODE_GRAB)
            frame->endGestures(); // the pointer was grabbed away: no release will come
        else
            frame->pointerLeft();
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        // the host destroyed its window, and ours with it; another client
        // may send a look-alike, which changes nothing
        const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (e->window == id && !(event->response_type & 0x80))
            window->markGone();
        break;
    }
    default: // errors of requests to a window already gone, mapping and the like
        break;
    }
}

void ScreenFrame::paint()
{
    if (lost || retired || !frame)
        return;
    frame->paintDirtyRegion(&pending);
    if (!pending.empty() && !window->isGone()) {
        surface->copy(frame->getSurface(), pending);
        connection.flush();
    }
    pending.clear();
}

} // namespace VSTGUI::X11
