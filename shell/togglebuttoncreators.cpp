/*
 * Defines view creators for the select and push toggle buttons. Each constructor registers its
 * creator with the view factory. create returns a bare control: an empty rect, no listener, tag
 * -1, no bitmap and no offset.
 */
#include "shell/togglebuttoncreators.h"

#include "shell/drawinglibraries.h"
#include "shell/zelkpushbutton.h"
#include "shell/zelkselectbutton.h"

#include "uikit/uiviewfactory.h"

using namespace VSTGUI;

ZelkSelectButtonViewCreator::ZelkSelectButtonViewCreator()
{
    // every bundle with an editor registers this creator while it loads
    Zelk::keepDrawingLibrariesLoaded();
    // Only the select-button creator keeps the drawing libraries loaded; the push-button creator
    // registers without doing so.
    UIViewFactory::registerViewCreator(*this);
}

IdStringPtr ZelkSelectButtonViewCreator::getViewName() const
{
    return "ZelkSelectButton";
}

IdStringPtr ZelkSelectButtonViewCreator::getBaseViewName() const
{
    return "CControl";
}

CView* ZelkSelectButtonViewCreator::create(const UIAttributes&, const IUIDescription*) const
{
    // The description's attributes, applied afterwards through the CControl base, fill in these
    // empty values.
    return new ZelkSelectButton(CRect(0, 0, 0, 0), nullptr, -1, nullptr, 0);
}

UTF8StringPtr ZelkSelectButtonViewCreator::getDisplayName() const
{
    return "ZelkSelectButton";
}

ZelkPushButtonViewCreator::ZelkPushButtonViewCreator()
{
    UIViewFactory::registerViewCreator(*this);
}

IdStringPtr ZelkPushButtonViewCreator::getViewName() const
{
    return "ZelkPushButton";
}

IdStringPtr ZelkPushButtonViewCreator::getBaseViewName() const
{
    return "CControl";
}

CView* ZelkPushButtonViewCreator::create(const UIAttributes&, const IUIDescription*) const
{
    return new ZelkPushButton(CRect(0, 0, 0, 0), nullptr, -1, nullptr, 0);
}

UTF8StringPtr ZelkPushButtonViewCreator::getDisplayName() const
{
    return "ZelkPushButton";
}
