#pragma once

#include "../include/plugids.h"

#include "shell/trackingeditor.h"

namespace Steinberg {
namespace Vst {
namespace ZelkDrums {

// The editor: the kit's editor that also remembers the velocity control (201)
// and the control tagged 202 while they are attached.
class VST3EditorEx : public Zelk::TrackingEditor<VSTGUI::CControl, VSTGUI::CControl> {
public:
    VST3EditorEx(EditController* controller, VSTGUI::UTF8StringPtr templateName,
                 VSTGUI::UTF8StringPtr xmlFile)
        : TrackingEditor(controller, templateName, xmlFile, {kVelocityId, kSpareTag})
    {
    }

    VSTGUI::CControl* velocityControl() const { return tracked<0>(); }
    VSTGUI::CControl* spareControl() const { return tracked<1>(); }

    // Every message to the editor counts as handled and none reaches the kit's
    // editor: the velocity control is redrawn through its dirty flag alone.
    VSTGUI::CMessageResult notify(VSTGUI::CBaseObject*, VSTGUI::IdStringPtr) override
    {
        return VSTGUI::kMessageNotified;
    }
};

} // namespace ZelkDrums
} // namespace Vst
} // namespace Steinberg
