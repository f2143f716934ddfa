// ZelkBass's editor driven through the host: built from the bundle's
// description, its meters fed by the processor's blocks, clicked, closed.
#include "bass_support.h"
#include "editorsession.h"

#include "host/editor.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using zelk::host::ComponentHandler;
using zelk::host::Editor;
using zelk::host::Plugin;
using zelk::host::ProcessBlock;

namespace {

constexpr int32 kBlock = 1024;

// The meters' columns and rows: 110 pixels from y 74.
constexpr int kInMeterX = 537, kOutMeterX = 563, kMeterTop = 74, kMeterBottom = 74 + 109;
constexpr uint32_t kMeterColor = 0xFF3FC98A; // the description's "level"
// The bypass button's centre.
constexpr double kBypassX = 514 + 37, kBypassY = 9 + 11;

using Kind = ComponentHandler::Kind;

// Rows of the meter's column in the bar colour.
int barHeight(const Editor& editor, const std::vector<uint32_t>& pixels, int x)
{
    return zelk::test::countColor(editor, pixels, {x, x, kMeterTop, kMeterBottom}, kMeterColor);
}

class BassEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        plugin = std::make_unique<Plugin>(zelk::test::loadBundle(zelk::test::kBassBundle));
        plugin->setup(44100, kBlock);
        plugin->activate();
        block = plugin->makeBlock(kBlock);
    }

    // One block of a sine; its meters go to the controller as a host passes them on.
    void processSine(float amplitude)
    {
        zelk::test::fillSine(*block, kBlock, amplitude, 110.0f, 44100.0, 0.0);
        ASSERT_EQ(plugin->process(*block), kResultOk);
        for (ParamID id : block->outputChanges.ids())
            EXPECT_EQ(plugin->setParamNormalized(id, *block->outputChanges.lastValue(id)), kResultOk);
    }

    std::vector<Kind> handlerKinds() const
    {
        std::vector<Kind> kinds;
        for (const auto& call : plugin->handler().calls)
            kinds.push_back(call.kind);
        return kinds;
    }

    std::unique_ptr<Plugin> plugin;
    std::unique_ptr<ProcessBlock> block;
};

} // namespace

TEST_F(BassEditor, OpensAtTheTemplateSizeWithEmptyMeters)
{
    Editor editor(plugin->controller());
    EXPECT_EQ(editor.width(), 600);
    EXPECT_EQ(editor.height(), 200);
    const auto pixels = editor.render();
    EXPECT_EQ(barHeight(editor, pixels, kInMeterX), 0);
    EXPECT_EQ(barHeight(editor, pixels, kOutMeterX), 0);
}

TEST_F(BassEditor, MetersShowTheValuesAtOnceWithoutTheTimer)
{
    Editor editor(plugin->controller());
    editor.render();
    EXPECT_EQ(plugin->setParamNormalized(401, 0.5), kResultOk);
    EXPECT_EQ(plugin->setParamNormalized(402, 1.0), kResultOk);
    auto pixels = editor.render();
    EXPECT_EQ(barHeight(editor, pixels, kInMeterX), 55);
    EXPECT_EQ(barHeight(editor, pixels, kOutMeterX), 110);

    // out-of-range and NaN values stay inside the meter
    EXPECT_EQ(plugin->setParamNormalized(401, 7.0), kResultOk);
    EXPECT_EQ(plugin->setParamNormalized(402, std::numeric_limits<double>::quiet_NaN()), kResultOk);
    pixels = editor.render();
    EXPECT_EQ(barHeight(editor, pixels, kInMeterX), 110);
    EXPECT_EQ(barHeight(editor, pixels, kOutMeterX), 0);
}

TEST_F(BassEditor, MetersFollowTheBlocks)
{
    Editor editor(plugin->controller());
    editor.render();
    processSine(0.5f);
    auto pixels = editor.render();
    // the input's peak is a hair below 0.5: 55 rows, rounded
    EXPECT_EQ(barHeight(editor, pixels, kInMeterX), 55);
    EXPECT_GT(barHeight(editor, pixels, kOutMeterX), 55);

    // bypassed blocks show no levels
    block->inputChanges.add(100, 1.0);
    processSine(0.5f);
    block->inputChanges.clear();
    pixels = editor.render();
    EXPECT_EQ(barHeight(editor, pixels, kInMeterX), 0);
    EXPECT_EQ(barHeight(editor, pixels, kOutMeterX), 0);
}

// A host that passes on only registered ids still moves the meters, and
// clicking a meter edits nothing.
TEST(BassEditorInAStrictHost, MetersMoveAndTakeNoEdits)
{
    Plugin plugin(zelk::test::loadBundle(zelk::test::kBassBundle), zelk::host::HostManners::strict());
    plugin.setup(44100, kBlock);
    plugin.activate();
    auto block = plugin.makeBlock(kBlock);
    Editor editor(plugin.controller());
    editor.render();
    zelk::test::fillSine(*block, kBlock, 0.5f, 110.0f, 44100.0, 0.0);
    ASSERT_EQ(plugin.process(*block), kResultOk);
    const auto pixels = editor.render();
    EXPECT_EQ(barHeight(editor, pixels, kInMeterX), 55);
    EXPECT_GT(barHeight(editor, pixels, kOutMeterX), 55);

    editor.click(kInMeterX, kMeterTop + 50);
    editor.click(kOutMeterX, kMeterTop + 50);
    EXPECT_TRUE(plugin.handler().calls.empty());
}

TEST_F(BassEditor, BypassClickEditsTheParameter)
{
    Editor editor(plugin->controller());
    editor.render();
    for (double expected : {1.0, 0.0}) {
        plugin->handler().clear();
        ASSERT_TRUE(editor.click(kBypassX, kBypassY));
        EXPECT_EQ(handlerKinds(), (std::vector<Kind>{Kind::BeginEdit, Kind::PerformEdit, Kind::EndEdit}));
        ASSERT_EQ(plugin->handler().calls.size(), 3u);
        EXPECT_EQ(plugin->handler().calls[1].id, 100u);
        EXPECT_EQ(plugin->handler().calls[1].value, expected);
        EXPECT_EQ(plugin->paramNormalized(100), expected);
    }
}

TEST_F(BassEditor, ClosingClearsTheControllersEditor)
{
    {
        Editor editor(plugin->controller());
        editor.render();
        editor.close();
        EXPECT_FALSE(editor.isOpen());
    }
    // meters after the editor went are dropped without touching it
    processSine(0.5f);
    EXPECT_EQ(plugin->setParamNormalized(401, 0.5), kResultOk);

    // and a new editor works as the first did
    Editor again(plugin->controller());
    again.render();
    processSine(0.5f);
    EXPECT_EQ(barHeight(again, again.render(), kInMeterX), 55);
}
