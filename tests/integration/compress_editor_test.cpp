// ZelkCompress's editor driven through the host: built from the bundle's
// description, fed by the processor's images and meters, clicked, closed.
#include "compress_support.h"
#include "editorsession.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using zelk::host::ComponentHandler;
using zelk::host::Editor;
using zelk::host::Plugin;
using zelk::test::pixelAt;

namespace {

// The diagram's plot in editor coordinates: its container sits at (30, 76)
// and the plot at x 18..117, y 17..118 inside it.
constexpr int kPlotLeft = 30 + 18, kPlotRight = 30 + 117, kPlotTop = 76 + 17, kPlotBottom = 76 + 118;
// Centres of the switches.
constexpr double kDisplayX = 46 + 78, kDisplayY = 218 + 11; // its right half: Curve
constexpr double kPeekX = 379 + 42, kPeekY = 213 + 11;
// The meters' columns and their bottom row.
constexpr int kInMeterX = 507, kGainMeterX = 565, kMeterBottom = 78 + 149;

constexpr uint32_t kBarColor = 0xFF4064BE;       // 64, 100, 190
constexpr uint32_t kLimitColor = 0xFFFF0000;     // 255, 0, 0
constexpr uint32_t kMeterColor = 0xFF3FC98A;     // the description's "level"
constexpr uint32_t kReductionColor = 0xFFFABF00; // the description's "reduction"

class CompressEditor : public zelk::test::EditorSession {
protected:
    CompressEditor() : EditorSession(zelk::test::kCompressBundle) {}

    // One block of a sine; its meters go to the controller as a host passes them on.
    void processSine(float amplitude)
    {
        EditorSession::processSine(amplitude);
        if (HasFatalFailure())
            return;
        for (ParamID id : block->outputChanges.ids())
            plugin->setParamNormalized(id, *block->outputChanges.lastValue(id));
    }

    static int countInPlot(const Editor& editor, const std::vector<uint32_t>& pixels, uint32_t color)
    {
        return zelk::test::countColor(editor, pixels, {kPlotLeft, kPlotRight, kPlotTop, kPlotBottom}, color);
    }

    // Pixels of the plot where the curve's colour shows, blended at its
    // diagonal edges with the dark screen behind it.
    template <typename Test>
    static int countBlended(const Editor& editor, const std::vector<uint32_t>& pixels, Test test)
    {
        int n = 0;
        for (int y = kPlotTop; y <= kPlotBottom; ++y)
            for (int x = kPlotLeft; x <= kPlotRight; ++x) {
                const uint32_t p = pixels[static_cast<size_t>(y) * editor.width() + x];
                n += test(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF));
            }
        return n;
    }
    static bool reddish(int r, int g, int b) { return r > 100 && g < r / 3 && b < r / 3; }
    static bool cyanish(int r, int g, int b) { return g > 90 && b > 90 && r < g / 3; }

    std::vector<ComponentHandler::Kind> handlerKinds() const
    {
        std::vector<ComponentHandler::Kind> kinds;
        for (const auto& call : plugin->handler().calls)
            kinds.push_back(call.kind);
        return kinds;
    }
};

using Kind = ComponentHandler::Kind;

} // namespace

TEST_F(CompressEditor, OpensAtTheTemplateSize)
{
    Editor editor(plugin->controller());
    EXPECT_EQ(editor.width(), 600);
    EXPECT_EQ(editor.height(), 260);
}

TEST_F(CompressEditor, ProcessedAudioAppearsInTheHistoryAfterOneTimerTick)
{
    Editor editor(plugin->controller());
    editor.render();
    processSine(0.9f);
    editor.advanceClock(50);
    const auto after = editor.render();
    EXPECT_GT(countInPlot(editor, after, kBarColor), 100);
    // the threshold line of the processor's -6 dB at row trunc(6 x 5.333)
    EXPECT_EQ(pixelAt(editor, after, kPlotLeft + 3, kPlotTop + 1 + 31), kLimitColor);
}

TEST_F(CompressEditor, MetersFollowTheBlocks)
{
    Editor editor(plugin->controller());
    editor.render();
    processSine(0.9f);
    processSine(0.9f);
    auto pixels = editor.render();
    EXPECT_EQ(pixelAt(editor, pixels, kInMeterX, kMeterBottom), kMeterColor);
    // 0.9 against a -6 dB threshold: the block starts with its gain reduced
    EXPECT_GT(*block->outputChanges.lastValue(306), 0.0);
    EXPECT_EQ(pixelAt(editor, pixels, kGainMeterX, kMeterBottom), kReductionColor);

    // bypassed blocks show no levels
    block->inputChanges.add(100, 1.0);
    processSine(0.9f);
    block->inputChanges.clear();
    pixels = editor.render();
    EXPECT_NE(pixelAt(editor, pixels, kInMeterX, kMeterBottom), kMeterColor);
    EXPECT_NE(pixelAt(editor, pixels, kGainMeterX, kMeterBottom), kReductionColor);
}

