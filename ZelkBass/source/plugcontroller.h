#pragma once

#include "shell/guardedcontroller.h"
#include "shell/openeditors.h"
#include "uikit/vst3editor.h"

namespace Steinberg {
namespace Vst {
namespace ZelkBass {

class VST3EditorEx;

// The shell's notify stays: the processor sends no messages.
class PlugController : public Zelk::GuardedController, public VSTGUI::VST3EditorDelegate {
public:
    static FUnknown* createInstance(void* context);

    tresult PLUGIN_API initialize(FUnknown* context) override;
    tresult PLUGIN_API terminate() override;
    tresult PLUGIN_API setComponentState(IBStream* state) override;
    tresult PLUGIN_API getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                             String128 string) override;
    tresult PLUGIN_API getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) override;
    tresult PLUGIN_API setParamNormalized(ParamID id, ParamValue value) override;
    IPlugView* PLUGIN_API createView(FIDString name) override;
    void editorDestroyed(EditorView* editorView) override;

    // Every open editor; owned by the host.
    Zelk::OpenEditors<VST3EditorEx> editors;
};

} // namespace ZelkBass
} // namespace Vst
} // namespace Steinberg
