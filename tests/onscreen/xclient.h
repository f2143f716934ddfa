#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef struct xcb_connection_t xcb_connection_t;

namespace zelk::test {

// The test host's own connection to the display: its top-level windows, what
// it reads back from the server and the input it fakes through XTest.
class XClient {
public:
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool ok() const;
    int fileDescriptor() const;
    // Throws away whatever events arrived.
    void drain();
    // Waits until the server has handled everything sent so far.
    void sync();

    // A mapped top-level window at (x, y), as a host's editor window.
    uint32_t createTopLevel(int16_t x, int16_t y, uint16_t width, uint16_t height);
    void destroyWindow(uint32_t window);

    std::vector<uint32_t> children(uint32_t window);
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
        bool mapped = false;
    };
    // False when the window does not exist.
    bool geometry(uint32_t window, Geometry& out);
    // The window's pixels as 0x00RRGGBB, rows without gaps; empty on failure.
    std::vector<uint32_t> pixels(uint32_t window, int width, int height);

    // Pointer input through XTest, at a point of the window.
    void moveTo(uint32_t window, int x, int y);
    void press(int button);
    void release(int button);
    void shift(bool down);
    // A key press or release of the key that carries keysym; false without one.
    bool key(uint32_t keysym, bool down);

    // The input focus, as a host hands it to an embedded window.
    void setFocus(uint32_t window);
    uint32_t focus();
    // A DestroyNotify for a window that stays, sent as another client can.
    void sendFakeDestroyNotify(uint32_t window);

private:
    xcb_connection_t* connection;
    uint32_t root = 0;
    uint8_t depth = 0;
    uint32_t visual = 0;
    uint8_t keycodeOf(uint32_t keysym);

    uint8_t shiftKeycode = 0;
    std::vector<uint32_t> keysyms; // the keyboard mapping
    int keysymsPerCode = 0;
    uint8_t minKeycode = 0;
};

} // namespace zelk::test