TEST_F(CompressEditor, DisplaySwitchShowsTheTransferCurve)
{
    Editor editor(plugin->controller());
    editor.render(); // the knobs' displays ask for their texts, which set the curve
    processSine(0.9f);

    plugin->handler().clear();
    ASSERT_TRUE(editor.click(kDisplayX, kDisplayY));
    EXPECT_EQ(handlerKinds(), (std::vector<Kind>{Kind::BeginEdit, Kind::PerformEdit, Kind::EndEdit}));
    EXPECT_EQ(plugin->handler().calls[1].id, 400u);
    EXPECT_EQ(plugin->handler().calls[1].value, 1.0);

    editor.render();
    editor.advanceClock(50);
    const auto pixels = editor.render();
    EXPECT_EQ(countInPlot(editor, pixels, kBarColor), 0);
    // up to the loud input level in the level colour, only the short rest beyond
    // it in the threshold's
    const int level = countBlended(editor, pixels, cyanish);
    const int beyond = countBlended(editor, pixels, reddish);
    EXPECT_GT(level, 80);
    EXPECT_GT(beyond, 0);
    EXPECT_LT(beyond, level / 4);
}

TEST_F(CompressEditor, AReopenedEditorShowsTheCurveItWasClosedWith)
{
    // the curve chosen in one editor, whose diagram then closes with it
    {
        Editor first(plugin->controller());
        first.render();
        ASSERT_TRUE(first.click(kDisplayX, kDisplayY));
    }
    ASSERT_EQ(plugin->paramNormalized(400), 1.0);
    Editor reopened(plugin->controller());
    reopened.render();
    processSine(0.9f);
    reopened.advanceClock(50);
    const auto pixels = reopened.render();
    EXPECT_EQ(countInPlot(reopened, pixels, kBarColor), 0) << "no history bars";
    EXPECT_GT(countBlended(reopened, pixels, cyanish), 80) << "the curve";

    // and a value set while no editor was open, as a restored session does
    plugin->setParamNormalized(400, 0.0);
    Editor history(plugin->controller());
    history.render();
    processSine(0.9f);
    history.advanceClock(50);
    EXPECT_GT(countInPlot(history, history.render(), kBarColor), 100);
}

TEST_F(CompressEditor, PeekButtonLatchesOnAndOnlyTheParameterTurnsItOff)
{
    Editor editor(plugin->controller());
    editor.render();
    plugin->setParamNormalized(108, 0.0);

    plugin->handler().clear();
    ASSERT_TRUE(editor.click(kPeekX, kPeekY));
    EXPECT_EQ(handlerKinds(), (std::vector<Kind>{Kind::BeginEdit, Kind::PerformEdit, Kind::EndEdit}));
    EXPECT_EQ(plugin->handler().calls[1].id, 108u);
    EXPECT_EQ(plugin->handler().calls[1].value, 1.0);
    EXPECT_EQ(plugin->paramNormalized(108), 1.0);

    // a second click only opens and closes the edit
    plugin->handler().clear();
    ASSERT_TRUE(editor.click(kPeekX, kPeekY));
    EXPECT_EQ(handlerKinds(), (std::vector<Kind>{Kind::BeginEdit, Kind::EndEdit}));
    EXPECT_EQ(plugin->paramNormalized(108), 1.0);

    // the parameter switches it off again, and a click switches it back on
    plugin->setParamNormalized(108, 0.0);
    plugin->handler().clear();
    ASSERT_TRUE(editor.click(kPeekX, kPeekY));
    ASSERT_EQ(plugin->handler().calls.size(), 3u);
    EXPECT_EQ(plugin->handler().calls[1].value, 1.0);
}

TEST_F(CompressEditor, ClickingTheDiagramEditsNothing)
{
    Editor editor(plugin->controller());
    editor.render();
    plugin->handler().clear();
    editor.click(kPlotLeft + 40, kPlotTop + 40);
    EXPECT_TRUE(plugin->handler().calls.empty());
}

