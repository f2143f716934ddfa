/*
 * Supplies the view creators for the kit's stock classes. Each creator makes a view with an empty
 * rectangle, then applies the attributes it understands from a description element. Every creator
 * names its base class, forming chains such as CTextLabel, CParamDisplay, CControl, CView, and its
 * apply handles only that class's own attributes. Points, colours and numbers that cannot be read
 * are skipped, keeping the view's current value. apply reports false when the view is not of the
 * kind the creator handles; the plain CView creator always reports true.
 */
#include "uikit/builtincreators.h"

#include "uikit/ccontrol.h"
#include "uikit/controls/cknob.h"
#include "uikit/controls/cparamdisplay.h"
#include "uikit/controls/ctextlabel.h"
#include "uikit/controls/cvumeter.h"
#include "uikit/cviewcontainer.h"
#include "uikit/iuidescription.h"
#include "uikit/uiattributes.h"
#include "uikit/uiviewcreatorattributes.h"

#include <array>

namespace VSTGUI {
namespace {

using namespace UIViewCreator;

// Sizes and positions in a description stay within this many pixels.
constexpr double kMaxCoordinate = 1e6;

// Fails without touching p when the attribute is absent or either coordinate lies beyond ±1e6. For
// example, an origin of 2e6, 0 is ignored.
bool readPoint(const UIAttributes& attributes, IdStringPtr name, CPoint& p)
{
    CPoint v;
    if (!attributes.getPointAttribute(name, v) || std::abs(v.x) > kMaxCoordinate ||
        std::abs(v.y) > kMaxCoordinate)
        return false;
    p = v;
    return true;
}

// Resolves the attribute's text through the description's getColor. With no such attribute or no
// description it fails.
bool readColor(const UIAttributes& attributes, IdStringPtr name, const IUIDescription* description,
               CColor& color)
{
    const std::string* text = attributes.getAttributeValue(name);
    return text && description && description->getColor(text->c_str(), color);
}

class CViewCreator : public ViewCreatorAdapter {
public:
    IdStringPtr getViewName() const override { return "CView"; }
    IdStringPtr getBaseViewName() const override { return nullptr; }
    CView* create(const UIAttributes&, const IUIDescription*) const override { return new CView(CRect()); }
    bool apply(CView* view, const UIAttributes& attributes, const IUIDescription* description) const override
    {
        CRect r(view->getViewSize());
        CPoint p;
        // Origin is applied before size, so the size keeps the new top-left corner. Origin 10, 20
        // with size 40, 40 gives 10, 20, 50, 60.
        if (readPoint(attributes, kAttrOrigin, p))
            r.moveTo(p);
        // A negative width or height drops the whole size attribute.
        if (readPoint(attributes, kAttrSize, p) && p.x >= 0 && p.y >= 0)
            r.setSize(p);
        view->setViewSize(r);
        view->setMouseableArea(r);

        // The bitmap is looked up by name. An unknown name passes getBitmap's nullptr on to
        // setBackground.
        if (const std::string* name = attributes.getAttributeValue(kAttrBitmap); name && description)
            view->setBackground(description->getBitmap(name->c_str()));
        bool flag;
        if (attributes.getBooleanAttribute(kAttrMouseEnabled, flag))
            view->setMouseEnabled(flag);
        if (attributes.getBooleanAttribute(kAttrWantsFocus, flag))
            view->setWantsFocus(flag);
        if (attributes.getBooleanAttribute(kAttrVisible, flag))
            view->setVisible(flag);
        return true;
    }
};

class CControlCreator : public ViewCreatorAdapter {
public:
    IdStringPtr getViewName() const override { return "CControl"; }
    IdStringPtr getBaseViewName() const override { return "CView"; }
    CView* create(const UIAttributes&, const IUIDescription*) const override { return new CControl(CRect()); }
    bool apply(CView* view, const UIAttributes& attributes, const IUIDescription* description) const override
    {
        // Only views whose getViewType() returns 2 are treated as controls; any other view makes
        // apply report false.
        auto* control = view->getViewType() == 2 ? static_cast<CControl*>(view) : nullptr;
        const std::string* tagName = attributes.getAttributeValue(kAttrControlTag);
        // Without a tag attribute or a description, the control is left as it is.
        if (!control || !tagName || !description)
            return control != nullptr;
        // An empty control-tag detaches the control: it gets no listener and tag -1.
        if (tagName->empty()) {
            control->setListener(nullptr);
            control->setTag(-1);
            return true;
        }
        // a declared control-tag name, or else a plain number
        int32 tag = description->getTagForName(tagName->c_str());
        // A declared name such as "Gain" resolves to 101; otherwise text such as "300" is parsed
        // as the number 300. Text that is neither leaves the listener and tag unchanged.
        if (tag == -1 && !UIAttributes::parseInteger(*tagName, tag))
            return true;
        // The listener is requested with the tag's text, not with the resolved number.
        control->setListener(description->getControlListener(tagName->c_str()));
        control->setTag(tag);
        return true;
    }
};

class CViewContainerCreator : public ViewCreatorAdapter {
public:
    IdStringPtr getViewName() const override { return "CViewContainer"; }
    IdStringPtr getBaseViewName() const override { return "CView"; }
    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new CViewContainer(CRect());
    }
    bool apply(CView* view, const UIAttributes& attributes, const IUIDescription* description) const override
    {
        CViewContainer* container = view->asViewContainer();
        CColor color;
        if (container && readColor(attributes, kAttrBackgroundColor, description, color))
            container->setBackgroundColor(color);
        return container != nullptr;
    }
};

class CKnobCreator : public ViewCreatorAdapter {
public:
    IdStringPtr getViewName() const override { return "CKnob"; }
    IdStringPtr getBaseViewName() const override { return "CControl"; }
    CView* create(const UIAttributes&, const IUIDescription*) const override { return new CKnob(CRect()); }
    bool apply(CView* view, const UIAttributes& attributes, const IUIDescription* description) const override
    {
        auto* knob = dynamic_cast<CKnob*>(view);
        if (!knob)
            return false;
        CColor color;
        if (readColor(attributes, kAttrCoronaColor, description, color))
            knob->setCoronaColor(color);
        if (readColor(attributes, kAttrHandleColor, description, color))
            knob->setHandleColor(color);
        if (readColor(attributes, kAttrTrackColor, description, color))
            knob->setTrackColor(color);
        return true;
    }
};

class CParamDisplayCreator : public ViewCreatorAdapter {
public:
    IdStringPtr getViewName() const override { return "CParamDisplay"; }
    IdStringPtr getBaseViewName() const override { return "CControl"; }
    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new CParamDisplay(CRect());
    }
    bool apply(CView* view, const UIAttributes& attributes, const IUIDescription* description) const override
    {
        auto* display = dynamic_cast<CParamDisplay*>(view);
        if (!display)
            return false;
        CColor color;
        if (readColor(attributes, kAttrFontColor, description, color))
            display->setFontColor(color);
        if (readColor(attributes, kAttrBackColor, description, color))
            display->setBackColor(color);
        if (readColor(attributes, kAttrFrameColor, description, color))
            display->setFrameColor(color);
        // The font is copied, changed and set back as a whole. A size outside (0, 200] keeps the
        // current size.
        CFontDesc font = display->getFont();
        double size;
        if (attributes.getDoubleAttribute(kAttrFontSize, size) && size > 0 && size <= 200)
            font.size = size;
        attributes.getBooleanAttribute(kAttrFontBold, font.bold);
        display->setFont(font);
        // Only left, right and center are recognised; any other value keeps the current alignment.
        if (const std::string* align = attributes.getAttributeValue(kAttrTextAlignment)) {
            if (*align == "left")
                display->setHoriAlign(kLeftText);
            else if (*align == "right")
                display->setHoriAlign(kRightText);
            else if (*align == "center")
                display->setHoriAlign(kCenterText);
        }
        return true;
    }
};

