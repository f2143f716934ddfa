/*
 * Tests the registry that turns string attributes into views. Each creator registered with
 * UIViewFactory names a class and its base class, and createView builds the view and applies the
 * attributes of the whole base chain. FakeDescription answers only the bitmap name strip, the
 * color name accent and the tag name Gain, and hands out its own listener for every name. A
 * test-only creator, registered by a static object at load time, shows that a custom class with a
 * CControl base also gets the control attributes.
 */
#include "testsupport.h"

#include "uikit/controls/cknob.h"
#include "uikit/controls/ctextlabel.h"
#include "uikit/controls/cvumeter.h"
#include "uikit/cviewcontainer.h"
#include "uikit/iuidescription.h"
#include "uikit/uiattributes.h"
#include "uikit/uiviewfactory.h"

#include <gtest/gtest.h>

using namespace VSTGUI;
using namespace zelktest;

namespace {

class PlainControl : public CControl {
public:
    // The constructor leaves the size empty, the listener null and the tag at -1, so any other
    // value in a test must come from the attributes.
    PlainControl() : CControl(CRect(), nullptr, -1, nullptr) {}
};

// A custom view made known like a plug-in does it: a static creator.
class PlainControlCreator : public ViewCreatorAdapter {
public:
    // Registering in the constructor lets a static instance make the class known before any test
    // runs. A second instance under the same name replaces the first.
    PlainControlCreator() { UIViewFactory::registerViewCreator(*this); }
    IdStringPtr getViewName() const override { return "TestPlainControl"; }
    // Naming CControl as the base makes createView apply CControl's attributes, such as
    // control-tag and bitmap.
    IdStringPtr getBaseViewName() const override { return "CControl"; }
    CView* create(const UIAttributes&, const IUIDescription*) const override { return new PlainControl; }
};
PlainControlCreator gPlainControlCreator;

struct FakeDescription : IUIDescription {
    // A 40x80 bitmap is returned only for the name strip; the destructor releases it.
    CBitmap* bitmap = new CBitmap(40, 80);
    RecordingListener listener;
    ~FakeDescription() override { bitmap->forget(); }
    CBitmap* getBitmap(UTF8StringPtr name) const override
    {
        return std::string(name) == "strip" ? bitmap : nullptr;
    }
    bool getColor(UTF8StringPtr name, CColor& color) const override
    {
        if (std::string(name) != "accent")
            return false;
        color = CColor(1, 2, 3, 4);
        return true;
    }
    // Only Gain maps to a tag. Every other name yields -1, which the tests treat as not found.
    int32 getTagForName(UTF8StringPtr name) const override { return std::string(name) == "Gain" ? 101 : -1; }
    IControlListener* getControlListener(UTF8StringPtr) const override
    {
        // The interface method is const, but the listener must be handed out as mutable; every
        // name gets the same listener.
        return const_cast<RecordingListener*>(&listener);
    }
};

// Builds UIAttributes from key/value literals, setting them in the order given.
UIAttributes attributes(std::initializer_list<std::pair<const char*, const char*>> list)
{
    UIAttributes a;
    for (auto& [k, v] : list)
        a.setAttribute(k, v);
    return a;
}

// Origin 10,20 plus size 30,40 gives CRect(10,20,40,60), and the mouseable area follows the size.
// The control-tag Gain is resolved through getTagForName to 101.
TEST(Factory, CreatorWithControlBaseGetsOriginSizeTagListenerAndBitmap)
{
    FakeDescription desc;
    CView* view = UIViewFactory::createView(attributes({{"class", "TestPlainControl"},
                                                        {"origin", "10, 20"},
                                                        {"size", "30, 40"},
                                                        {"control-tag", "Gain"},
                                                        {"bitmap", "strip"}}),
                                            &desc);
    ASSERT_NE(view, nullptr);
    auto* control = dynamic_cast<PlainControl*>(view);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->getViewSize(), CRect(10, 20, 40, 60));
    EXPECT_EQ(control->getMouseableArea(), CRect(10, 20, 40, 60));
    EXPECT_EQ(control->getTag(), 101);
    EXPECT_EQ(control->getListener(), &desc.listener);
    EXPECT_EQ(control->getDrawBackground(), desc.bitmap);
    view->forget();
}

TEST(Factory, ControlTagMayBeANumberAndUnknownNamesLeaveTheTag)
{
    FakeDescription desc;
    struct Case {
        const char* tag;
        int32 expected;
        bool listener;
    } cases[] = {{"300", 300, true}, {"NoSuchTag", -1, false}, {"", -1, false}, {"12abc", -1, false}};
    for (const Case& c : cases) {
        CView* view = UIViewFactory::createView(
            attributes({{"class", "TestPlainControl"}, {"control-tag", c.tag}}), &desc);
        auto* control = static_cast<CControl*>(view);
        EXPECT_EQ(control->getTag(), c.expected) << c.tag;
        EXPECT_EQ(control->getListener() != nullptr, c.listener) << c.tag;
        view->forget();
    }
}

