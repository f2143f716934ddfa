#pragma once

#include "uikit/vstkeycode.h"

#include <cstdint>
#include <vector>

namespace VSTGUI::X11 {

class XcbConnection;

// The server's key codes as the kit's keys, through the keyboard mapping. The
// mapping is read at the first key and again after the server announces a
// change, so an editor that never gets a key never asks for it.
class KeyMap {
public:
    explicit KeyMap(XcbConnection& connection) : connection(connection) {}

    // False for keys the kit has no code or character for.
    bool translate(uint8_t keycode, uint16_t state, VstKeyCode& key);
    // The server's mapping changed (MappingNotify).
    void invalidate() { loaded = false; }

private:
    void load();

    XcbConnection& connection;
    std::vector<uint32_t> keysyms;
    int perCode{0};
    uint8_t firstCode{0};
    bool loaded{false};
};

} // namespace VSTGUI::X11
