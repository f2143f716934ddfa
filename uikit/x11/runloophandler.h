#pragma once

#include "pluginterfaces/gui/iplugview.h"

#include <atomic>

namespace VSTGUI::X11 {

// What the host's run loop calls on an on-screen editor.
class RunLoopTarget {
public:
    virtual void onConnectionReadable() = 0;
    virtual void onTick() = 0;

protected:
    ~RunLoopTarget() = default;
};

// The object registered with the host's run loop, for the connection's file
// descriptor and for the timer. The host may keep its reference longer than
// the editor lives; once detached it forwards nothing. During a call it holds
// the editor (owner), which the host may close and release from inside it.
class RunLoopHandler : public Steinberg::Linux::IEventHandler, public Steinberg::Linux::ITimerHandler {
public:
    RunLoopHandler(RunLoopTarget* target, Steinberg::FUnknown* owner) : target(target), owner(owner) {}

    void detach() { target = nullptr; }

    void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor fd) override;
    void PLUGIN_API onTimer() override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

private:
    virtual ~RunLoopHandler() = default;

    RunLoopTarget* target;
    Steinberg::FUnknown* owner;
    std::atomic<Steinberg::uint32> references{1};
};

} // namespace VSTGUI::X11
