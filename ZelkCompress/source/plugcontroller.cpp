/*
 * Edit controller of the compressor: it registers the ordinary and meter parameters, formats their
 * texts, and keeps every open editor's diagram and meters in step with parameter changes and with
 * engine images from the processor. Open editors live in the editors list, added in createView and
 * removed in editorDestroyed under the same view gate that notify holds while it walks them.
 * Values in the view-feed range go only to the views, while other parameters reach the base
 * controller.
 */
#include "plugcontroller.h"

#include "engineimage.h"
#include "plugeditor.h"
#include "plugparameter.h"
#include "../include/plugids.h"

#include "shell/displaytext.h"
#include "shell/editorviews.h"
#include "shell/effectstate.h"
#include "shell/normalized.h"
#include "shell/processormessage.h"
#include "shell/viewvalue.h"

#include <array>
#include <cmath>

namespace Steinberg {
namespace Vst {
namespace ZelkCompress {

namespace {

// The state stream's fields, in stream order.
constexpr std::array<ParamID, 10> kStateIds = {kBypassId, kGainId, kLimitId, kRatioId, kAttackId,
                                               kDecayId,  kKneeId, kRmsId,   kPeekId,  kDisplayId};

// Text conversion for ids with their own format; null sends getParamStringByValue to the base
// controller's formatting.
Zelk::StringConverter converterFor(ParamID id)
{
    switch (id) {
    case kGainId: return GainStringConvert;
    case kLimitId: return LimitStringConvert;
    case kRatioId: return RatioStringConvert;
    case kAttackId: return AttackStringConvert;
    case kDecayId: return DecayStringConvert;
    case kDisplayId: return DisplayStringConvert;
    case kInputLevelMeterId:
    case kOutputLevelMeterId: return LevelStringConvert;
    case kGainReductionMeterId: return ReductionStringConvert;
    default: return nullptr;
    }
}

// Values for the diagram and the meters; only the meters are (read-only)
// parameters.
bool isViewFeed(ParamID id)
{
    // Relies on the diagram feeds and the meters having consecutive ids from kDiagramInputId to
    // kGainReductionMeterId; any id placed between them becomes a view feed.
    return id >= kDiagramInputId && id <= kGainReductionMeterId;
}

// Only meter ids get their value kept in setParamNormalized; the diagram feeds are not parameters.
bool isMeter(ParamID id)
{
    return Zelk::inTable(meterTable(), id);
}

// An editor's diagram, or null; read afresh at every use.
DiagramCompressView* diagramOf(const EditorViews& editor)
{
    return editor.tracked<kDiagramSlot>();
}

// Null for ids without a meter slot, including the diagram feeds.
VSTGUI::CControl* meterOf(const EditorViews& editor, ParamID id)
{
    switch (id) {
    case kInputLevelMeterId: return editor.tracked<kInMeterSlot>();
    case kOutputLevelMeterId: return editor.tracked<kOutMeterSlot>();
    case kGainReductionMeterId: return editor.tracked<kGainMeterSlot>();
    default: return nullptr;
    }
}

// Diagram ids stop at the diagram when one exists; all others fall through to the meter lookup.
void feedView(const EditorViews& editor, ParamID id, float value)
{
    if (DiagramCompressView* diagram = diagramOf(editor)) {
        switch (id) {
        case kDiagramInputId: diagram->setInput(value); return;
        case kDiagramOutputId: diagram->setOutput(value); return;
        case kDiagramGainId: diagram->setCompression(value); return;
        default: break;
        }
    }
    Zelk::showOnMeter(meterOf(editor, id), value);
}

// The curve and the threshold line of the parameters they show.
void showOnDiagram(DiagramCompressView& diagram, ParamID id, float value)
{
    switch (id) {
    case kGainId: diagram.setGain(value); break;
    case kLimitId: diagram.setLimit(value); break;
    case kRatioId: diagram.setRatio(value); break;
    default: break;
    }
}

} // namespace

FUnknown* PlugController::createInstance(void*)
{
    return static_cast<IEditController*>(new PlugController);
}

tresult PLUGIN_API PlugController::initialize(FUnknown* context)
{
    // Starts with an empty editor list; parameters are registered only after the base controller
    // initializes.
    editors.clear(viewGate());
    if (GuardedController::initialize(context) != kResultOk)
        return kResultOk;
    Zelk::registerParameters(parameters, parameterTable());
    Zelk::registerParameters(parameters, meterTable());
    return kResultOk;
}

tresult PLUGIN_API PlugController::terminate()
{
    // Drops the editors before the base controller terminates.
    editors.clear(viewGate());
    return GuardedController::terminate();
}

tresult PLUGIN_API PlugController::notify(IMessage* message)
{
    const void* image = nullptr;
    // Only an engine image of kImageSize bytes goes on; other messages are answered here or by the
    // base controller.
    switch (Zelk::classifyProcessorMessage(message, kImageSize, image)) {
    case Zelk::ProcessorMessage::Missing: return kResultFalse;
    case Zelk::ProcessorMessage::Handled: return kResultOk;
    case Zelk::ProcessorMessage::Other: return GuardedController::notify(message);
    case Zelk::ProcessorMessage::EngineImage: break;
    }
    // possibly on the audio thread while the editor closes
    const Zelk::ViewGate::Pass pass(viewGate());
    // Every point of the image is replayed in order, so the diagram receives the whole run, not
    // only its last point.
    const int count = ImagePointCount(image);
    editors.forEach([image, count](const EditorViews& editor) {
        if (!diagramOf(editor))
            return;
        for (int i = 0; i < count; ++i) {
            const ImagePoint point = ImagePointAt(image, i);
            // The diagram is looked up again before each setter instead of holding the pointer.
            if (DiagramCompressView* diagram = diagramOf(editor))
                diagram->setInput(point.input);
            if (DiagramCompressView* diagram = diagramOf(editor))
                diagram->setOutput(point.output);
            if (DiagramCompressView* diagram = diagramOf(editor))
                diagram->setCompression(point.gain);
        }
    });
    return kResultOk;
}

tresult PLUGIN_API PlugController::setComponentState(IBStream* state)
{
    // The stream holds bypass first, then the values in kStateIds order.
    return Zelk::applyWholeState(state, *this, Zelk::StateLayout::BypassThenValues, kStateIds);
}

tresult PLUGIN_API PlugController::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                         String128 string)
{
    const Zelk::StringConverter converter = converterFor(id);
    if (!converter)
        return GuardedController::getParamStringByValue(id, valueNormalized, string);
    // The result of the conversion is returned whatever the diagrams do with the value.
    const tresult result = Zelk::convertToString(converter, valueNormalized, string);
    // The curve and the threshold line follow the texts the host asks for.
    const float value = Zelk::toViewValue(valueNormalized);
    // showOnDiagram acts only for gain, limit and ratio, so other converted ids change no view.
    editors.forEach([id, value](const EditorViews& editor) {
        if (DiagramCompressView* diagram = diagramOf(editor))
            showOnDiagram(*diagram, id, value);
    });
    return result;
}

tresult PLUGIN_API PlugController::getParamValueByString(ParamID id, TChar* string,
                                                         ParamValue& valueNormalized)
{
    return GuardedController::getParamValueByString(id, string, valueNormalized);
}

tresult PLUGIN_API PlugController::setParamNormalized(ParamID id, ParamValue value)
{
    // View feeds are shown in every editor and never reach the base controller; meters keep their
    // value, and diagram feeds just return kResultOk.
    if (isViewFeed(id)) {
        editors.forEach(
            [id, value](const EditorViews& editor) { feedView(editor, id, Zelk::toViewValue(value)); });
        return isMeter(id) ? keepMeterValue(id, value) : kResultOk;
    }
    // NaN is turned away only for ordinary parameters, since view feeds have already returned
    // above.
    if (std::isnan(value))
        return kResultFalse;
    if (id == kDisplayId)
        editors.forEach([value](const EditorViews& editor) {
            // the view shows what the parameter will hold
            if (DiagramCompressView* diagram = diagramOf(editor))
                diagram->setDisplay(static_cast<float>(Zelk::clampNormalized(value)));
        });
    return GuardedController::setParamNormalized(id, value);
}

IPlugView* PLUGIN_API PlugController::createView(FIDString name)
{
    // Names other than the editor view get no view.
    if (!Zelk::isEditorViewName(name))
        return nullptr;
    auto* view = new VST3EditorEx(this, "MyEditor", "plug.uidesc");
    // Tracked under the view gate, so notify and the value feeds reach this editor until
    // editorDestroyed removes it.
    editors.add(view, viewGate());
    return view;
}

VSTGUI::CView* PlugController::verifyView(VSTGUI::CView* view, const VSTGUI::UIAttributes&,
                                          const VSTGUI::IUIDescription*, VSTGUI::VST3Editor*)
{
    // A new diagram starts from what the parameters hold, whatever an editor
    // before it was shown.
    if (auto* diagram = dynamic_cast<DiagramCompressView*>(view)) {
        // The same three ids showOnDiagram handles, with the display mode set after them.
        for (ParamID id : {kGainId, kLimitId, kRatioId})
            showOnDiagram(*diagram, id, static_cast<float>(getParamNormalized(id)));
        diagram->setDisplay(static_cast<float>(getParamNormalized(kDisplayId)));
    }
    return view;
}

void PlugController::editorDestroyed(EditorView* editorView)
{
    // Removed under the same gate that notify holds while it walks the editors.
    editors.remove(editorView, viewGate());
}

} // namespace ZelkCompress
} // namespace Vst
} // namespace Steinberg
