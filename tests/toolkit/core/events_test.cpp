// Event codes, their notify-mask bits and the shared `type` of the records.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>

#include "yalodefs.h"

namespace {

// One event code paired with its notify-mask constant.
struct CodeCase {
    int code;
    CARD32 mask;
};

// 27 codes: 1 to 29 without 16 and 19, matching the set built in the test below.
const CodeCase kCodes[] = {
    {E_KEY_PRESS, E_KEY_PRESS_MASK},
    {E_BUTTON_PRESS, E_BUTTON_PRESS_MASK},
    {E_BUTTON_RELEASE, E_BUTTON_RELEASE_MASK},
    {E_POINTER_MOTION, E_POINTER_MOTION_MASK},
    {E_ENTER, E_ENTER_MASK},
    {E_LEAVE, E_LEAVE_MASK},
    {E_EXPOSE, E_EXPOSE_MASK},
    {E_DESTROY, E_DESTROY_MASK},
    {E_MAP, E_MAP_MASK},
    {E_UNMAP, E_UNMAP_MASK},
    {E_AUTO_SIZE, E_AUTO_SIZE_MASK},
    {E_RESIZE, E_RESIZE_MASK},
    {E_MOVE, E_MOVE_MASK},
    {E_SELECT, E_SELECT_MASK},
    {E_DESELECT, E_DESELECT_MASK},
    {E_FOCUS_IN, E_FOCUS_IN_MASK},
    {E_FOCUS_OUT, E_FOCUS_OUT_MASK},
    {E_REALIZE, E_REALIZE_MASK},
    {E_UNREALIZE, E_UNREALIZE_MASK},
    {E_SET_COLOR, E_SET_COLOR_MASK},
    {E_SET_SHADOW, E_SET_SHADOW_MASK},
    {E_SET_TEXT, E_SET_TEXT_MASK},
    {E_GET_TEXT, E_GET_TEXT_MASK},
    {E_WM_CLOSE, E_WM_CLOSE_MASK},
    {E_SET_SENSITIVITY, E_SET_SENSITIVITY_MASK},
    {E_PARENT_SENSITIVITY, E_PARENT_SENSITIVITY_MASK},
    {E_GRAB_CANCEL, E_GRAB_CANCEL_MASK},
};

TEST(EventCodes, EveryCodeFrom1To29But16And19WithItsOwnMaskBit) {
    std::set<int> codes;
    for (const CodeCase &c : kCodes) {
        SCOPED_TRACE(c.code);
        EXPECT_TRUE(codes.insert(c.code).second) << "code used twice";
        // Code n owns bit n - 1: E_EXPOSE_MASK is 0x40, which is 1 << 6, so E_EXPOSE is 7.
        EXPECT_EQ(c.mask, CARD32(1) << (c.code - 1));
        EXPECT_EQ(YEventMask(c.code), c.mask);
    }
    std::set<int> expected;
    for (int t = 1; t <= 29; ++t)
        if (t != 16 && t != 19) expected.insert(t);
    EXPECT_EQ(codes, expected);
}

// The masks of expose and grab cancel, and a few more, as the codes give them.
static_assert(E_EXPOSE_MASK == 0x40u && E_GRAB_CANCEL_MASK == 0x10000000u && E_DESTROY_MASK == 0x80u &&
              E_AUTO_SIZE_MASK == 0x400u);
// 0x3A has bits 1, 3, 4 and 5 set, so button press, motion, enter and leave are codes 2, 4, 5 and
// 6.
static_assert((E_BUTTON_PRESS_MASK | E_POINTER_MOTION_MASK | E_ENTER_MASK | E_LEAVE_MASK) == 0x3Au);

// Receivers read `type` through the union whatever variant was filled in.
static_assert(offsetof(YAnyWindowEvent, type) == 0 && offsetof(YKeyEvent, type) == 0 &&
              offsetof(YMouseEvent, type) == 0 && offsetof(YExposeEvent, type) == 0 &&
              offsetof(YConfigureEvent, type) == 0 && offsetof(YResizeEvent, type) == 0 &&
              offsetof(YMoveEvent, type) == 0 && offsetof(YSetColorEvent, type) == 0 &&
              offsetof(YSetShadowEvent, type) == 0 && offsetof(YSetGetTextEvent, type) == 0 &&
              offsetof(YSetSensitivity, type) == 0);
// Fixed sizes for the handle, colour, timeout and integer types that the event records are built
// from.
static_assert(sizeof(Window) == 4 && sizeof(YTColor) == 4 && sizeof(TIMEOUT_ID) == 4);
static_assert(sizeof(CARD8) == 1 && sizeof(INT16) == 2 && sizeof(CARD32) == 4 && INT8(-1) < 0 &&
              CARD16(-1) > 0);

TEST(EventRecords, VariantsShareTypeAndKeepTheirMembers) {
    // Value-initialised, then filled through the mouse variant; the window is read back through
    // any_window_event at the same place.
    YEvent ev{};
    ev.mouse = YMouseEvent{E_BUTTON_PRESS, 7, 10, 20, 110, 220, STATE_BUTTON3 | STATE_SHIFT, 3};
    EXPECT_EQ(ev.type, E_BUTTON_PRESS);
    EXPECT_EQ(ev.any_window_event.window, 7u);
    EXPECT_EQ(ev.mouse.state & STATE_BUTTON3, 0x0400);
    ev.type = 0;  // how a notify callback stops a delivery
    EXPECT_EQ(ev.mouse.type, 0);

    // The key variant's fields in order are type, window, state and keycode.
    ev.key = YKeyEvent{E_KEY_PRESS, 0, STATE_SHIFT, 0x0F09};
    EXPECT_EQ(ev.type, E_KEY_PRESS);
    EXPECT_EQ(ev.key.keycode, 0x0F09);
    EXPECT_EQ(ev.key.state, 0x0001);
}

}  // namespace
