#pragma once

#include "pluginterfaces/base/funknown.h"

namespace VSTGUI {

// Drives an editor without a window: builds its views into an image, moves the
// kit's timer clock, feeds mouse and key events and hands out the picture.
// Reached through queryInterface on the editor's IPlugView, so a host can use
// it across the bundle boundary.
class IOffscreenEditor : public Steinberg::FUnknown {
public:
    // Builds the views; kResultFalse when already open or nothing to build.
    virtual Steinberg::tresult PLUGIN_API openOffscreen() = 0;
    // Tears the views down again.
    virtual Steinberg::tresult PLUGIN_API closeOffscreen() = 0;
    // Moves the clock on, firing the timers that fall due on the way.
    virtual Steinberg::tresult PLUGIN_API advanceClock(Steinberg::uint32 milliseconds) = 0;
    // Redraws what is dirty and copies the picture: width x height pixels
    // (the editor's size), 32-bit premultiplied 0xAARRGGBB, rows without gaps.
    virtual Steinberg::tresult PLUGIN_API renderPixels(Steinberg::uint32* pixels, Steinberg::int32 width,
                                                       Steinberg::int32 height) = 0;
    // Redraws what is dirty and writes the picture as a PNG file.
    virtual Steinberg::tresult PLUGIN_API renderPNG(const char* path) = 0;
    // Mouse events in editor coordinates; buttons are the kit's CButtonState
    // bits (left 2, right 8, shift 16, ...). kResultTrue when a view handled it.
    virtual Steinberg::tresult PLUGIN_API mouseDown(double x, double y, Steinberg::int32 buttons) = 0;
    virtual Steinberg::tresult PLUGIN_API mouseMoved(double x, double y, Steinberg::int32 buttons) = 0;
    virtual Steinberg::tresult PLUGIN_API mouseUp(double x, double y, Steinberg::int32 buttons) = 0;
    // A key for the focus view: character, virtual key (return 4) and modifier
    // bits (shift 1, alternate 2, command 4, control 8).
    virtual Steinberg::tresult PLUGIN_API keyDown(Steinberg::int32 character, Steinberg::uint8 virtualKey,
                                                  Steinberg::uint8 modifiers) = 0;

    static const Steinberg::FUID iid;
};

DECLARE_CLASS_IID(IOffscreenEditor, 0x5A454C4B, 0x4F464653, 0x43524545, 0x4E454431)

} // namespace VSTGUI
