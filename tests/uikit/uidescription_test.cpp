/*
 * Parses description files and text with UIDescription and checks its lookups and the view tree it
 * builds. Each test gets a scratch folder holding a copy of the fixture description and a
 * generated 40 x 80 strip.png. The controller records which classes pass through verifyView and
 * forwards value changes to a RecordingListener. Malformed, foreign, entity-expanding and deeply
 * nested documents must all fail to parse.
 */
#include "testsupport.h"

#include "tests/scratchfolder.h"

#include "uikit/controls/cknob.h"
#include "uikit/controls/ctextlabel.h"
#include "uikit/cviewcontainer.h"
#include "uikit/icontroller.h"
#include "uikit/uidescription.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace VSTGUI;
using namespace zelktest;

namespace {

namespace fs = std::filesystem;

// The fixture description beside a generated 40 x 80 bitmap, in a scratch folder.
struct DescriptionTest : ::testing::Test {
    zelk::test::ScratchFolder scratch;
    // Binds into scratch; members initialise in declaration order, so scratch already exists here.
    const fs::path& dir = scratch.path();
    std::string file;

    void SetUp() override
    {
        file = (dir / "test.uidesc").string();
        fs::copy_file(ZELK_UIKIT_FIXTURES "/test.uidesc", file, fs::copy_options::overwrite_existing);
        CBitmap* strip = rowCodedBitmap(40, 80);
        // Written beside the description. Its 40 x 80 size is what getBitmap("strip") is expected
        // to report.
        cairo_surface_write_to_png(strip->getSurface(), (dir / "strip.png").c_str());
        strip->forget();
    }
};

struct Controller : IController {
    RecordingListener listener;
    std::vector<std::string> verified;
    void valueChanged(CControl* c) override { listener.valueChanged(c); }
    // Logs the class attribute of each built view and returns the view unchanged, so the tree
    // stays as created.
    CView* verifyView(CView* view, const UIAttributes& a, const IUIDescription*) override
    {
        verified.push_back(*a.getAttributeValue("class"));
        return view;
    }
};

TEST_F(DescriptionTest, ReadsBitmapsColoursTagsAndTemplateSizes)
{
    UIDescription desc(file);
    ASSERT_TRUE(desc.parse());
    CBitmap* strip = desc.getBitmap("strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getWidth(), 40);
    EXPECT_EQ(strip->getHeight(), 80);
    EXPECT_EQ(desc.getBitmap("missing"), nullptr);
    EXPECT_EQ(desc.getBitmap("unknown"), nullptr);

    CColor c;
    ASSERT_TRUE(desc.getColor("panel", c));
    EXPECT_EQ(c, CColor(0x20, 0x24, 0x28, 0xff));
    ASSERT_TRUE(desc.getColor("accent", c));
    EXPECT_EQ(c, CColor(0x5a, 0xb4, 0xf0, 0xff));
    EXPECT_FALSE(desc.getColor("broken", c));
    // A name beginning with '#' is read as eight hex digits of RGBA, giving (1, 2, 3, 4) here.
    // Seven digits are rejected.
    ASSERT_TRUE(desc.getColor("#01020304", c));
    EXPECT_EQ(c, CColor(1, 2, 3, 4));
    EXPECT_FALSE(desc.getColor("#0102030", c));

    EXPECT_EQ(desc.getTagForName("Gain"), 101);
    EXPECT_EQ(desc.getTagForName("Bypass"), 100);
    // -1 marks a name that yields no tag.
    EXPECT_EQ(desc.getTagForName("Bad"), -1);
    EXPECT_EQ(desc.getTagForName("Nothing"), -1);

    CPoint size;
    ASSERT_TRUE(desc.getTemplateSize("MyEditor", size));
    EXPECT_EQ(size, CPoint(320, 200));
    EXPECT_FALSE(desc.getTemplateSize("Missing", size));
}

// The unknown DiagramClipView is dropped, leaving two children in the inner container. verifyView
// sees children before their container: the knob, the inner label and view, the inner container,
// the tagged control, then the top container.
TEST_F(DescriptionTest, BuildsNestedViewsWithAttributesAndSkipsUnknownClasses)
{
    UIDescription desc(file);
    Controller controller;
    desc.setController(&controller);
    ASSERT_TRUE(desc.parse());
    CView* root = desc.createView("MyEditor");
    ASSERT_NE(root, nullptr);
    CViewContainer* top = root->asViewContainer();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getViewSize(), CRect(0, 0, 320, 200));
    EXPECT_EQ(top->getBackgroundColor(), CColor(0x20, 0x24, 0x28));
    ASSERT_EQ(top->getNbViews(), 3u);

    auto* knob = dynamic_cast<CKnob*>(top->getView(0));
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->getViewSize(), CRect(10, 20, 50, 60));
    EXPECT_EQ(knob->getTag(), 101);
    // The control's listener is the controller set on the description.
    EXPECT_EQ(knob->getListener(), &controller);

    CViewContainer* inner = top->getView(1)->asViewContainer();
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->getNbViews(), 2u) << "DiagramClipView has no creator here";
    EXPECT_EQ(dynamic_cast<CTextLabel*>(inner->getView(0))->getText(), "Output");
    // Compares pointers, so the background must be the very bitmap object that getBitmap returns.
    EXPECT_EQ(inner->getView(1)->getDrawBackground(), desc.getBitmap("strip"));

    auto* tagged = static_cast<CControl*>(top->getView(2));
    EXPECT_EQ(tagged->getTag(), 300);
    EXPECT_EQ(controller.verified, (std::vector<std::string>{"CKnob", "CTextLabel", "CView", "CViewContainer",
                                                             "CControl", "CViewContainer"}));
    root->forget();
    EXPECT_EQ(desc.createView("Missing"), nullptr);
    EXPECT_EQ(desc.createView(nullptr), nullptr);
}

// Every text must fail to parse and leave no template "A", including the one that declares A
// before breaking off. The last text nests entities, each repeating the level below eight to ten
// times, and must be refused.
TEST_F(DescriptionTest, RejectsMalformedOrForeignDocuments)
{
    const char* bad[] = {
        "",
        "<vstgui-ui-description version=\"1\">",
        "<other/>",
        "<vstgui-ui-description><template name=\"A\" size=\"1, 1\"></vstgui-ui-description>",
        "<!DOCTYPE x [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
        "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
        "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]>"
        "<vstgui-ui-description><colors><color name=\"&h;\" "
        "rgba=\"#000000\"/></colors></vstgui-ui-description>",
    };
    for (const char* text : bad) {
        UIDescription desc(file);
        EXPECT_FALSE(desc.parseText(text)) << text;
        CPoint size;
        EXPECT_FALSE(desc.getTemplateSize("A", size));
    }
    // A file that does not exist fails parse() as well.
    UIDescription missing((dir / "none.uidesc").string());
    EXPECT_FALSE(missing.parse());
}

// Nesting 100 containers deep makes the whole text fail.
TEST_F(DescriptionTest, DeepNestingIsRefused)
{
    std::string text = "<vstgui-ui-description><template name=\"A\" size=\"1, 1\">";
    for (int i = 0; i < 100; ++i)
        text += "<view class=\"CViewContainer\">";
    for (int i = 0; i < 100; ++i)
        text += "</view>";
    text += "</template></vstgui-ui-description>";
    UIDescription desc(file);
    EXPECT_FALSE(desc.parseText(text));
}

} // namespace
