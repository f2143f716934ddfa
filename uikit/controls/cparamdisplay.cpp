/*
 * Draws a control's value as text over an optional fill, background bitmap and frame. draw paints
 * the back with drawBack, then the text from getValueText, which prefers the value-to-string
 * function and falls back to two decimals; subclasses reuse both helpers with their own text.
 */
#include "uikit/controls/cparamdisplay.h"

#include "uikit/cbitmap.h"

#include <cstdio>

namespace VSTGUI {

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background) : CControl(size, nullptr, -1, background)
{
}

CParamDisplay::CParamDisplay(const CParamDisplay& other)
    : CControl(other), valueToString(other.valueToString), font(other.font), fontColor(other.fontColor),
      backColor(other.backColor), frameColor(other.frameColor), horiAlign(other.horiAlign)
{
}

void CParamDisplay::setValueToStringFunction(ValueToStringFunction function)
{
    valueToString = std::move(function);
    setDirty(true);
}

std::string CParamDisplay::getValueText() const
{
    std::string text;
    // A function that returns false is ignored, whatever it wrote into text; a value of 0.5 then
    // shows as "0.50".
    if (valueToString && valueToString(getValue(), text))
        return text;
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.2f", static_cast<double>(getValue()));
    return buffer;
}

void CParamDisplay::drawBack(CDrawContext* context)
{
    const CRect& size = getViewSize();
    if (backColor.alpha) {
        context->setFillColor(backColor);
        context->drawRect(size, kDrawFilled);
    }
    if (CBitmap* bitmap = getDrawBackground())
        bitmap->draw(context, size);
    if (frameColor.alpha) {
        context->setLineWidth(1);
        context->setFrameColor(frameColor);
        context->drawRect(size);
    }
}

void CParamDisplay::drawText(CDrawContext* context, const std::string& text)
{
    CRect r(getViewSize());
    // Keeps the text 3 units off the left and right edges, so a 100-wide view draws into 94.
    r.inset(3, 0);
    context->setFont(font);
    context->setFontColor(fontColor);
    context->drawString(text, r, horiAlign);
}

void CParamDisplay::draw(CDrawContext* context)
{
    drawBack(context);
    drawText(context, getValueText());
    setDirty(false);
}

} // namespace VSTGUI
