// The toggle controls' view creators, registered as a plug-in without custom
// views of its own registers them.
#include "shell/togglebuttoncreators.h"
#include "shell/zelkpushbutton.h"
#include "shell/zelkselectbutton.h"
#include "tests/shell/viewtesting.h"

#include "uikit/uidescription.h"
#include "uikit/uiviewfactory.h"
#include "uikit/cviewcontainer.h"

#include <gtest/gtest.h>

#include <string>

using namespace VSTGUI;

namespace {

// The registration test expects the factory to return these exact objects, so they are kept at
// namespace scope and live for the whole test program.
ZelkSelectButtonViewCreator selectCreator;
ZelkPushButtonViewCreator pushCreator;

// Both creators declare CControl as their base view name, and each uses its view name as its
// display name.
TEST(ToggleButtonCreators, NamesBaseNamesAndDisplayNames)
{
    EXPECT_STREQ(selectCreator.getViewName(), "ZelkSelectButton");
    EXPECT_STREQ(selectCreator.getBaseViewName(), "CControl");
    EXPECT_STREQ(selectCreator.getDisplayName(), "ZelkSelectButton");
    EXPECT_STREQ(pushCreator.getViewName(), "ZelkPushButton");
    EXPECT_STREQ(pushCreator.getBaseViewName(), "CControl");
    EXPECT_STREQ(pushCreator.getDisplayName(), "ZelkPushButton");
}

TEST(ToggleButtonCreators, CreateGivesABareControl)
{
    // With no attributes and no description, create must still return a control that has an empty
    // rect, tag -1, no listener and no background.
    const UIAttributes none;
    for (const IViewCreator* creator :
         {static_cast<const IViewCreator*>(&selectCreator), static_cast<const IViewCreator*>(&pushCreator)}) {
        // The caller owns each created view and gives it back with forget before the next creator
        // runs.
        CView* view = creator->create(none, nullptr);
        ASSERT_NE(view, nullptr);
        auto* control = dynamic_cast<CControl*>(view);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->getViewSize(), CRect());
        EXPECT_EQ(control->getTag(), -1);
        EXPECT_EQ(control->getListener(), nullptr);
        EXPECT_EQ(control->getBackground(), nullptr);
        view->forget();
    }
    // Style is not part of CControl, so it is read through the concrete classes, and each of those
    // starts at 0.
    ZelkSelectButton* select = static_cast<ZelkSelectButton*>(selectCreator.create(none, nullptr));
    ZelkPushButton* push = static_cast<ZelkPushButton*>(pushCreator.create(none, nullptr));
    EXPECT_EQ(select->getStyle(), 0);
    EXPECT_EQ(push->getStyle(), 0);
    select->forget();
    push->forget();
}

TEST(ToggleButtonCreators, RegisteredUnderTheirViewNames)
{
    EXPECT_EQ(UIViewFactory::getViewCreator("ZelkSelectButton"), &selectCreator);
    EXPECT_EQ(UIViewFactory::getViewCreator("ZelkPushButton"), &pushCreator);
    // what the bundles without a diagram register: bundlecreators_test.cpp
}

TEST(ToggleButtonCreators, DescriptionAppliesTheControlAttributes)
{
    // The path is never read. The description's content comes from parseText.
    UIDescription description("/nonexistent/plug.uidesc");
    // The select button takes its tag through the named control-tag Bypass, which maps to 100. The
    // push button names 401 directly, so both lookup forms are covered.
    ASSERT_TRUE(description.parseText(R"(<vstgui-ui-description version="1">
      <control-tags><control-tag name="Bypass" tag="100"/></control-tags>
      <template name="T" size="200, 100" class="CViewContainer">
        <view class="ZelkSelectButton" origin="10, 20" size="40, 22" control-tag="Bypass"/>
        <view class="ZelkPushButton" origin="60, 20" size="74, 22" control-tag="401"/>
      </template>
    </vstgui-ui-description>)"));
    CView* root = description.createView("T");
    ASSERT_NE(root, nullptr);
    CViewContainer* container = root->asViewContainer();
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->getNbViews(), 2u);

    auto* select = dynamic_cast<ZelkSelectButton*>(container->getView(0));
    auto* push = dynamic_cast<ZelkPushButton*>(container->getView(1));
    ASSERT_NE(select, nullptr);
    ASSERT_NE(push, nullptr);
    // The rect is origin plus size: (10, 20) with size 40 by 22 gives right 50 and bottom 42. For
    // the push button, 60 + 74 gives right 134.
    EXPECT_EQ(select->getViewSize(), CRect(10, 20, 50, 42));
    EXPECT_EQ(select->getTag(), 100);
    EXPECT_EQ(push->getViewSize(), CRect(60, 20, 134, 42));
    EXPECT_EQ(push->getTag(), 401);
    // The template root came from createView, so the test owns it and releases it here.
    root->forget();
}

} // namespace
