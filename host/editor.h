#pragma once

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VSTGUI {
class IOffscreenEditor;
}

namespace zelk::host {

// A plug-in's editor opened without a window: the controller's "editor" view,
// driven through the kit's offscreen interface. The constructor creates and
// opens it; the destructor closes and releases it (close() does so earlier).
// Failures throw Error.
class Editor {
public:
    explicit Editor(Steinberg::Vst::IEditController* controller);
    ~Editor();

    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    int32_t width() const { return w; }
    int32_t height() const { return h; }
    bool isOpen() const { return view != nullptr; }
    Steinberg::IPlugView* plugView() const { return view; }

    // Moves the editor's timer clock on by the given milliseconds.
    void advanceClock(uint32_t milliseconds);
    // Redraws what is dirty; width x height premultiplied 0xAARRGGBB pixels.
    std::vector<uint32_t> render();
    void writePNG(const std::string& path);

    // Mouse events in editor coordinates with the kit's button bits (left 2,
    // right 8, shift 16); true when a view handled the event.
    bool mouseDown(double x, double y, int32_t buttons);
    bool mouseMoved(double x, double y, int32_t buttons);
    bool mouseUp(double x, double y, int32_t buttons);
    // A left click: press and release at one point.
    bool click(double x, double y);
    // A key for the focus view (virtual key: return 4; modifiers: shift 1).
    bool keyDown(int32_t character, uint8_t virtualKey, uint8_t modifiers);

    // Removes the views and releases the editor, as a host closing its window.
    void close();

private:
    VSTGUI::IOffscreenEditor& offscreen() const;

    Steinberg::IPlugView* view = nullptr;
    VSTGUI::IOffscreenEditor* editor = nullptr;
    int32_t w = 0;
    int32_t h = 0;
};

} // namespace zelk::host
