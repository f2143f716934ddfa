#pragma once

#include "uikit/iviewcreator.h"

#include <span>

namespace VSTGUI {

// The creators of the kit's own classes: "CView", "CControl",
// "CViewContainer", "CKnob", "CParamDisplay", "CTextLabel", "CVuMeter".
std::span<const IViewCreator* const> builtInViewCreators();

} // namespace VSTGUI
