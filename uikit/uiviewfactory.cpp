/*
 * Keeps a name-to-creator registry and builds views from it: createView looks up the node's class,
 * lets that creator make the view, then applyAttributes walks the creator's base names so each
 * ancestor's apply runs before the class's own. Registration replaces by name, and the kit's
 * built-in creators are entered when the registry is first reached.
 */
#include "uikit/uiviewfactory.h"

#include "uikit/builtincreators.h"
#include "uikit/cview.h"
#include "uikit/uiattributes.h"
#include "uikit/uiviewcreatorattributes.h"

#include <map>

namespace VSTGUI {
namespace {

// Deep enough for any real chain, short enough to stop a cycle of base names.
constexpr int kMaxBaseChain = 16;

using Registry = std::map<std::string, const IViewCreator*>;

Registry& registry()
{
    // Filled once inside a function-local static, so a creator registering from another
    // translation unit's static initialiser still finds a ready map.
    static Registry creators = [] {
        Registry r;
        for (const IViewCreator* creator : builtInViewCreators())
            r[creator->getViewName()] = creator;
        return r;
    }();
    return creators;
}

void applyChain(CView* view, const std::string& name, const UIAttributes& attributes,
                const IUIDescription* description, int depth)
{
    const IViewCreator* creator = UIViewFactory::getViewCreator(name);
    // The depth check ends a cycle such as A based on B based on A after 16 steps; an unregistered
    // base ends the walk quietly, and apply's result is ignored.
    if (!creator || depth >= kMaxBaseChain)
        return;
    if (IdStringPtr base = creator->getBaseViewName(); base && *base)
        applyChain(view, base, attributes, description, depth + 1);
    creator->apply(view, attributes, description);
}

} // namespace

void UIViewFactory::registerViewCreator(const IViewCreator& viewCreator)
{
    if (IdStringPtr name = viewCreator.getViewName())
        registry()[name] = &viewCreator;
}

void UIViewFactory::unregisterViewCreator(const IViewCreator& viewCreator)
{
    // Erased only when the entry is this very creator, so unregistering one that was replaced
    // leaves its successor in place.
    if (IdStringPtr name = viewCreator.getViewName())
        if (auto it = registry().find(name); it != registry().end() && it->second == &viewCreator)
            registry().erase(it);
}

const IViewCreator* UIViewFactory::getViewCreator(const std::string& viewName)
{
    auto it = registry().find(viewName);
    return it == registry().end() ? nullptr : it->second;
}

CView* UIViewFactory::createView(const UIAttributes& attributes, const IUIDescription* description)
{
    const std::string* className = attributes.getAttributeValue(UIViewCreator::kAttrClass);
    const IViewCreator* creator = className ? getViewCreator(*className) : nullptr;
    if (!creator)
        return nullptr;
    // A null from the creator is passed on without applying any attributes.
    CView* view = creator->create(attributes, description);
    if (view)
        applyAttributes(view, *className, attributes, description);
    return view;
}

bool UIViewFactory::applyAttributes(CView* view, const std::string& viewName, const UIAttributes& attributes,
                                    const IUIDescription* description)
{
    // False for a null view or an unregistered name; otherwise true whatever the individual apply
    // calls return.
    if (!view || !getViewCreator(viewName))
        return false;
    applyChain(view, viewName, attributes, description, 0);
    return true;
}

} // namespace VSTGUI
