#pragma once

#include "uikit/iviewcreator.h"

#include <string>

namespace VSTGUI {

class CView;
class IUIDescription;
class UIAttributes;

// Builds views by class name from the registered creators. The registry is
// made on first use (so creators may register during static initialisation)
// and holds the kit's own creators; it does not own the creators.
class UIViewFactory {
public:
    // Keeps the creator under its view name, replacing an earlier one.
    static void registerViewCreator(const IViewCreator& viewCreator);
    static void unregisterViewCreator(const IViewCreator& viewCreator);
    static const IViewCreator* getViewCreator(const std::string& viewName);

    // Creates the view of attributes' "class" and applies the attributes
    // through the base-name chain, bases first. Null for unknown classes.
    static CView* createView(const UIAttributes& attributes, const IUIDescription* description);
    static bool applyAttributes(CView* view, const std::string& viewName, const UIAttributes& attributes,
                                const IUIDescription* description);
};

} // namespace VSTGUI
