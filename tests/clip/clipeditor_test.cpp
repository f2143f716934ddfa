// Zelk4BandClip's creators and its editor's tracked diagram.
#include "Zelk4BandClip/source/plugcustom.h"
#include "Zelk4BandClip/source/plugeditor.h"
#include "shell/zelkpushbutton.h"
#include "shell/zelkselectbutton.h"

#include "uikit/uiattributes.h"
#include "uikit/uiviewfactory.h"

#include <gtest/gtest.h>

#include <string>

using namespace VSTGUI;
using Steinberg::Vst::EditController;
using Steinberg::Vst::Zelk4BandClip::VST3EditorEx;

namespace {

// Each name must resolve to a creator based on CControl. The diagram's display name differs from
// its view name, while the buttons use the same text for both.
TEST(ClipCreators, TheBundleRegistersTheDiagramAndBothButtons)
{
    struct Case {
        const char* view;
        const char* display;
    };
    for (const Case c :
         {Case{"DiagramClipView", "Diagram Clip View"}, Case{"ZelkSelectButton", "ZelkSelectButton"},
          Case{"ZelkPushButton", "ZelkPushButton"}}) {
        const IViewCreator* creator = UIViewFactory::getViewCreator(c.view);
        ASSERT_NE(creator, nullptr) << c.view;
        EXPECT_STREQ(creator->getViewName(), c.view);
        EXPECT_STREQ(creator->getBaseViewName(), "CControl");
        EXPECT_STREQ(creator->getDisplayName(), c.display);
    }
    // Neighbouring names must stay unregistered, so lookups match whole names only.
    EXPECT_EQ(UIViewFactory::getViewCreator("DiagramCompressView"), nullptr);
    EXPECT_EQ(UIViewFactory::getViewCreator("ZelkPushOnButton"), nullptr);
}

TEST(ClipCreators, CreateMakesABareDiagram)
{
    // An empty attribute set and no description give a bare view: an empty rectangle, tag -1, no
    // listener and no background bitmap.
    const UIAttributes none;
    CView* view = UIViewFactory::getViewCreator("DiagramClipView")->create(none, nullptr);
    auto* diagram = dynamic_cast<DiagramClipView*>(view);
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(diagram->getViewSize(), CRect());
    EXPECT_EQ(diagram->getTag(), -1);
    EXPECT_EQ(diagram->getListener(), nullptr);
    EXPECT_EQ(diagram->getBackground(), nullptr);
    // forget releases the view the creator returned.
    view->forget();
}

TEST(ClipCreators, TheFactoryAppliesTheControlAttributes)
{
    UIAttributes attributes;
    attributes.setAttribute("class", "DiagramClipView");
    attributes.setAttribute("origin", "4, 6");
    attributes.setAttribute("size", "128, 130");
    // Here the class attribute picks the creator, so the view is built through the factory rather
    // than a direct creator lookup.
    CView* view = UIViewFactory::createView(attributes, nullptr);
    ASSERT_NE(dynamic_cast<DiagramClipView*>(view), nullptr);
    // Origin 4,6 plus size 128,130 gives the rectangle from (4,6) to (132,136).
    EXPECT_EQ(view->getViewSize(), CRect(4, 6, 132, 136));
    view->forget();
}

class ClipEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        controller = new EditController;
        // The test calls onViewAdded and onViewRemoved itself, so the description path is never
        // read.
        editor = new VST3EditorEx(controller, "MyEditor", "/nonexistent/plug.uidesc");
    }
    void TearDown() override
    {
        // The editor is released before the controller it was built on.
        editor->release();
        controller->release();
    }
    EditController* controller = nullptr;
    VST3EditorEx* editor = nullptr;
};

TEST_F(ClipEditor, RemembersTheDiagramTaggedThreeHundredOnly)
{
    EXPECT_EQ(editor->diagramView(), nullptr);

    // A plain CControl tagged 300 and a diagram tagged 301 are both ignored. Only a
    // DiagramClipView carrying tag 300 is remembered.
    CControl plainControl(CRect(0, 0, 5, 5), nullptr, 300);
    auto* otherTag = new DiagramClipView(CRect(0, 0, 5, 5), nullptr, 301, nullptr);
    auto* diagram = new DiagramClipView(CRect(0, 0, 5, 5), nullptr, 300, nullptr);
    editor->onViewAdded(nullptr, &plainControl);
    editor->onViewAdded(nullptr, otherTag);
    EXPECT_EQ(editor->diagramView(), nullptr);

    editor->onViewAdded(nullptr, diagram);
    EXPECT_EQ(editor->diagramView(), diagram);
    // Removing a different view leaves the remembered diagram in place, and removing the diagram
    // itself clears it.
    editor->onViewRemoved(nullptr, otherTag);
    EXPECT_EQ(editor->diagramView(), diagram);
    editor->onViewRemoved(nullptr, diagram);
    EXPECT_EQ(editor->diagramView(), nullptr);
    // The two diagrams were created with new and are released here. plainControl lives on the
    // stack.
    otherTag->forget();
    diagram->forget();
}

} // namespace
