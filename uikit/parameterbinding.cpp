/*
 * Keeps a list of controls in step with one parameter: the constructor subscribes to the
 * parameter's change messages, the destructor unsubscribes, and each kChanged message copies the
 * parameter's normalised value into every listed control.
 */
#include "uikit/parameterbinding.h"

#include "uikit/ccontrol.h"

#include <algorithm>

namespace VSTGUI {

ParameterBinding::ParameterBinding(Steinberg::Vst::Parameter* parameter) : parameter(parameter)
{
    parameter->addDependent(this);
}

ParameterBinding::~ParameterBinding()
{
    parameter->removeDependent(this);
}

void ParameterBinding::addControl(CControl* control)
{
    controls.push_back(control);
    // A new control takes the parameter's current value at once instead of waiting for the next
    // change.
    updateControl(control);
}

bool ParameterBinding::removeControl(CControl* control)
{
    const auto before = controls.size();
    // Removes every copy, since addControl does not check for duplicates; true when at least one
    // went.
    std::erase(controls, control);
    return controls.size() != before;
}

bool ParameterBinding::hasControl(CControl* control) const
{
    return std::find(controls.begin(), controls.end(), control) != controls.end();
}

void ParameterBinding::updateControl(CControl* control) const
{
    const float old = control->getValue();
    control->setValue(static_cast<float>(parameter->getNormalized()));
    // Compared after setValue, so only a value that really moved triggers a redraw.
    if (control->getValue() != old)
        control->invalid();
}

void PLUGIN_API ParameterBinding::update(Steinberg::FUnknown* /*changedUnknown*/, Steinberg::int32 message)
{
    if (message != IDependent::kChanged)
        return;
    // Iterates over a copy, so the list may change during the loop without breaking it.
    for (CControl* control : std::vector(controls))
        updateControl(control);
}

} // namespace VSTGUI
