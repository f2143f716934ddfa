// ZelkDrums's editor through the host: built from the bundle's description,
// its velocity meter fed by the processor's reports, closed again.
#include "drums_support.h"
#include "editorsession.h"

#include "host/editor.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace Steinberg::Vst;
using zelk::host::Editor;
using zelk::host::Plugin;

namespace {

// The velocity meter's column in the description, and its colour.
constexpr int kMeterX = 534 + 14, kMeterTop = 78, kMeterBottom = 78 + 149;
constexpr uint32_t kVelocityColor = 0xFFE8A33D;

// Rows of the meter lit from the bottom up.
int litRows(const Editor& editor, const std::vector<uint32_t>& pixels)
{
    return zelk::test::countColor(editor, pixels, {kMeterX, kMeterX, kMeterTop, kMeterBottom},
                                  kVelocityColor);
}

// One block with a hit; its reports go to the controller as a host passes them on.
void hit(Plugin& plugin, zelk::host::ProcessBlock& block, int16 pitch, float velocity)
{
    block.events.clear();
    block.events.addNoteOn(0, pitch, velocity);
    block.setNumSamples(256);
    ASSERT_EQ(plugin.process(block), kResultOk);
    for (ParamID id : block.outputChanges.ids())
        plugin.setParamNormalized(id, *block.outputChanges.lastValue(id));
}

} // namespace

TEST(DrumsEditor, VelocityMeterFollowsTheHits)
{
    Plugin plugin(zelk::test::loadBundle(zelk::test::kDrumsBundle));
    plugin.setup(44100, 256);
    plugin.activate();
    auto block = plugin.makeBlock(256);

    Editor editor(plugin.controller());
    EXPECT_EQ(editor.width(), 590);
    EXPECT_EQ(editor.height(), 262);
    EXPECT_EQ(litRows(editor, editor.render()), 0);

    hit(plugin, *block, 36, 1.0f);
    const int full = litRows(editor, editor.render());
    EXPECT_GT(full, 140);
    hit(plugin, *block, 36, 0.5f);
    const int half = litRows(editor, editor.render());
    EXPECT_NEAR(half, full / 2, 2);

    // a kit key moves the kit and variation parameters the editor is bound to
    hit(plugin, *block, 29, 0.25f);
    EXPECT_EQ(plugin.paramNormalized(101), 0.75);
    EXPECT_EQ(plugin.paramNormalized(103), 5.0 / 7);
    EXPECT_NEAR(litRows(editor, editor.render()), full / 4, 2);

    editor.close();
    EXPECT_EQ(plugin.setParamNormalized(201, 1.0), kResultOk);
}

TEST(DrumsEditor, OpensAgainAfterClosing)
{
    Plugin plugin(zelk::test::loadBundle(zelk::test::kDrumsBundle));
    for (int i = 0; i < 2; ++i) {
        Editor editor(plugin.controller());
        EXPECT_TRUE(editor.isOpen());
        EXPECT_EQ(plugin.setParamNormalized(201, 0.5), kResultOk);
        EXPECT_GT(litRows(editor, editor.render()), 70);
    }
}
