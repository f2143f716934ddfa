/*
 * Defines the two view creators that let the UI description build the compressor's diagram view
 * and its push-on button by name, both declaring the kit's CControl as their base. Each creator
 * registers itself with the view factory from its constructor. The static instances at the end run
 * those constructors during static initialization of the module, together with instances of the
 * shell's select and push button creators.
 */
#include "plugcustom.h"

#include "shell/togglebuttoncreators.h"

#include "uikit/uiviewcreatorattributes.h"
#include "uikit/uiviewfactory.h"

using namespace VSTGUI;

DiagramCompressViewCreator::DiagramCompressViewCreator()
{
    // The factory is given a reference to this object, which is why every creator below is a
    // static that lives as long as the module.
    UIViewFactory::registerViewCreator(*this);
}

IdStringPtr DiagramCompressViewCreator::getViewName() const
{
    return "DiagramCompressView";
}

IdStringPtr DiagramCompressViewCreator::getBaseViewName() const
{
    // Naming CControl as the base lets the kit apply the control attributes from the description
    // to the bare view made below.
    return "CControl";
}

CView* DiagramCompressViewCreator::create(const UIAttributes&, const IUIDescription*) const
{
    // Every argument starts empty: a zero rect, no listener, tag -1 and a null pointer. Size, tag
    // and the rest come only from the attributes applied afterwards.
    return new DiagramCompressView(CRect(0, 0, 0, 0), nullptr, -1, nullptr);
}

UTF8StringPtr DiagramCompressViewCreator::getDisplayName() const
{
    return "Diagram Compress View";
}

ZelkPushOnButtonViewCreator::ZelkPushOnButtonViewCreator()
{
    UIViewFactory::registerViewCreator(*this);
}

IdStringPtr ZelkPushOnButtonViewCreator::getViewName() const
{
    return "ZelkPushOnButton";
}

IdStringPtr ZelkPushOnButtonViewCreator::getBaseViewName() const
{
    return "CControl";
}

CView* ZelkPushOnButtonViewCreator::create(const UIAttributes&, const IUIDescription*) const
{
    // Same empty start as the diagram view, with a trailing 0.
    return new ZelkPushOnButton(CRect(0, 0, 0, 0), nullptr, -1, nullptr, 0);
}

UTF8StringPtr ZelkPushOnButtonViewCreator::getDisplayName() const
{
    return "ZelkPushOnButton";
}

// Registered while the bundle loads, in this order.
static DiagramCompressViewCreator __gDiagramCompressViewCreator;
static ZelkSelectButtonViewCreator __gZelkSelectButtonViewCreator;
static ZelkPushButtonViewCreator __gZelkPushButtonViewCreator;
static ZelkPushOnButtonViewCreator __gZelkPushOnButtonViewCreator;
