#pragma once

#include "diagramcompressview.h"
#include "../include/plugids.h"

#include "shell/trackingeditor.h"

namespace Steinberg {
namespace Vst {
namespace ZelkCompress {

// The editor: the kit's editor that also remembers the diagram (300) and the
// three meters (304 input, 305 output, 306 gain reduction) while they are
// attached, for the controller to feed.
class VST3EditorEx
    : public Zelk::TrackingEditor<DiagramCompressView, VSTGUI::CControl, VSTGUI::CControl, VSTGUI::CControl> {
public:
    VST3EditorEx(EditController* controller, VSTGUI::UTF8StringPtr templateName,
                 VSTGUI::UTF8StringPtr xmlFile)
        : TrackingEditor(controller, templateName, xmlFile,
                         {kDiagramTag, kInputLevelMeterId, kOutputLevelMeterId, kGainReductionMeterId})
    {
    }

    DiagramCompressView* diagramView() const { return tracked<0>(); }
    VSTGUI::CControl* inMeterView() const { return tracked<1>(); }
    VSTGUI::CControl* outMeterView() const { return tracked<2>(); }
    VSTGUI::CControl* gainMeterView() const { return tracked<3>(); }
};

} // namespace ZelkCompress
} // namespace Vst
} // namespace Steinberg
