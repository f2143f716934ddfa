// The views a bundle without a diagram offers its description, built from
// that bundle's own creator source (ZELK_CREATORS_SUITE names the bundle):
// the two toggle controls and no diagram.
#include "uikit/uiviewfactory.h"

#include <gtest/gtest.h>

#include <string>

using namespace VSTGUI;

TEST(ZELK_CREATORS_SUITE, TheToggleControlsAndNoDiagram)
{
    for (const char* name : {"ZelkSelectButton", "ZelkPushButton"}) {
        const IViewCreator* creator = UIViewFactory::getViewCreator(name);
        ASSERT_NE(creator, nullptr) << name;
        EXPECT_STREQ(creator->getViewName(), name);
    }
    for (const char* name : {"DiagramClipView", "DiagramCompressView"})
        EXPECT_EQ(UIViewFactory::getViewCreator(name), nullptr) << name;
}
