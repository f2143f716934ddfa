#pragma once

#include "uikit/ccolor.h"
#include "uikit/vstguibase.h"

namespace VSTGUI {

class CBitmap;
class IControlListener;

// What view creators may ask of the UI description they build from.
class IUIDescription {
public:
    virtual ~IUIDescription() = default;
    // By name; null when unknown.
    virtual CBitmap* getBitmap(UTF8StringPtr name) const = 0;
    // A colour name of the description or a literal "#rrggbb" / "#rrggbbaa".
    virtual bool getColor(UTF8StringPtr name, CColor& color) const = 0;
    // -1 when the name is unknown.
    virtual int32 getTagForName(UTF8StringPtr name) const = 0;
    // The listener for controls with this control-tag name.
    virtual IControlListener* getControlListener(UTF8StringPtr name) const = 0;
};

} // namespace VSTGUI
