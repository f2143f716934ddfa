/*
 * Wraps an xcb connection for the test host. It creates and destroys top-level windows, reads back
 * trees, geometry and pixels, and injects pointer and key input through the XTest extension. Each
 * request that changes server state ends in sync(), a round trip, so the caller sees its effect
 * before the next step. The keyboard mapping is fetched once in the constructor and searched by
 * keycodeOf for key and shift input. Replies are owned by Reply, which frees them.
 */
#include "xclient.h"

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace zelk::test {
namespace {

constexpr uint32_t kShiftLKeysym = 0xFFE1;

// Owns an xcb reply, which is freed with free. It tests false when the request failed and no reply
// came.
template <typename T> struct Reply {
    T* p;
    explicit Reply(T* p) : p(p) {}
    ~Reply() { std::free(p); }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

} // namespace

XClient::XClient(const std::string& display) : connection(xcb_connect(display.c_str(), nullptr))
{
    if (!ok())
        return;
    // Only the first screen is used, and its root, depth and visual serve every window created.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    root = screen->root;
    depth = screen->root_depth;
    visual = screen->root_visual;

    const xcb_setup_t* setup = xcb_get_setup(connection);
    // Keycodes span min to max inclusive, so 8..255 gives 248.
    const uint8_t count = setup->max_keycode - setup->min_keycode + 1;
    Reply mapping(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr));
    if (mapping) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.p);
        keysymsPerCode = mapping->keysyms_per_keycode;
        // The mapping is a table of count rows with keysymsPerCode columns each. On failure it
        // stays empty, and keycodeOf then finds nothing.
        keysyms.assign(syms, syms + count * keysymsPerCode);
        minKeycode = setup->min_keycode;
    }
    shiftKeycode = keycodeOf(kShiftLKeysym);
}

uint8_t XClient::keycodeOf(uint32_t keysym)
{
    // Returns the first keycode whose row holds keysym in any column: with 7 per code, minimum 8
    // and a match at index 350, that is 8 + 350 / 7 = 58. The keysymsPerCode check avoids dividing
    // by zero when no mapping came.
    for (size_t i = 0; keysymsPerCode > 0 && i < keysyms.size(); ++i)
        if (keysyms[i] == keysym)
            return static_cast<uint8_t>(minKeycode + i / keysymsPerCode);
    return 0;
}

XClient::~XClient()
{
    xcb_disconnect(connection);
}

bool XClient::ok() const
{
    return connection && xcb_connection_has_error(connection) == 0;
}

int XClient::fileDescriptor() const
{
    return xcb_get_file_descriptor(connection);
}

void XClient::drain()
{
    // Events are freed unread.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
        std::free(event);
}

void XClient::sync()
{
    // A request with a reply flushes the output and waits, so the server has handled every request
    // sent before it.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

uint32_t XClient::createTopLevel(int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    const uint32_t window = xcb_generate_id(connection);
    const uint32_t values[] = {0x303030u};
    // The window is created as a child of the root and mapped, then synced, so it exists when its
    // ID is returned.
    xcb_create_window(connection, depth, window, root, x, y, width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      visual, XCB_CW_BACK_PIXEL, values);
    xcb_map_window(connection, window);
    sync();
    return window;
}

void XClient::destroyWindow(uint32_t window)
{
    xcb_destroy_window(connection, window);
    sync();
}

std::vector<uint32_t> XClient::children(uint32_t window)
{
    Reply tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* list = xcb_query_tree_children(tree.p);
    // The list is empty when the window is gone or the query fails.
    return {list, list + xcb_query_tree_children_length(tree.p)};
}

bool XClient::geometry(uint32_t window, Geometry& out)
{
    Reply g(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    Reply a(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    // Both replies must arrive, so a destroyed window gives false.
    if (!g || !a)
        return false;
    out = {g->x, g->y, g->width, g->height, a->map_state == XCB_MAP_STATE_VIEWABLE};
    return true;
}

std::vector<uint32_t> XClient::pixels(uint32_t window, int width, int height)
{
    Reply image(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                          static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u),
                            nullptr));
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Needs a 24-bit image with at least 4 bytes per pixel, so 100×50 needs 20000 bytes. The copy
    // takes rows as packed 32-bit pixels.
    if (!image || image->depth != 24 || xcb_get_image_data_length(image.p) < static_cast<int>(count * 4))
        return {};
    std::vector<uint32_t> out(count);
    std::memcpy(out.data(), xcb_get_image_data(image.p), count * 4);
    for (uint32_t& p : out)
        p &= 0xFFFFFFu;
    return out;
}

void XClient::moveTo(uint32_t window, int x, int y)
{
    Reply at(xcb_translate_coordinates_reply(
        connection,
        xcb_translate_coordinates(connection, window, root, static_cast<int16_t>(x), static_cast<int16_t>(y)),
        nullptr));
    if (!at)
        return;
    // XTest motion is given in root coordinates, so the window point is translated first. Nothing
    // is sent when the translation fails.
    xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, at->dst_x, at->dst_y, 0);
    sync();
}

void XClient::press(int button)
{
    // Presses wherever the pointer is; moveTo places it.
    xcb_test_fake_input(connection, XCB_BUTTON_PRESS, static_cast<uint8_t>(button), XCB_CURRENT_TIME, root, 0,
                        0, 0);
    sync();
}

void XClient::release(int button)
{
    xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, static_cast<uint8_t>(button), XCB_CURRENT_TIME, root,
                        0, 0, 0);
    sync();
}

void XClient::shift(bool down)
{
    // Does nothing when the mapping held no Shift keycode.
    if (!shiftKeycode)
        return;
    xcb_test_fake_input(connection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, shiftKeycode, XCB_CURRENT_TIME,
                        root, 0, 0, 0);
    sync();
}

bool XClient::key(uint32_t keysym, bool down)
{
    const uint8_t code = keycodeOf(keysym);
    if (!code)
        return false;
    xcb_test_fake_input(connection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, root, 0,
                        0, 0);
    sync();
    return true;
}

void XClient::setFocus(uint32_t window)
{
    // Focus reverts to the parent if the window goes away.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    sync();
}

uint32_t XClient::focus()
{
    Reply reply(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return reply ? reply->focus : 0;
}

void XClient::sendFakeDestroyNotify(uint32_t window)
{
    xcb_destroy_notify_event_t event{};
    event.response_type = XCB_DESTROY_NOTIFY;
    event.event = window;
    event.window = window;
    // xcb_send_event copies 32 bytes, the size of every core event
    char bytes[32] = {};
    std::memcpy(bytes, &event, sizeof event);
    // Sent to the window itself with the StructureNotify mask and no propagation, so clients
    // selecting that mask on it receive it while the window still exists.
    xcb_send_event(connection, false, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, bytes);
    sync();
}

} // namespace zelk::test
