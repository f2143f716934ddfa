#pragma once

#include "plugcustom.h"
#include "../include/plugids.h"

#include "shell/trackingeditor.h"

namespace Steinberg {
namespace Vst {
namespace Zelk4BandClip {

// The views the controller feeds. notify holds the editor as this base: it
// stays whole until the controller has let go of the editor.
using EditorViews = Zelk::TrackingEditor<DiagramClipView>;

// The editor: the kit's editor that also remembers the diagram tagged 300
// while it is attached, for the controller to feed.
class VST3EditorEx : public EditorViews {
public:
    VST3EditorEx(EditController* controller, VSTGUI::UTF8StringPtr templateName,
                 VSTGUI::UTF8StringPtr xmlFile)
        : TrackingEditor(controller, templateName, xmlFile, {kDiagramTag})
    {
    }

    // The diagram while it is attached, else null.
    DiagramClipView* diagramView() const { return tracked<0>(); }
};

} // namespace Zelk4BandClip
} // namespace Vst
} // namespace Steinberg
