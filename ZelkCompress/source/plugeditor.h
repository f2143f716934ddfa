#pragma once

#include "diagramcompressview.h"
#include "../include/plugids.h"

#include "shell/trackingeditor.h"

#include <cstddef>

namespace Steinberg {
namespace Vst {
namespace ZelkCompress {

// The views the controller feeds, in the order of their tags. notify holds
// the editor as this base: it stays whole until the controller has let go of
// the editor.
using EditorViews =
    Zelk::TrackingEditor<DiagramCompressView, VSTGUI::CControl, VSTGUI::CControl, VSTGUI::CControl>;
enum EditorSlot : std::size_t { kDiagramSlot, kInMeterSlot, kOutMeterSlot, kGainMeterSlot };

// The editor: the kit's editor that also remembers the diagram (300) and the
// three meters (304 input, 305 output, 306 gain reduction) while they are
// attached, for the controller to feed.
class VST3EditorEx : public EditorViews {
public:
    VST3EditorEx(EditController* controller, VSTGUI::UTF8StringPtr templateName,
                 VSTGUI::UTF8StringPtr xmlFile)
        : TrackingEditor(controller, templateName, xmlFile,
                         {kDiagramTag, kInputLevelMeterId, kOutputLevelMeterId, kGainReductionMeterId})
    {
    }

    DiagramCompressView* diagramView() const { return tracked<kDiagramSlot>(); }
    VSTGUI::CControl* inMeterView() const { return tracked<kInMeterSlot>(); }
    VSTGUI::CControl* outMeterView() const { return tracked<kOutMeterSlot>(); }
    VSTGUI::CControl* gainMeterView() const { return tracked<kGainMeterSlot>(); }
};

} // namespace ZelkCompress
} // namespace Vst
} // namespace Steinberg