TEST_F(CompressEditor, ImagesAreReadWithTheirCountClampedToTheHistory)
{
    Editor editor(plugin->controller());
    editor.render();

    std::vector<uint8_t> image(zelk::test::kCompressImageSize, 0);
    auto put = [&image](size_t offset, auto value) {
        std::memcpy(image.data() + offset, &value, sizeof value);
    };
    for (int i = 0; i < 256; ++i) {
        put(152 + 4 * i, 1.0f);  // input
        put(1192 + 4 * i, 0.5f); // output: -6 dB, row 33
        put(2232 + 4 * i, 1.0f); // gain factor: no reduction
    }
    put(1176, int64_t(-5)); // a negative count feeds nothing
    sendImage(image);
    editor.advanceClock(50);
    EXPECT_EQ(countInPlot(editor, editor.render(), kBarColor), 0);

    put(1176, int64_t(1000000)); // far beyond the history: its 256 points only
    sendImage(image);
    editor.advanceClock(50);
    const auto pixels = editor.render();
    EXPECT_EQ(pixelAt(editor, pixels, kPlotLeft + 50, kPlotBottom - 10), kBarColor);
    EXPECT_NE(pixelAt(editor, pixels, kPlotLeft + 50, kPlotTop + 20), kBarColor);
}

TEST_F(CompressEditor, ImagesOfAnotherSizeAreRefusedWhileTheEditorIsOpen)
{
    Editor editor(plugin->controller());
    editor.render();

    // an image that would draw bars, were it read
    const auto imageOf = [](size_t size) {
        std::vector<uint8_t> image(size, 0);
        const int64_t count = 256;
        std::memcpy(image.data() + 1176, &count, sizeof count);
        for (int i = 0; i < 256; ++i) {
            const float in = 1.0f, out = 0.5f, gain = 1.0f;
            std::memcpy(image.data() + 152 + 4 * i, &in, sizeof in);
            std::memcpy(image.data() + 1192 + 4 * i, &out, sizeof out);
            std::memcpy(image.data() + 2232 + 4 * i, &gain, sizeof gain);
        }
        return image;
    };
    for (size_t size :
         {size_t{zelk::test::kCompressImageSize} - 1, size_t{zelk::test::kCompressImageSize} + 8}) {
        SCOPED_TRACE(size);
        sendImage(imageOf(size));
        editor.advanceClock(50);
        EXPECT_EQ(countInPlot(editor, editor.render(), kBarColor), 0);
    }
    sendImage(imageOf(zelk::test::kCompressImageSize));
    editor.advanceClock(50);
    EXPECT_EQ(pixelAt(editor, editor.render(), kPlotLeft + 50, kPlotBottom - 10), kBarColor);
}

TEST_F(CompressEditor, ClosingClearsTheControllersEditor)
{
    {
        Editor editor(plugin->controller());
        editor.render();
        editor.close();
        EXPECT_FALSE(editor.isOpen());
    }
    // images, meters and texts after the editor went are dropped without touching it
    processSine(0.5f);
    for (ParamID id : {301u, 302u, 303u, 304u, 305u, 306u})
        EXPECT_EQ(plugin->setParamNormalized(id, 0.5), kResultOk);
    EXPECT_EQ(plugin->setParamNormalized(400, 1.0), kResultOk);
    std::string text;
    EXPECT_EQ(plugin->paramString(102, 0.5, text), kResultOk);

    // and a new editor works as the first did
    EXPECT_EQ(plugin->setParamNormalized(400, 0.0), kResultOk);
    Editor again(plugin->controller());
    processSine(0.9f);
    again.advanceClock(50);
    EXPECT_GT(countInPlot(again, again.render(), kBarColor), 0);
}

TEST_F(CompressEditor, DiagramFeedIdsDrawPointsAsTheImageDoes)
{
    Editor editor(plugin->controller());
    editor.render();
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(plugin->setParamNormalized(301, 0.9), kResultOk);
        EXPECT_EQ(plugin->setParamNormalized(302, 0.5), kResultOk);
        EXPECT_EQ(plugin->setParamNormalized(303, 1.0), kResultOk);
    }
    EXPECT_FALSE(plugin->parameter(302).has_value());
    editor.advanceClock(50);
    const auto pixels = editor.render();
    // output at position 0.5: bars up to row 49
    EXPECT_EQ(pixelAt(editor, pixels, kPlotLeft + 50, kPlotTop + 1 + 60), kBarColor);
    EXPECT_NE(pixelAt(editor, pixels, kPlotLeft + 50, kPlotTop + 1 + 40), kBarColor);
}
