/*
 * Checks the X11 helpers that turn xcb state masks and button numbers into the kit's button and
 * modifier bits and into wheel steps.
 */
#include "uikit/cbuttonstate.h"
#include "uikit/x11/xevents.h"

#include <gtest/gtest.h>

#include <xcb/xproto.h>

using namespace VSTGUI;

TEST(XEvents, StateMasksBecomeTheKitsButtonsAndModifiers)
{
    struct Case {
        uint16 mask;
        int32 state;
    };
    // Buttons 1..3, Shift, Control and Mod1 become kLButton, kMButton, kRButton, kShift, kControl
    // and kAlt. Combined masks give combined bits.
    const Case cases[] = {
        {0, 0},
        {XCB_KEY_BUT_MASK_BUTTON_1, kLButton},
        {XCB_KEY_BUT_MASK_BUTTON_2, kMButton},
        {XCB_KEY_BUT_MASK_BUTTON_3 | XCB_KEY_BUT_MASK_SHIFT, kRButton | kShift},
        {XCB_KEY_BUT_MASK_CONTROL | XCB_KEY_BUT_MASK_MOD_1, kControl | kAlt},
        // caps lock, num lock and the wheel buttons held change nothing
        {XCB_KEY_BUT_MASK_LOCK | XCB_KEY_BUT_MASK_MOD_2 | XCB_KEY_BUT_MASK_BUTTON_4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(X11::buttonStateFromMask(c.mask), c.state) << c.mask;
}

// Only details 1..3 are buttons, and only 4 and 5 are wheel notches, +1 and -1. Every other detail
// gives 0 from the helper concerned.
TEST(XEvents, ButtonNumbersAreButtonsOrWheelNotches)
{
    EXPECT_EQ(X11::buttonFromDetail(1), kLButton);
    EXPECT_EQ(X11::buttonFromDetail(2), kMButton);
    EXPECT_EQ(X11::buttonFromDetail(3), kRButton);
    for (uint8 detail : {0, 4, 5, 6, 7, 8, 255}) {
        EXPECT_EQ(X11::buttonFromDetail(detail), 0) << int(detail);
    }
    EXPECT_EQ(X11::wheelFromDetail(4), 1.f);
    EXPECT_EQ(X11::wheelFromDetail(5), -1.f);
    for (uint8 detail : {0, 1, 2, 3, 6, 7}) {
        EXPECT_EQ(X11::wheelFromDetail(detail), 0.f) << int(detail);
    }
}
