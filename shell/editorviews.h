#pragma once

#include "uikit/ccontrol.h"

#include <cstring>

namespace Zelk {

// Hosts ask for the editor by this name; the plug-ins have no other view.
inline bool isEditorViewName(const char* name)
{
    return name && std::strcmp(name, "editor") == 0;
}

// A view of the open editor, or null without an editor. The editor clears the
// view when it goes, so read it afresh at every use.
template <typename Editor, typename View> View* viewOf(const Editor* editor, View* (Editor::*view)() const)
{
    return editor ? (editor->*view)() : nullptr;
}

// A meter shows its value at once; without the meter the value is dropped.
inline void showOnMeter(VSTGUI::CControl* meter, float viewValue)
{
    if (meter) {
        meter->setValue(viewValue);
        meter->setDirty(true);
    }
}

} // namespace Zelk
