#include "plugcontroller.h"

#include "engineimage.h"
#include "plugparameter.h"
#include "../include/plugids.h"

#include "shell/displaytext.h"
#include "shell/effectstate.h"
#include "shell/processormessage.h"

#include <cmath>

namespace Steinberg {
namespace Vst {
namespace ZelkCompress {

namespace {

// The state stream's fields after bypass, in stream order.
constexpr ParamID kStateIds[] = {kGainId, kLimitId, kRatioId, kAttackId, kDecayId,
                                 kKneeId, kRmsId,   kPeekId,  kDisplayId};

Zelk::StringConverter converterFor(ParamID id)
{
    switch (id) {
    case kGainId: return GainStringConvert;
    case kLimitId: return LimitStringConvert;
    case kRatioId: return RatioStringConvert;
    case kAttackId: return AttackStringConvert;
    case kDecayId: return DecayStringConvert;
    case kDisplayId: return DisplayStringConvert;
    default: return nullptr;
    }
}

// Values for the diagram and the meters; never registered parameters.
bool isViewFeed(ParamID id)
{
    return id >= kDiagramInputId && id <= kGainReductionMeterId;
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
    const void* image = nullptr;
    switch (Zelk::classifyProcessorMessage(message, kImageSize, image)) {
    case Zelk::ProcessorMessage::Missing: return kResultFalse;
    case Zelk::ProcessorMessage::Handled: return kResultOk;
    case Zelk::ProcessorMessage::Other: return EditControllerEx1::notify(message);
    case Zelk::ProcessorMessage::EngineImage: break;
    }
    // The diagram that shows the image joins with the editor.
    return kResultOk;
}

tresult PLUGIN_API PlugController::setComponentState(IBStream* state)
{
    return Zelk::applyEffectState(state, *this, kBypassId, kStateIds);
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
    if (isViewFeed(id))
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

} // namespace ZelkCompress
} // namespace Vst
} // namespace Steinberg
