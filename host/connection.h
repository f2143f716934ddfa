#pragma once

#include "host/ownedunknown.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <functional>
#include <map>
#include <string>

namespace zelk::host {

// Messages that passed between processor and controller, counted by id.
struct MessageLog {
    int total = 0;
    std::map<std::string, int> byId;
    // Called with every message before it is delivered; return false to drop it.
    std::function<bool(Steinberg::Vst::IMessage&)> observer;

    int count(const std::string& id) const
    {
        auto it = byId.find(id);
        return it == byId.end() ? 0 : it->second;
    }
    void clear()
    {
        total = 0;
        byId.clear();
    }
};

// The host's stand-in for one side of the connection: the other side sends to
// it, it records the message and hands it on to its target.
class ConnectionProxy : public Steinberg::Vst::IConnectionPoint {
public:
    ConnectionProxy(Steinberg::Vst::IConnectionPoint* target, MessageLog& log) : target(target), log(log) {}

    Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint* other) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API disconnect(Steinberg::Vst::IConnectionPoint* other) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) SMTG_OVERRIDE;

    ZELK_HOST_OWNED_UNKNOWN(Steinberg::Vst::IConnectionPoint)

private:
    Steinberg::Vst::IConnectionPoint* target;
    MessageLog& log;
};

} // namespace zelk::host
