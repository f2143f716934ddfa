/*
 * Translates X server key codes into the kit's keys through the server's keyboard mapping. load
 * copies the mapping into keysyms, perCode symbols for each code from firstCode on. translate
 * calls load whenever loaded is false, which invalidate sets again.
 */
#include "uikit/x11/keymap.h"

#include "uikit/x11/xcbconnection.h"
#include "uikit/x11/xevents.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace VSTGUI::X11 {

void KeyMap::load()
{
    // Set first, so a failed read is not retried before invalidate; perCode 0 then makes every
    // translate fail.
    loaded = true;
    keysyms.clear();
    perCode = 0;
    xcb_connection_t* c = connection.get();
    if (!connection.ok())
        return;
    const xcb_setup_t* setup = xcb_get_setup(c);
    firstCode = setup->min_keycode;
    // E.g. min_keycode 8 and max_keycode 255 give 248 codes.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<uint8_t>(count)), nullptr);
    if (!reply)
        return;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int length = xcb_get_keyboard_mapping_keysyms_length(reply);
    if (reply->keysyms_per_keycode > 0 && length >= count * reply->keysyms_per_keycode) {
        perCode = reply->keysyms_per_keycode;
        keysyms.assign(syms, syms + static_cast<size_t>(count) * static_cast<size_t>(perCode));
    }
    std::free(reply);
}

bool KeyMap::translate(uint8_t keycode, uint16_t state, VstKeyCode& key)
{
    if (!loaded)
        load();
    if (perCode == 0 || keycode < firstCode)
        return false;
    // E.g. keycode 38 with firstCode 8 and perCode 7 starts at row 210.
    const size_t row = static_cast<size_t>(keycode - firstCode) * static_cast<size_t>(perCode);
    if (row + static_cast<size_t>(perCode) > keysyms.size())
        return false;
    // the shifted column where Shift is held and the key has one
    uint32_t keysym = keysyms[row];
    if ((state & XCB_KEY_BUT_MASK_SHIFT) && perCode > 1 && keysyms[row + 1] != 0)
        keysym = keysyms[row + 1];
    if (!keyFromKeysym(keysym, key))
        return false;
    key.modifier = modifiersFromMask(state);
    return true;
}

} // namespace VSTGUI::X11
