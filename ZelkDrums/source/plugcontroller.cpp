/*
 * Implements the instrument's edit controller. initialize registers the drum parameters, a root
 * unit, a program list with pitch names and the velocity meter, in that order. Display texts come
 * from the kit converters, chosen by id, and component state arrives as stored values in kStateIds
 * order. Each editor view stays in editors from createView to editorDestroyed, so velocity updates
 * reach its meter.
 */
#include "plugcontroller.h"

#include "plugeditor.h"
#include "plugparameter.h"
#include "../include/plugids.h"

#include "shell/displaytext.h"
#include "shell/editorviews.h"
#include "shell/effectstate.h"
#include "shell/viewvalue.h"

#include "pluginterfaces/base/ustring.h"

#include <array>
#include <cmath>

namespace Steinberg {
namespace Vst {
namespace ZelkDrums {

namespace {

constexpr UnitID kRootUnit = 0;
constexpr ProgramListID kProgramList = 0;

struct PitchName {
    int16 pitch;
    const char* name;
};
constexpr PitchName kPitchNames[] = {{38, "Snare"}, {42, "Closed Hi-Hat"}, {45, "Low Tom"}};

// The state stream's fields, in stream order (108 is the processor's own).
constexpr std::array<ParamID, kStoredParams> kStateIds = {kKitId,   kKickId, kSnareId, kTomsId,
                                                          kCrashId, kRideId, kHihatId, kSpareId};

// Ids without a converter return null, which sends getParamStringByValue to the base class's own
// text.
Zelk::StringConverter converterFor(ParamID id)
{
    switch (id) {
    case kKitId: return SetStringConvert;
    case kKickId: return KickStringConvert;
    case kSnareId: return SnareStringConvert;
    case kTomsId: return TomsStringConvert;
    case kCrashId: return CymbalStringConvert;
    case kRideId: return RideStringConvert;
    case kHihatId: return HihatStringConvert;
    case kVelocityId: return PercentStringConvert;
    default: return nullptr;
    }
}

// 8-bit names as the SDK's 16-bit strings.
struct Name {
    explicit Name(const char* text) { UString(chars, 128).fromAscii(text); }
    String128 chars{};
};

} // namespace

FUnknown* PlugController::createInstance(void*)
{
    return static_cast<IEditController*>(new PlugController);
}

// Editors are cleared here and in terminate, so no view outlives the controller's run in the
// tracking list.
tresult PLUGIN_API PlugController::initialize(FUnknown* context)
{
    editors.clear(viewGate());
    if (GuardedController::initialize(context) != kResultOk)
        return kResultOk;
    Zelk::registerParameters(parameters, parameterTable());
    addUnit(new Unit(Name("Root").chars, kRootUnit, kNoParentUnitId, kProgramList));
    // The program list goes between the unit and the meter, so its program-change parameter
    // registers before the velocity meter.
    addPadNames();
    Zelk::registerParameters(parameters, meterTable());
    return kResultOk;
}

void PlugController::addPadNames()
{
    // Holds one program, Init 1, with names for pitches 38, 42 and 45.
    auto* list = new ProgramListWithPitchNames(Name("ProgramList").chars, kProgramList, kRootUnit);
    list->addProgram(Name("Init 1").chars);
    for (const PitchName& p : kPitchNames)
        list->setPitchName(0, p.pitch, Name(p.name).chars);
    addProgramList(list);
    if (Parameter* programChange = list->getParameter())
        parameters.addParameter(programChange);
}

tresult PLUGIN_API PlugController::terminate()
{
    editors.clear(viewGate());
    return GuardedController::terminate();
}

tresult PLUGIN_API PlugController::getUnitByBus(MediaType, BusDirection, int32 busIndex, int32 channel,
                                                UnitID& unitId)
{
    // Only bus 0, channel 0 maps to the root unit; every other pair gets kResultFalse.
    if (busIndex != 0 || channel != 0)
        return kResultFalse;
    unitId = kRootUnit;
    return kResultOk;
}

tresult PLUGIN_API PlugController::setComponentState(IBStream* state)
{
    return Zelk::applyWholeState(state, *this, Zelk::StateLayout::Values, kStateIds);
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
    // Velocity skips the NaN check below: it is shown on each attached editor's velocity control,
    // then kept by keepMeterValue instead of the base class.
    if (id == kVelocityId) {
        editors.forEach([&](const VST3EditorEx& editor) {
            Zelk::showOnMeter(editor.velocityControl(), Zelk::toViewValue(value));
        });
        return keepMeterValue(id, value);
    }
    // A NaN from the host returns before the base class, so this call stores nothing.
    if (std::isnan(value))
        return kResultFalse;
    return GuardedController::setParamNormalized(id, value);
}

IPlugView* PLUGIN_API PlugController::createView(FIDString name)
{
    if (!Zelk::isEditorViewName(name))
        return nullptr;
    // Any name isEditorViewName accepts opens the same template. The view joins editors under the
    // view gate so setParamNormalized can reach it.
    auto* view = new VST3EditorEx(this, "MyEditor", "plug.uidesc");
    editors.add(view, viewGate());
    return view;
}

void PlugController::editorDestroyed(EditorView* editorView)
{
    // Paired with createView: removal stops velocity updates to a view that is going away.
    editors.remove(editorView, viewGate());
}

} // namespace ZelkDrums
} // namespace Vst
} // namespace Steinberg
