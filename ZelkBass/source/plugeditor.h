#pragma once

#include "../include/plugids.h"

#include "shell/trackingeditor.h"

namespace Steinberg {
namespace Vst {
namespace ZelkBass {

// The editor: the kit's editor that also remembers the two meters (401
// input, 402 output) while they are attached, for the controller to feed.
// It answers every message itself: the meters redraw as soon as they are
// set, so nothing here waits for the kit's timer.
class VST3EditorEx : public Zelk::TrackingEditor<VSTGUI::CControl, VSTGUI::CControl> {
public:
    VST3EditorEx(EditController* controller, VSTGUI::UTF8StringPtr templateName,
                 VSTGUI::UTF8StringPtr xmlFile)
        : TrackingEditor(controller, templateName, xmlFile, {kPeakMeterAId, kPeakMeterBId})
    {
    }

    VSTGUI::CControl* meterViewA() const { return tracked<0>(); }
    VSTGUI::CControl* meterViewB() const { return tracked<1>(); }

    VSTGUI::CMessageResult notify(VSTGUI::CBaseObject*, VSTGUI::IdStringPtr) override
    {
        return VSTGUI::kMessageNotified;
    }
};

} // namespace ZelkBass
} // namespace Vst
} // namespace Steinberg