TEST(Factory, CreateAloneGivesAnEmptyViewAndMalformedAttributesAreIgnored)
{
    FakeDescription desc;
    // Calling create directly skips attribute application, so the view keeps its constructor
    // defaults.
    CView* bare = gPlainControlCreator.create(UIAttributes(), &desc);
    EXPECT_TRUE(bare->getViewSize().isEmpty());
    EXPECT_EQ(static_cast<CControl*>(bare)->getTag(), -1);
    bare->forget();

    // A nan origin, a negative size and an unknown bitmap name are each rejected rather than
    // applied. The view size stays CRect() and there is no background.
    CView* view = UIViewFactory::createView(
        attributes(
            {{"class", "TestPlainControl"}, {"origin", "nan, 3"}, {"size", "-5, 10"}, {"bitmap", "none"}}),
        &desc);
    EXPECT_EQ(view->getViewSize(), CRect());
    EXPECT_EQ(view->getDrawBackground(), nullptr);
    view->forget();
}

TEST(Factory, UnknownOrMissingClassCreatesNothing)
{
    FakeDescription desc;
    // DiagramClipView has no registered creator, and the second attribute set has no class at all,
    // so both calls return null.
    EXPECT_EQ(UIViewFactory::createView(attributes({{"class", "DiagramClipView"}}), &desc), nullptr);
    EXPECT_EQ(UIViewFactory::createView(attributes({{"origin", "1, 1"}}), &desc), nullptr);
}

TEST(Factory, BuiltInClassesApplyTheirWholeBaseChain)
{
    FakeDescription desc;
    // Attributes of the label and of all its base classes are applied. Origin 1,2 with size 3,4
    // gives CRect(1,2,4,6), and accent resolves through getColor to CColor(1,2,3,4).
    CView* label = UIViewFactory::createView(attributes({{"class", "CTextLabel"},
                                                         {"origin", "1, 2"},
                                                         {"size", "3, 4"},
                                                         {"title", "Gain"},
                                                         {"font-color", "accent"},
                                                         {"font-size", "15"},
                                                         {"text-alignment", "left"}}),
                                             &desc);
    auto* l = dynamic_cast<CTextLabel*>(label);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getText(), "Gain");
    EXPECT_EQ(l->getViewSize(), CRect(1, 2, 4, 6));
    EXPECT_EQ(l->getFontColor(), CColor(1, 2, 3, 4));
    EXPECT_EQ(l->getFont().size, 15);
    EXPECT_EQ(l->getHoriAlign(), kLeftText);
    label->forget();

    // CKnob takes control-tag from its CControl base, so Gain again becomes 101.
    CView* knob = UIViewFactory::createView(
        attributes({{"class", "CKnob"}, {"control-tag", "Gain"}, {"corona-color", "accent"}}), &desc);
    auto* k = dynamic_cast<CKnob*>(knob);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->getTag(), 101);
    EXPECT_EQ(k->getCoronaColor(), CColor(1, 2, 3, 4));
    knob->forget();

    CView* box = UIViewFactory::createView(
        attributes({{"class", "CViewContainer"}, {"size", "10, 10"}, {"background-color", "accent"}}), &desc);
    ASSERT_NE(box->asViewContainer(), nullptr);
    EXPECT_EQ(box->asViewContainer()->getBackgroundColor(), CColor(1, 2, 3, 4));
    box->forget();

    CView* meter =
        UIViewFactory::createView(attributes({{"class", "CVuMeter"}, {"orientation", "horizontal"}}), &desc);
    EXPECT_EQ(dynamic_cast<CVuMeter*>(meter)->getOrientation(), CVuMeter::kHorizontal);
    meter->forget();
}

TEST(Factory, RegistryListsBuiltInsWithTheirBaseNames)
{
    // Each pair holds a class name and its expected base name. CView has no base, so a null base
    // name is compared as an empty string.
    const std::pair<const char*, const char*> chain[] = {{"CView", ""},
                                                         {"CControl", "CView"},
                                                         {"CViewContainer", "CView"},
                                                         {"CKnob", "CControl"},
                                                         {"CParamDisplay", "CControl"},
                                                         {"CTextLabel", "CParamDisplay"},
                                                         {"CVuMeter", "CControl"},
                                                         {"TestPlainControl", "CControl"}};
    for (auto& [name, base] : chain) {
        const IViewCreator* creator = UIViewFactory::getViewCreator(name);
        ASSERT_NE(creator, nullptr) << name;
        EXPECT_STREQ(creator->getViewName(), name);
        EXPECT_STREQ(creator->getBaseViewName() ? creator->getBaseViewName() : "", base);
        // The display name is expected to equal the class name for every entry.
        EXPECT_STREQ(creator->getDisplayName(), name);
    }
}

TEST(Factory, UnregisterRemovesOnlyThatCreator)
{
    // other replaces the static creator under the same name. Unregistering the static one must
    // leave other in place, and unregistering other removes the name. The static creator is then
    // registered again so later tests still find it.
    PlainControlCreator other; // replaces the static one under the same name
    EXPECT_EQ(UIViewFactory::getViewCreator("TestPlainControl"), &other);
    UIViewFactory::unregisterViewCreator(gPlainControlCreator);
    EXPECT_EQ(UIViewFactory::getViewCreator("TestPlainControl"), &other);
    UIViewFactory::unregisterViewCreator(other);
    EXPECT_EQ(UIViewFactory::getViewCreator("TestPlainControl"), nullptr);
    UIViewFactory::registerViewCreator(gPlainControlCreator);
}

} // namespace
