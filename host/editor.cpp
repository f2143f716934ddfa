/*
 * Opens a controller's editor view without a window and drives it. The constructor creates the
 * view, queries the kit's offscreen interface, checks the reported size and opens it, calling
 * close() before every throw so nothing stays held. Later calls go through offscreen(), which
 * throws once close() has run, and turn the kit's results into exceptions or booleans.
 */
#include "host/editor.h"
#include "host/error.h"

#include "uikit/ioffscreeneditor.h"

namespace zelk::host {

using namespace Steinberg;

namespace {

// Largest accepted width or height; a 16384 x 16384 editor already needs 268435456 pixels in
// render().
constexpr int32 kMaxSide = 16384;
// Left button bit of the kit's button mask, used by click().
constexpr int32_t kLeftButton = 2;

} // namespace

Editor::Editor(Vst::IEditController* controller)
{
    if (!controller)
        throw Error("no controller to open an editor for");
    view = controller->createView(Vst::ViewType::kEditor);
    if (!view)
        throw Error("the controller offers no editor");

    void* out = nullptr;
    if (view->queryInterface(VSTGUI::IOffscreenEditor_iid, &out) != kResultOk || !out) {
        close();
        throw Error("the editor cannot be opened offscreen");
    }
    editor = static_cast<VSTGUI::IOffscreenEditor*>(out);

    // The size is read before opening so render() can allocate width x height pixels; zero,
    // negative or oversized sides are refused.
    ViewRect rect;
    if (view->getSize(&rect) != kResultOk || rect.getWidth() <= 0 || rect.getHeight() <= 0 ||
        rect.getWidth() > kMaxSide || rect.getHeight() > kMaxSide) {
        close();
        throw Error("the editor reports no usable size");
    }
    w = rect.getWidth();
    h = rect.getHeight();
    // close() runs before check throws, so a view that failed to open is still released.
    if (const tresult result = editor->openOffscreen(); result != kResultOk) {
        close();
        check(result, "openOffscreen");
    }
}

Editor::~Editor()
{
    close();
}

VSTGUI::IOffscreenEditor& Editor::offscreen() const
{
    if (!editor)
        throw Error("the editor is closed");
    return *editor;
}

// Each pointer is nulled after release, so a later call or the destructor does nothing more.
void Editor::close()
{
    if (editor) {
        editor->closeOffscreen();
        editor->release();
        editor = nullptr;
    }
    if (view) {
        view->release();
        view = nullptr;
    }
}

void Editor::advanceClock(uint32_t milliseconds)
{
    check(offscreen().advanceClock(milliseconds), "advanceClock");
}

std::vector<uint32_t> Editor::render()
{
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    check(offscreen().renderPixels(pixels.data(), w, h), "renderPixels");
    return pixels;
}

void Editor::writePNG(const std::string& path)
{
    check(offscreen().renderPNG(path.c_str()), "writing " + path);
}

bool Editor::mouseDown(double x, double y, int32_t buttons)
{
    return offscreen().mouseDown(x, y, buttons) == kResultTrue;
}
bool Editor::mouseMoved(double x, double y, int32_t buttons)
{
    return offscreen().mouseMoved(x, y, buttons) == kResultTrue;
}
bool Editor::mouseUp(double x, double y, int32_t buttons)
{
    return offscreen().mouseUp(x, y, buttons) == kResultTrue;
}

// The release is sent even when the press went unhandled; only the press result is returned.
bool Editor::click(double x, double y)
{
    const bool handled = mouseDown(x, y, kLeftButton);
    mouseUp(x, y, kLeftButton);
    return handled;
}

bool Editor::keyDown(int32_t character, uint8_t virtualKey, uint8_t modifiers)
{
    return offscreen().keyDown(character, virtualKey, modifiers) == kResultTrue;
}

} // namespace zelk::host
