/*
 * Edit controller of the bass plugin. It registers the parameter and meter tables, restores values
 * from the processor's state stream in kStateIds order, and formats percent and cabinet values as
 * text. It also keeps the editors it creates in a list guarded by viewGate, so meter values can
 * reach each open editor.
 */
#include "plugcontroller.h"

#include "plugeditor.h"
#include "plugparameter.h"
#include "../include/plugids.h"

#include "shell/displaytext.h"
#include "shell/editorviews.h"
#include "shell/effectstate.h"
#include "shell/viewvalue.h"

#include <array>
#include <cmath>

namespace Steinberg {
namespace Vst {
namespace ZelkBass {

namespace {

// The state stream's fields, in stream order.
constexpr std::array<ParamID, 7> kStateIds = {kBypassId, kDirectId, kSubId,    kDriveId,
                                              kGainId,   kConturId, kCabinetId};

// Ids with their own text format; the peak meters are shown as percent too. Null makes
// getParamStringByValue fall back to the base class.
Zelk::StringConverter converterFor(ParamID id)
{
    switch (id) {
    case kDirectId:
    case kSubId:
    case kDriveId:
    case kGainId:
    case kConturId:
    case kPeakMeterAId:
    case kPeakMeterBId: return PercentStringConvert;
    case kCabinetId: return CabinetStringConvert;
    default: return nullptr;
    }
}

// An editor's meter for a meter id, or null; read afresh at every use.
VSTGUI::CControl* meterOf(const VST3EditorEx* editor, ParamID id)
{
    // Meter A's id selects meterViewA; any other id, meter B's included, selects meterViewB.
    return Zelk::viewOf(editor, id == kPeakMeterAId ? &VST3EditorEx::meterViewA : &VST3EditorEx::meterViewB);
}

bool isMeter(ParamID id)
{
    return Zelk::inTable(meterTable(), id);
}

} // namespace

FUnknown* PlugController::createInstance(void*)
{
    return static_cast<IEditController*>(new PlugController);
}

tresult PLUGIN_API PlugController::initialize(FUnknown* context)
{
    // The editor list is emptied before the base initialize, so a controller initialized again
    // holds no editors.
    editors.clear(viewGate());
    // A failed base initialize still answers kResultOk, but no parameters or meters get
    // registered.
    if (GuardedController::initialize(context) != kResultOk)
        return kResultOk;
    Zelk::registerParameters(parameters, parameterTable());
    // Meters go into the same container as the ordinary parameters, after them.
    Zelk::registerParameters(parameters, meterTable());
    return kResultOk;
}

tresult PLUGIN_API PlugController::terminate()
{
    editors.clear(viewGate());
    return GuardedController::terminate();
}

tresult PLUGIN_API PlugController::setComponentState(IBStream* state)
{
    return Zelk::applyWholeState(state, *this, Zelk::StateLayout::BypassThenValues, kStateIds);
}

tresult PLUGIN_API PlugController::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                         String128 string)
{
    const Zelk::StringConverter converter = converterFor(id);
    if (!converter)
        return GuardedController::getParamStringByValue(id, valueNormalized, string);
    return Zelk::convertToString(converter, valueNormalized, string);
}

tresult PLUGIN_API PlugController::getParamValueByString(ParamID id, TChar* string,
                                                         ParamValue& valueNormalized)
{
    return GuardedController::getParamValueByString(id, string, valueNormalized);
}

tresult PLUGIN_API PlugController::setParamNormalized(ParamID id, ParamValue value)
{
    // Meter values are shown in every editor that holds the meter.
    if (isMeter(id)) {
        // Meter values go to every listed editor's meter and are kept through keepMeterValue,
        // never through the base class, so the NaN check below does not apply to them.
        editors.forEach([&](const VST3EditorEx& editor) {
            Zelk::showOnMeter(meterOf(&editor, id), Zelk::toViewValue(value));
        });
        return keepMeterValue(id, value);
    }
    // Any other parameter refuses NaN with kResultFalse before the base class sees it.
    if (std::isnan(value))
        return kResultFalse;
    return GuardedController::setParamNormalized(id, value);
}

IPlugView* PLUGIN_API PlugController::createView(FIDString name)
{
    if (!Zelk::isEditorViewName(name))
        return nullptr;
    auto* view = new VST3EditorEx(this, "MyEditor", "plug.uidesc");
    // Each editor made here joins the list, so it receives meter values until editorDestroyed
    // removes it.
    editors.add(view, viewGate());
    return view;
}

void PlugController::editorDestroyed(EditorView* editorView)
{
    editors.remove(editorView, viewGate());
}

} // namespace ZelkBass
} // namespace Vst
} // namespace Steinberg
