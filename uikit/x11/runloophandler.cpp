/*
 * Receives the host run loop's descriptor and timer callbacks and forwards them to target as
 * onConnectionReadable and onTick. It counts its own references and deletes itself when the count
 * reaches zero.
 */
#include "uikit/x11/runloophandler.h"

namespace VSTGUI::X11 {

using namespace Steinberg;

void PLUGIN_API RunLoopHandler::onFDIsSet(Linux::FileDescriptor /*fd*/)
{
    if (!target)
        return;
    // Both references outlast the forwarded call, so a host that releases the editor or this
    // handler inside it frees them only after the call returns.
    IPtr<RunLoopHandler> self(this);
    IPtr<FUnknown> editor(owner); // released last, when the call is over
    target->onConnectionReadable();
}

void PLUGIN_API RunLoopHandler::onTimer()
{
    if (!target)
        return;
    IPtr<RunLoopHandler> self(this);
    IPtr<FUnknown> editor(owner);
    target->onTick();
}

tresult PLUGIN_API RunLoopHandler::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    // FUnknown is answered with the IEventHandler base.
    QUERY_INTERFACE(iid, obj, FUnknown::iid, Linux::IEventHandler)
    QUERY_INTERFACE(iid, obj, Linux::IEventHandler::iid, Linux::IEventHandler)
    QUERY_INTERFACE(iid, obj, Linux::ITimerHandler::iid, Linux::ITimerHandler)
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API RunLoopHandler::addRef()
{
    return ++references;
}

uint32 PLUGIN_API RunLoopHandler::release()
{
    const uint32 left = --references;
    if (left == 0)
        delete this;
    return left;
}

} // namespace VSTGUI::X11
