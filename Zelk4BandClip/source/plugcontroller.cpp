#include "plugcontroller.h"

#include "plugcore.h"
#include "plugparameter.h"
#include "../include/plugids.h"

#include "shell/displaytext.h"
#include "shell/statestream.h"

#include <cmath>
#include <cstring>

namespace Steinberg {
namespace Vst {
namespace Zelk4BandClip {

namespace {

// The state stream's fields after bypass, in stream order.
constexpr ParamID kStateIds[] = {kGainId, kLowId, kMidLowId, kMidHiId, kHighId, kSoftId, kBandId, kDisplayId};

Zelk::StringConverter converterFor(ParamID id)
{
    switch (id) {
    case kGainId: return GainStringConvert;
    case kLowId:
    case kMidLowId:
    case kMidHiId:
    case kHighId: return LimitStringConvert;
    case kSoftId: return SoftStringConvert;
    case kDisplayId: return DisplayStringConvert;
    default: return nullptr;
    }
}

bool isMeter(ParamID id)
{
    return id == kLowPeakId || id == kMidLowPeakId || id == kMidHiPeakId || id == kHighPeakId;
}

} // namespace

FUnknown* PlugController::createInstance(void*)
{
    return static_cast<IEditController*>(new PlugController);
}

tresult PLUGIN_API PlugController::initialize(FUnknown* context)
{
    editor = nullptr;
    if (EditControllerEx1::initialize(context) != kResultOk)
        return kResultOk;
    Zelk::registerParameters(parameters, parameterTable());
    return kResultOk;
}

tresult PLUGIN_API PlugController::terminate()
{
    editor = nullptr;
    return EditControllerEx1::terminate();
}

tresult PLUGIN_API PlugController::notify(IMessage* message)
{
    if (!message)
        return kResultFalse;
    const FIDString id = message->getMessageID();
    if (id && std::strcmp(id, "setActive") == 0)
        return kResultOk;
    if (!id || std::strcmp(id, "Process Data") != 0)
        return EditControllerEx1::notify(message);

    IAttributeList* attributes = message->getAttributes();
    const void* data = nullptr;
    uint32 size = 0;
    if (!attributes || attributes->getBinary("Core", data, size) != kResultOk || !data ||
        size != sizeof(CORE))
        return kResultOk;
    // The diagram that shows the image joins with the editor.
    return kResultOk;
}

tresult PLUGIN_API PlugController::setComponentState(IBStream* state)
{
    if (!state)
        return kResultFalse;

    Zelk::StateReader reader(state);
    double value = 0;
    if (!reader.readSwitch(value))
        return kResultFalse;
    setParamNormalized(kBypassId, value);
    for (ParamID id : kStateIds) {
        if (!reader.readValue(value))
            return kResultFalse;
        setParamNormalized(id, value);
    }
    return kResultOk;
}

tresult PLUGIN_API PlugController::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                         String128 string)
{
    const Zelk::StringConverter converter = converterFor(id);
    if (!converter)
        return EditControllerEx1::getParamStringByValue(id, valueNormalized, string);
    Zelk::convertToString(converter, valueNormalized, string);
    return kResultOk;
}

tresult PLUGIN_API PlugController::getParamValueByString(ParamID id, TChar* string,
                                                         ParamValue& valueNormalized)
{
    return EditControllerEx1::getParamValueByString(id, string, valueNormalized);
}

tresult PLUGIN_API PlugController::setParamNormalized(ParamID id, ParamValue value)
{
    if (isMeter(id))
        return kResultOk;
    if (std::isnan(value))
        return kResultFalse;
    return EditControllerEx1::setParamNormalized(id, value);
}

IPlugView* PLUGIN_API PlugController::createView(FIDString)
{
    return nullptr;
}

void PlugController::editorDestroyed(EditorView*)
{
    editor = nullptr;
}

} // namespace Zelk4BandClip
} // namespace Vst
} // namespace Steinberg
