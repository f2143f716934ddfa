#pragma once

#include "uikit/ccolor.h"
#include "uikit/ccontrol.h"

namespace VSTGUI {

// A level meter: a bar whose length follows the value.
class CVuMeter : public CControl {
public:
    enum Orientation { kVertical, kHorizontal };

    CVuMeter(const CRect& size, IControlListener* listener = nullptr, int32 tag = -1,
             CBitmap* background = nullptr);
    CVuMeter(const CVuMeter& other);

    void setOrientation(Orientation o) { orientation = o; }
    Orientation getOrientation() const { return orientation; }
    void setBarColor(const CColor& color) { barColor = color; }
    const CColor& getBarColor() const { return barColor; }
    void setBackColor(const CColor& color) { backColor = color; }
    const CColor& getBackColor() const { return backColor; }

    // The bar's extent: from the bottom (vertical) or the left (horizontal).
    CRect getBarRect() const;

    void draw(CDrawContext* context) override;
    CView* newCopy() const override { return new CVuMeter(*this); }

private:
    Orientation orientation{kVertical};
    CColor barColor{90, 200, 120};
    CColor backColor{30, 30, 34};
};

} // namespace VSTGUI
