/*
 * Declares a component handler that records each edit and restart request from the controller
 * without acting on it. Every callback appends a Call whose kind tells which of id, value and
 * flags are meaningful; calls keeps growing until clear() empties it. Reference counting comes
 * from ZELK_HOST_OWNED_UNKNOWN, so the owning object alone decides when it dies.
 */
#pragma once

#include "host/ownedunknown.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <vector>

namespace zelk::host {

// Records what the controller tells the host.
class ComponentHandler : public Steinberg::Vst::IComponentHandler {
public:
    enum class Kind { BeginEdit, PerformEdit, EndEdit, RestartComponent };

    struct Call {
        Kind kind;
        Steinberg::Vst::ParamID id; // edits only
        double value;               // performEdit only
        Steinberg::int32 flags;     // restartComponent only
    };

    std::vector<Call> calls;

    void clear() { calls.clear(); }

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue valueNormalized) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) SMTG_OVERRIDE;

    ZELK_HOST_OWNED_UNKNOWN(Steinberg::Vst::IComponentHandler)
};

} // namespace zelk::host
