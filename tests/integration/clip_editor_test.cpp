// Zelk4BandClip's editor driven through the host: built from the bundle's
// description, fed by the processor, clicked, closed.
#include "editorsession.h"

#include "pluginterfaces/gui/iplugview.h"
#include "uikit/ioffscreeneditor.h"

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

constexpr uint32 kImageSize = 2936;
// The diagram's plot in editor coordinates: its container sits at (28, 74)
// and the plot at x 15..113, y 16..114 inside it.
constexpr int kPlotLeft = 28 + 15, kPlotRight = 28 + 113, kPlotTop = 74 + 16, kPlotBottom = 74 + 114;
// Centres of the Bypass and Display switches.
constexpr double kBypassX = 469, kBypassY = 20;
constexpr double kDisplayX = 92, kDisplayY = 219;

constexpr uint32_t kInputColor = 0xFF8C1E82;  // 140, 30, 130
constexpr uint32_t kOutputColor = 0xFF4696DC; // 70, 150, 220
constexpr uint32_t kCurveColor = 0xFFC83232;  // 200, 50, 50

class ClipEditor : public zelk::test::EditorSession {
protected:
    ClipEditor() : EditorSession("Zelk4BandClip") {}

    // Pixels of the colour inside the plot.
    static int countInPlot(const Editor& editor, const std::vector<uint32_t>& pixels, uint32_t color)
    {
        return zelk::test::countColor(editor, pixels, {kPlotLeft, kPlotRight, kPlotTop, kPlotBottom}, color);
    }
};

