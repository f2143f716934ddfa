#pragma once

#include "diagramcompressview.h"
#include "zelkpushonbutton.h"

#include "uikit/iviewcreator.h"

// View creators of the compressor's own views. Constructing one registers it
// with the kit's view factory; plugcustom.cpp keeps one static instance of
// each, with the shell's toggle creators, so registration happens while the
// bundle loads.

class DiagramCompressViewCreator : public VSTGUI::ViewCreatorAdapter {
public:
    DiagramCompressViewCreator();
    VSTGUI::IdStringPtr getViewName() const override;
    VSTGUI::IdStringPtr getBaseViewName() const override;
    VSTGUI::CView* create(const VSTGUI::UIAttributes& attributes,
                          const VSTGUI::IUIDescription* description) const override;
    VSTGUI::UTF8StringPtr getDisplayName() const override;
};

class ZelkPushOnButtonViewCreator : public VSTGUI::ViewCreatorAdapter {
public:
    ZelkPushOnButtonViewCreator();
    VSTGUI::IdStringPtr getViewName() const override;
    VSTGUI::IdStringPtr getBaseViewName() const override;
    VSTGUI::CView* create(const VSTGUI::UIAttributes& attributes,
                          const VSTGUI::IUIDescription* description) const override;
    VSTGUI::UTF8StringPtr getDisplayName() const override;
};
