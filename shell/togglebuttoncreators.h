#pragma once

#include "uikit/iviewcreator.h"

// View creators of the toggle controls. Constructing one registers it with the
// kit's view factory under its view name; each plug-in keeps one static
// instance of each creator it offers (in its plugcustom unit), so the
// registration happens while the bundle loads. The base view "CControl" makes
// the kit apply size, tag, listener and bitmap from the description.

class ZelkSelectButtonViewCreator : public VSTGUI::ViewCreatorAdapter {
public:
    ZelkSelectButtonViewCreator();
    VSTGUI::IdStringPtr getViewName() const override;
    VSTGUI::IdStringPtr getBaseViewName() const override;
    VSTGUI::CView* create(const VSTGUI::UIAttributes& attributes,
                          const VSTGUI::IUIDescription* description) const override;
    VSTGUI::UTF8StringPtr getDisplayName() const override;
};

class ZelkPushButtonViewCreator : public VSTGUI::ViewCreatorAdapter {
public:
    ZelkPushButtonViewCreator();
    VSTGUI::IdStringPtr getViewName() const override;
    VSTGUI::IdStringPtr getBaseViewName() const override;
    VSTGUI::CView* create(const VSTGUI::UIAttributes& attributes,
                          const VSTGUI::IUIDescription* description) const override;
    VSTGUI::UTF8StringPtr getDisplayName() const override;
};
