/*
 * Declares a parameter display that keeps its own string; the implicit copy constructor used by
 * newCopy copies that string along with the inherited display settings.
 */
#pragma once

#include "uikit/controls/cparamdisplay.h"

namespace VSTGUI {

// A fixed text.
class CTextLabel : public CParamDisplay {
public:
    CTextLabel(const CRect& size, const std::string& text = {}, CBitmap* background = nullptr);

    void setText(const std::string& text);
    const std::string& getText() const { return text; }

    void draw(CDrawContext* context) override;
    CView* newCopy() const override { return new CTextLabel(*this); }

private:
    std::string text;
};

} // namespace VSTGUI
