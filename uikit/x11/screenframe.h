#pragma once

#include "uikit/crect.h"
#include "uikit/x11/childwindow.h"
#include "uikit/x11/keymap.h"
#include "uikit/x11/runloophandler.h"
#include "uikit/x11/windowsurface.h"
#include "uikit/x11/xcbconnection.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace VSTGUI {
class CFrame;
}

namespace VSTGUI::X11 {

// A frame on screen: its own X connection, a child window of the host's
// window and the handlers it registers with the host's run loop. Everything
// runs from the host's callbacks on the host's user-interface thread: X events
// go to the frame, the run loop's timer moves the kit's timers in real time,
// and whatever the frame has invalidated is painted into its image and copied
// to the window on the next turn.
class ScreenFrame final : private RunLoopTarget {
public:
    // Connects and creates the window; null when the display, the parent or the
    // size is unusable, leaving nothing behind.
    // owner is the editor, held through each run-loop call.
    static std::unique_ptr<ScreenFrame> create(uint32_t parent, uint16_t width, uint16_t height,
                                               Steinberg::Linux::IRunLoop* runLoop,
                                               Steinberg::FUnknown* owner);
    // Unregisters from the run loop, destroys the window and disconnects.
    ~ScreenFrame();
    ScreenFrame(const ScreenFrame&) = delete;
    ScreenFrame& operator=(const ScreenFrame&) = delete;

    // Registers with the run loop and shows the frame, which must outlive this.
    // False when the run loop refuses a handler.
    bool show(CFrame* frame);

    uint32_t windowId() const { return window ? window->id() : 0; }

    // Inside a run-loop call (the host may close the editor from there).
    bool busy() const { return depth > 0; }
    // Unregisters and destroys the window at once, while a call is still under
    // way; the object itself can go when the call is over.
    void retire();

    // Run-loop turns, also reached through the registered handler.
    void onConnectionReadable() override;
    void onTick() override;

private:
    ScreenFrame(Steinberg::Linux::IRunLoop* runLoop, Steinberg::FUnknown* owner);
    class Turn;

    void processEvents();
    void dispatch(const xcb_generic_event_t* event);
    void paint();
    void unregister();

    Steinberg::IPtr<Steinberg::Linux::IRunLoop> runLoop;
    RunLoopHandler* handler;
    CFrame* frame{nullptr};
    // Declared in the order they are built; destroyed backwards, the
    // connection last.
    XcbConnection connection;
    std::unique_ptr<ChildWindow> window;
    std::unique_ptr<WindowSurface> surface;
    KeyMap keyMap{connection};
    std::vector<CRect> pending; // painted or exposed, still to be copied
    bool eventsRegistered{false};
    bool timerRegistered{false};
    bool clockJoined{false};
    bool lost{false};
    bool retired{false};
    int depth{0};
};

} // namespace VSTGUI::X11
