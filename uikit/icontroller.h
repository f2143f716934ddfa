#pragma once

#include "uikit/icontrollistener.h"

namespace VSTGUI {

class CView;
class IUIDescription;
class UIAttributes;

// The listener of a description's controls, with a say in the views built.
class IController : public IControlListener {
public:
    // Asked for nodes with a "custom-view-name"; null lets the factory build the view.
    virtual CView* createView(const UIAttributes& /*attributes*/, const IUIDescription* /*description*/)
    {
        return nullptr;
    }
    // Sees every view once built; returns the view to use.
    virtual CView* verifyView(CView* view, const UIAttributes& /*attributes*/,
                              const IUIDescription* /*description*/)
    {
        return view;
    }
    virtual IControlListener* getControlListener(UTF8StringPtr /*controlTagName*/) { return this; }
};

} // namespace VSTGUI
