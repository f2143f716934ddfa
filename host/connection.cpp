/*
 * Forwards messages between processor and controller through a recording proxy: notify counts each
 * non-null message in total and under its id (a null id counts as an empty string), lets the
 * observer drop it, then hands it to target.
 */
#include "host/connection.h"

namespace zelk::host {

using namespace Steinberg;
using namespace Steinberg::Vst;

tresult PLUGIN_API ConnectionProxy::connect(IConnectionPoint* other)
{
    return other ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API ConnectionProxy::disconnect(IConnectionPoint* other)
{
    return other ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API ConnectionProxy::notify(IMessage* message)
{
    if (!message)
        return kInvalidArgument;
    ++log.total;
    const char* id = message->getMessageID();
    ++log.byId[id ? id : ""];
    if (log.observer && !log.observer(*message))
        return kResultOk;
    return target ? target->notify(message) : kResultFalse;
}

} // namespace zelk::host