TEST_F(ClipEditor, OpensAtTheTemplateSize)
{
    Editor editor(plugin->controller());
    EXPECT_EQ(editor.width(), 520);
    EXPECT_EQ(editor.height(), 250);
    // on screen in X11 windows only
    EXPECT_EQ(editor.plugView()->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    EXPECT_EQ(editor.plugView()->isPlatformTypeSupported(kPlatformTypeHWND), kResultFalse);
}

TEST_F(ClipEditor, ProcessedAudioAppearsInTheDiagramAfterOneTimerTick)
{
    Editor editor(plugin->controller());
    editor.render();
    processSine(0.9f);
    ASSERT_GE(plugin->messages().count("Process Data"), 1);

    // the message only stores values: nothing new until the timer fires
    const auto before = editor.render();
    EXPECT_EQ(countInPlot(editor, before, kOutputColor), 0);

    editor.advanceClock(50);
    const auto after = editor.render();
    EXPECT_GT(countInPlot(editor, after, kOutputColor), 20);
    EXPECT_GT(countInPlot(editor, after, kInputColor) + countInPlot(editor, after, kOutputColor), 100);
}

TEST_F(ClipEditor, ClickingBypassEditsTheParameterThroughTheHost)
{
    Editor editor(plugin->controller());
    ComponentHandler& handler = plugin->handler();
    handler.clear();
    ASSERT_TRUE(editor.click(kBypassX, kBypassY));

    ASSERT_EQ(handler.calls.size(), 3u);
    EXPECT_EQ(handler.calls[0].kind, ComponentHandler::Kind::BeginEdit);
    EXPECT_EQ(handler.calls[1].kind, ComponentHandler::Kind::PerformEdit);
    EXPECT_EQ(handler.calls[2].kind, ComponentHandler::Kind::EndEdit);
    for (const auto& call : handler.calls)
        EXPECT_EQ(call.id, 100u);
    EXPECT_EQ(handler.calls[1].value, 1.0);
    EXPECT_EQ(plugin->paramNormalized(100), 1.0);

    // pressed outside: begin and end, no change
    handler.clear();
    ASSERT_TRUE(editor.mouseDown(kBypassX, kBypassY, 2));
    editor.mouseUp(5, 245, 2);
    ASSERT_EQ(handler.calls.size(), 2u);
    EXPECT_EQ(handler.calls[0].kind, ComponentHandler::Kind::BeginEdit);
    EXPECT_EQ(handler.calls[1].kind, ComponentHandler::Kind::EndEdit);
    EXPECT_EQ(plugin->paramNormalized(100), 1.0);
}

TEST_F(ClipEditor, DisplaySwitchShowsTheLimitLinesOfTheTexts)
{
    Editor editor(plugin->controller());
    editor.render(); // the limit displays ask for their texts
    plugin->handler().clear();
    ASSERT_TRUE(editor.click(kDisplayX, kDisplayY));
    ASSERT_EQ(plugin->handler().calls.size(), 3u);
    EXPECT_EQ(plugin->handler().calls[1].id, 400u);
    EXPECT_EQ(plugin->handler().calls[1].value, 1.0);

    editor.render();
    editor.advanceClock(50);
    const auto pixels = editor.render();
    // the processor's limits (0.755 each, from its state) give pixel 79: y 16 + 98 - 79
    const int y = 74 + 16 + 98 - 79;
    for (int x : {28 + 27, 28 + 52, 28 + 77, 28 + 102})
        EXPECT_EQ(pixelAt(editor, pixels, x, y), kCurveColor) << x;
}

TEST_F(ClipEditor, ImagesAreReadWithTheirCountClampedToTheHistory)
{
    Editor editor(plugin->controller());
    editor.render();

    std::vector<uint8_t> image(kImageSize, 0);
    auto put = [&image](size_t offset, auto value) {
        std::memcpy(image.data() + offset, &value, sizeof value);
    };
    for (int i = 0; i < 256; ++i) {
        put(856 + 4 * i, 1.0f);  // input peaks: the top of the plot
        put(1896 + 4 * i, 0.5f); // output peaks: halfway
    }
    // a negative count feeds nothing
    put(1880, int32_t(-5));
    sendImage(image);
    editor.advanceClock(50);
    EXPECT_EQ(countInPlot(editor, editor.render(), kInputColor), 0);

    // a count far beyond the history reads its 256 points only
    put(1880, int32_t(1000000));
    sendImage(image);
    editor.advanceClock(50);
    const auto pixels = editor.render();
    EXPECT_EQ(pixelAt(editor, pixels, kPlotLeft + 50, kPlotTop + 10), kInputColor);
    EXPECT_EQ(pixelAt(editor, pixels, kPlotLeft + 50, kPlotBottom - 10), kOutputColor);
}

TEST_F(ClipEditor, ImagesOfAnotherSizeAreRefusedWhileTheEditorIsOpen)
{
    Editor editor(plugin->controller());
    editor.render();

    // an image that would fill the plot, were it read
    const auto imageOf = [](size_t size) {
        std::vector<uint8_t> image(size, 0);
        const int32_t count = 256;
        std::memcpy(image.data() + 1880, &count, sizeof count);
        for (int i = 0; i < 256; ++i) {
            const float in = 1.0f, out = 0.5f;
            std::memcpy(image.data() + 856 + 4 * i, &in, sizeof in);
            std::memcpy(image.data() + 1896 + 4 * i, &out, sizeof out);
        }
        return image;
    };
    for (size_t size : {kImageSize - 1, kImageSize + 8}) {
        SCOPED_TRACE(size);
        sendImage(imageOf(size));
        editor.advanceClock(50);
        const auto pixels = editor.render();
        EXPECT_EQ(countInPlot(editor, pixels, kInputColor) + countInPlot(editor, pixels, kOutputColor), 0);
    }
    sendImage(imageOf(kImageSize));
    editor.advanceClock(50);
    EXPECT_GT(countInPlot(editor, editor.render(), kOutputColor), 20);
}

TEST_F(ClipEditor, ClosingClearsTheControllersEditor)
{
    {
        Editor editor(plugin->controller());
        editor.render();
        editor.close();
        EXPECT_FALSE(editor.isOpen());
    }
    // images and meters after the editor went are dropped without touching it
    processSine(0.5f);
    EXPECT_EQ(plugin->setParamNormalized(302, 0.5), kResultOk);
    EXPECT_EQ(plugin->setParamNormalized(400, 1.0), kResultOk);
    std::string text;
    EXPECT_EQ(plugin->paramString(102, 0.5, text), kResultOk);

    // and a new editor works as the first did
    EXPECT_EQ(plugin->setParamNormalized(400, 0.0), kResultOk);
    Editor again(plugin->controller());
    processSine(0.9f);
    again.advanceClock(50);
    const auto pixels = again.render();
    EXPECT_GT(countInPlot(again, pixels, kOutputColor), 0);
}

TEST_F(ClipEditor, ReleasedWhileOpenTheEditorLetsGoOfEverything)
{
    IPlugView* view = plugin->controller()->createView(ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    VSTGUI::IOffscreenEditor* offscreen = nullptr;
    ASSERT_EQ(view->queryInterface(VSTGUI::IOffscreenEditor_iid, reinterpret_cast<void**>(&offscreen)),
              kResultOk);
    ASSERT_EQ(offscreen->openOffscreen(), kResultOk);
    offscreen->release();
    view->release(); // no removed(): the host dropped an open editor

    processSine(0.9f);
    EXPECT_EQ(plugin->setParamNormalized(303, 0.7), kResultOk);
    std::string text;
    EXPECT_EQ(plugin->paramString(400, 1.0, text), kResultOk);
    EXPECT_EQ(text, "Curve");
}

TEST_F(ClipEditor, OnlyTheEditorViewIsOffered)
{
    EXPECT_EQ(plugin->controller()->createView(nullptr), nullptr);
    EXPECT_EQ(plugin->controller()->createView("Editor"), nullptr);
    EXPECT_EQ(plugin->controller()->createView("editor2"), nullptr);
    EXPECT_EQ(plugin->controller()->createView(""), nullptr);
}

} // namespace
