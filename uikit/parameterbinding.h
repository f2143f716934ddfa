#pragma once

#include "base/source/fobject.h"
#include "public.sdk/source/vst/vstparameters.h"

#include <vector>

namespace VSTGUI {

class CControl;

// The controls bound to one parameter. Follows the parameter's changes (as a
// dependent of it) and sets the controls' values from it.
class ParameterBinding : public Steinberg::FObject {
public:
    explicit ParameterBinding(Steinberg::Vst::Parameter* parameter);
    ~ParameterBinding() override;

    Steinberg::Vst::ParamID getParameterID() const { return parameter->getInfo().id; }
    void addControl(CControl* control);
    bool removeControl(CControl* control);
    bool hasControl(CControl* control) const;
    bool empty() const { return controls.empty(); }

    void PLUGIN_API update(Steinberg::FUnknown* changedUnknown, Steinberg::int32 message) override;

private:
    void updateControl(CControl* control) const;

    Steinberg::IPtr<Steinberg::Vst::Parameter> parameter;
    std::vector<CControl*> controls;
};

} // namespace VSTGUI
