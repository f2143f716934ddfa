#pragma once

#include "uikit/cview.h"
#include "uikit/icontrollistener.h"

namespace VSTGUI {

// A view with a value from 0 to 1, a tag and a listener that hears its edits.
class CControl : public CView {
public:
    CControl(const CRect& size, IControlListener* listener = nullptr, int32 tag = -1,
             CBitmap* background = nullptr);
    CControl(const CControl& other);

    // Clamped to 0..1; NaN becomes 0.
    virtual void setValue(float value);
    virtual float getValue() const { return value; }

    virtual void setTag(int32 tag);
    int32 getTag() const { return tag; }
    void setListener(IControlListener* l) { listener = l; }
    IControlListener* getListener() const { return listener; }

    // The listener hears the first begin and the matching last end of nested edits.
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return editing > 0; }
    virtual void valueChanged();

    CView* newCopy() const override { return new CControl(*this); }

protected:
    IControlListener* listener;
    int32 tag;
    float value{0};
    int32 editing{0};
};

} // namespace VSTGUI
