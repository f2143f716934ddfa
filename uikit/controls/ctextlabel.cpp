/*
 * Shows a stored string instead of the value text, reusing the inherited back and text drawing.
 */
#include "uikit/controls/ctextlabel.h"

namespace VSTGUI {

CTextLabel::CTextLabel(const CRect& size, const std::string& text, CBitmap* background)
    : CParamDisplay(size, background), text(text)
{
}

void CTextLabel::setText(const std::string& newText)
{
    // An unchanged string requests no redraw.
    if (newText == text)
        return;
    text = newText;
    setDirty(true);
}

void CTextLabel::draw(CDrawContext* context)
{
    drawBack(context);
    drawText(context, text);
    setDirty(false);
}

} // namespace VSTGUI
