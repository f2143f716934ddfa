#pragma once

#include "uikit/ccolor.h"
#include "uikit/ccontrol.h"
#include "uikit/cdrawcontext.h"

#include <functional>
#include <string>

namespace VSTGUI {

// Shows its value as text. The text comes from the value-to-string function;
// the editor sets one that asks the edit controller for the parameter's text.
class CParamDisplay : public CControl {
public:
    using ValueToStringFunction = std::function<bool(float value, std::string& text)>;

    CParamDisplay(const CRect& size, CBitmap* background = nullptr);
    CParamDisplay(const CParamDisplay& other);

    void setValueToStringFunction(ValueToStringFunction function);
    // The text for the current value: the function's, or the value with two decimals.
    std::string getValueText() const;

    void setFont(const CFontDesc& desc) { font = desc; }
    const CFontDesc& getFont() const { return font; }
    void setFontColor(const CColor& color) { fontColor = color; }
    const CColor& getFontColor() const { return fontColor; }
    void setBackColor(const CColor& color) { backColor = color; }
    const CColor& getBackColor() const { return backColor; }
    void setFrameColor(const CColor& color) { frameColor = color; }
    const CColor& getFrameColor() const { return frameColor; }
    void setHoriAlign(CHoriTxtAlign align) { horiAlign = align; }
    CHoriTxtAlign getHoriAlign() const { return horiAlign; }

    void draw(CDrawContext* context) override;
    CView* newCopy() const override { return new CParamDisplay(*this); }

protected:
    void drawBack(CDrawContext* context);
    void drawText(CDrawContext* context, const std::string& text);

private:
    ValueToStringFunction valueToString;
    CFontDesc font;
    CColor fontColor{kWhiteCColor};
    CColor backColor{kTransparentCColor};
    CColor frameColor{kTransparentCColor};
    CHoriTxtAlign horiAlign{kCenterText};
};

} // namespace VSTGUI