class CTextLabelCreator : public ViewCreatorAdapter {
public:
    IdStringPtr getViewName() const override { return "CTextLabel"; }
    IdStringPtr getBaseViewName() const override { return "CParamDisplay"; }
    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new CTextLabel(CRect());
    }
    bool apply(CView* view, const UIAttributes& attributes, const IUIDescription*) const override
    {
        auto* label = dynamic_cast<CTextLabel*>(view);
        if (!label)
            return false;
        if (const std::string* title = attributes.getAttributeValue(kAttrTitle))
            label->setText(*title);
        return true;
    }
};

class CVuMeterCreator : public ViewCreatorAdapter {
public:
    IdStringPtr getViewName() const override { return "CVuMeter"; }
    IdStringPtr getBaseViewName() const override { return "CControl"; }
    CView* create(const UIAttributes&, const IUIDescription*) const override { return new CVuMeter(CRect()); }
    bool apply(CView* view, const UIAttributes& attributes, const IUIDescription* description) const override
    {
        auto* meter = dynamic_cast<CVuMeter*>(view);
        if (!meter)
            return false;
        CColor color;
        if (readColor(attributes, kAttrBarColor, description, color))
            meter->setBarColor(color);
        if (readColor(attributes, kAttrBackColor, description, color))
            meter->setBackColor(color);
        // Any orientation other than exactly "horizontal" makes the meter vertical.
        if (const std::string* orientation = attributes.getAttributeValue(kAttrOrientation))
            meter->setOrientation(*orientation == "horizontal" ? CVuMeter::kHorizontal : CVuMeter::kVertical);
        return true;
    }
};

} // namespace

// The span points at a function-local static array, so it stays valid and every call sees the same
// seven pointers.
std::span<const IViewCreator* const> builtInViewCreators()
{
    // Made on first use: plug-ins register their own creators during static
    // initialisation, which may come before this unit's.
    static const CViewCreator viewCreator;
    static const CControlCreator controlCreator;
    static const CViewContainerCreator containerCreator;
    static const CKnobCreator knobCreator;
    static const CParamDisplayCreator paramDisplayCreator;
    static const CTextLabelCreator textLabelCreator;
    static const CVuMeterCreator vuMeterCreator;
    static const std::array<const IViewCreator*, 7> creators{
        &viewCreator,         &controlCreator,   &containerCreator, &knobCreator,
        &paramDisplayCreator, &textLabelCreator, &vuMeterCreator};
    return creators;
}

} // namespace VSTGUI
