/*
 * Controller side of the clipper: it registers the parameter and meter tables, creates editors and
 * routes values into each open editor's diagram. After each block the processor sends the engine
 * record as an image. notify recognises it and, while holding the view gate, reads the history
 * point count and peaks from the image at fixed CORE offsets and pushes them into every diagram.
 * Host text requests and normalized-value changes also reach the diagrams: limit, soft and display
 * values move the limit lines and view mode, and meter values set the band meters.
 */
#include "plugcontroller.h"

#include "plugcore.h"
#include "plugcustom.h"
#include "plugeditor.h"
#include "plugparameter.h"
#include "../include/plugids.h"

#include "shell/displaytext.h"
#include "shell/editorviews.h"
#include "shell/effectstate.h"
#include "shell/engineimage.h"
#include "shell/processormessage.h"
#include "shell/viewvalue.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace Steinberg {
namespace Vst {
namespace Zelk4BandClip {

namespace {

// The state stream's fields, in stream order.
constexpr std::array<ParamID, 9> kStateIds = {kBypassId, kGainId, kLowId,  kMidLowId, kMidHiId,
                                              kHighId,   kSoftId, kBandId, kDisplayId};

// Picks the text converter for a parameter. The four band limits share one converter and the four
// peak meters share another; a null result sends the request to the base controller's default
// text.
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
    case kLowPeakId:
    case kMidLowPeakId:
    case kMidHiPeakId:
    case kHighPeakId: return percentStringConvert;
    default: return nullptr;
    }
}

// True for ids in the meter table; setParamNormalized routes those to the band meters instead of
// the base controller.
bool isMeter(ParamID id)
{
    return Zelk::inTable(meterTable(), id);
}

// An editor's diagram, or null.
DiagramClipView* diagramOf(const EditorViews& editor)
{
    return editor.tracked<0>();
}

// Where the image keeps the histories: the point count is the low half of the
// input history's count; the output history is read with the same count.
constexpr std::size_t kCountOffset = offsetof(CORE, inWave) + offsetof(WAVEFORM, count);
// Together with kCountOffset these are absolute byte offsets into the image. plugcore.h's
// static_asserts pin inWave's count at 1880, so a layout change there fails to compile rather than
// silently shifting what is read here.
constexpr std::size_t kInPeakOffset = offsetof(CORE, inWave) + offsetof(WAVEFORM, peak);
constexpr std::size_t kOutPeakOffset = offsetof(CORE, outWave) + offsetof(WAVEFORM, peak);

void feedDiagram(DiagramClipView& diagram, const void* image)
{
    // Each pass feeds one input/output pair. setInput may shift the diagram's history and writes
    // the newest slot, and setOutput then fills the same slot, so the order inside the loop
    // matters.
    const int32 count = Zelk::imagePointCount(image, kCountOffset);
    for (int32 i = 0; i < count; ++i) {
        diagram.setInput(Zelk::imagePeak(image, kInPeakOffset, i));
        diagram.setOutput(Zelk::imagePeak(image, kOutPeakOffset, i));
    }
}

} // namespace

FUnknown* PlugController::createInstance(void*)
{
    // The pointer is cast to IEditController first so the returned FUnknown* points through that
    // interface.
    return static_cast<IEditController*>(new PlugController);
}

tresult PLUGIN_API PlugController::initialize(FUnknown* context)
{
    // Tracked editors are dropped under the gate before initializing, so a re-initialized
    // controller starts with none.
    editors.clear(viewGate());
    // A failing base initialize still answers kResultOk, but no parameters are registered.
    if (GuardedController::initialize(context) != kResultOk)
        return kResultOk;
    Zelk::registerParameters(parameters, parameterTable());
    Zelk::registerParameters(parameters, meterTable());
    return kResultOk;
}

tresult PLUGIN_API PlugController::terminate()
{
    editors.clear(viewGate());
    return GuardedController::terminate();
}

tresult PLUGIN_API PlugController::notify(IMessage* message)
{
    const void* image = nullptr;
    // The record size is passed along with the message. Every case except EngineImage returns
    // here, and Other falls back to the base notify.
    switch (Zelk::classifyProcessorMessage(message, sizeof(CORE), image)) {
    case Zelk::ProcessorMessage::Missing: return kResultFalse;
    case Zelk::ProcessorMessage::Handled: return kResultOk;
    case Zelk::ProcessorMessage::Other: return GuardedController::notify(message);
    case Zelk::ProcessorMessage::EngineImage: break;
    }
    // possibly on the audio thread while the editor closes
    const Zelk::ViewGate::Pass pass(viewGate());
    editors.forEach([image](const EditorViews& editor) {
        if (DiagramClipView* diagram = diagramOf(editor))
            feedDiagram(*diagram, image);
    });
    return kResultOk;
}

tresult PLUGIN_API PlugController::setComponentState(IBStream* state)
{
    // The stream holds bypass first, then the remaining values in kStateIds order.
    return Zelk::applyWholeState(state, *this, Zelk::StateLayout::BypassThenValues, kStateIds);
}

tresult PLUGIN_API PlugController::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                         String128 string)
{
    const Zelk::StringConverter converter = converterFor(id);
    if (!converter)
        return GuardedController::getParamStringByValue(id, valueNormalized, string);
    const tresult result = Zelk::convertToString(converter, valueNormalized, string);
    // the diagram's limit lines and display follow the text the host asks for
    const float value = Zelk::toViewValue(valueNormalized);
    editors.forEach([id, value](const EditorViews& editor) {
        DiagramClipView* diagram = diagramOf(editor);
        if (!diagram)
            return;
        // The limit ids are treated as a contiguous run, so kLowId gives band 1 and kHighId band
        // 4; the diagram rescales the value for its line.
        if (id >= kLowId && id <= kHighId)
            diagram->setLimit(static_cast<int32>(id - kLowId + 1), value);
        else if (id == kSoftId)
            diagram->setSoft(value);
        else if (id == kDisplayId)
            diagram->setDisplay(value);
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
    // Meter values set the band meters and are stored with keepMeterValue, bypassing the base
    // controller. The band is id - kLowPeakId + 1, so kLowPeakId gives band 1.
    if (isMeter(id)) {
        editors.forEach([id, value](const EditorViews& editor) {
            if (DiagramClipView* diagram = diagramOf(editor))
                diagram->setInput(static_cast<int32>(id - kLowPeakId + 1), Zelk::toViewValue(value));
        });
        return keepMeterValue(id, value);
    }
    // This check comes after the meter branch, so NaN is refused only for non-meter parameters.
    if (std::isnan(value))
        return kResultFalse;
    // The display value switches each diagram between the history and the band meters before the
    // base controller stores it.
    if (id == kDisplayId)
        editors.forEach([value](const EditorViews& editor) {
            if (DiagramClipView* diagram = diagramOf(editor))
                diagram->setDisplay(Zelk::toViewValue(value));
        });
    return GuardedController::setParamNormalized(id, value);
}

IPlugView* PLUGIN_API PlugController::createView(FIDString name)
{
    // Only the editor view name gets a view. The editor is tracked so that notify and the setters
    // can reach its diagram.
    if (!Zelk::isEditorViewName(name))
        return nullptr;
    auto* view = new VST3EditorEx(this, "MyEditor", "plug.uidesc");
    editors.add(view, viewGate());
    return view;
}

void PlugController::editorDestroyed(EditorView* editorView)
{
    // Removal goes through the same gate that notify's pass holds.
    editors.remove(editorView, viewGate());
}

} // namespace Zelk4BandClip
} // namespace Vst
} // namespace Steinberg
