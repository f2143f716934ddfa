/*
 * Implements value clamping, tag changes and nested edits, passing each event on to the listener
 * when one is set.
 */
#include "uikit/ccontrol.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

CControl::CControl(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background)
    : CView(size), listener(listener), tag(tag)
{
    viewType = 2;
    setBackground(background);
}

CControl::CControl(const CControl& other)
    : CView(other), listener(other.listener), tag(other.tag), value(other.value)
{
}

void CControl::setValue(float v)
{
    // std::clamp returns NaN unchanged, so NaN is caught first; 1.7 becomes 1 and -0.2 becomes 0.
    value = std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
}

void CControl::setTag(int32 newTag)
{
    if (newTag == tag)
        return;
    if (listener)
        listener->controlTagWillChange(this);
    tag = newTag;
    if (listener)
        listener->controlTagDidChange(this);
}

void CControl::beginEdit()
{
    // Two nested beginEdit calls raise editing to 2 but notify only once.
    if (++editing == 1 && listener)
        listener->controlBeginEdit(this);
}

void CControl::endEdit()
{
    // An unmatched endEdit is ignored, so the count never goes negative.
    if (editing == 0)
        return;
    if (--editing == 0 && listener)
        listener->controlEndEdit(this);
}

void CControl::valueChanged()
{
    if (listener)
        listener->valueChanged(this);
}

} // namespace VSTGUI
