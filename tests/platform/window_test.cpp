// Windows and the queue: activation and its refusal, capture, paint
// bracketing, scrolling, the timer on the virtual clock, the blocked loop,
// clipboard and screenshots.
#include <cstdio>
#include <unistd.h>
#include <fstream>
#include <string>

#include "backend.h"
#include "fixture.h"

namespace {

// Window procedure that records every message in seen() and answers PLAT_MSG_MOUSE_ACTIVATE with
// PLAT_REFUSE. Every other message goes to plat_default_proc, so the window behaves normally
// except that it never agrees to be activated.
std::intptr_t refusing_proc(const PlatMsg* m) {
    seen().push_back(*m);
    if (m->kind == PLAT_MSG_MOUSE_ACTIVATE) return PLAT_REFUSE;
    return plat_default_proc(m);
}

// Keeps the messages of one kind, in their original order. Tests use it to check that a kind is
// present or absent without depending on unrelated traffic such as pointer motion.
std::vector<PlatMsg> of_kind(const std::vector<PlatMsg>& v, PlatMsgKind k) {
    std::vector<PlatMsg> out;
    for (const PlatMsg& m : v)
        if (m.kind == k) out.push_back(m);
    return out;
}

// win covers screen (100,100) onward. other's client origin is (300,100), so the pointer at
// (310,120) gives the client point (10,20) that the button messages carry.
TEST_F(HeadlessTest, ClickOnInactiveWindowActivatesItThenDelivers) {
    PlatWindow other = make_window(300, 100, 50, 50);
    plat_set_focus(win);
    // Drain the queue and clear seen() so the focus messages from plat_set_focus do not count
    // below.
    drain();
    seen().clear();
    headless_pointer_move(310, 120);
    // The motion message is drained here, so the queue later holds only the four messages the
    // click causes.
    drain();
    headless_button(1, true);
    headless_button(1, false);
    EXPECT_EQ(plat_active_window(), other);
    EXPECT_EQ(plat_focus_window(), other);
    // Only the activation question reaches the procedure at once. Focus change and buttons wait in
    // the queue until drain().
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_EQ(seen()[0].kind, PLAT_MSG_MOUSE_ACTIVATE);
    std::vector<PlatMsg> q = drain();
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[0].kind, PLAT_MSG_FOCUS_OUT);
    EXPECT_EQ(q[0].window, win);
    EXPECT_EQ(q[1].kind, PLAT_MSG_FOCUS_IN);
    EXPECT_EQ(q[1].window, other);
    EXPECT_EQ(q[2].kind, PLAT_MSG_BUTTON_DOWN);
    EXPECT_EQ(q[2].window, other);
    EXPECT_EQ(q[2].x, 10);
    EXPECT_EQ(q[2].y, 20);
    EXPECT_EQ(q[2].wparam, 1u);
    EXPECT_TRUE(q[2].state & PLAT_STATE_LBUTTON);
    EXPECT_EQ(q[3].kind, PLAT_MSG_BUTTON_UP);
    EXPECT_FALSE(q[3].state & PLAT_STATE_LBUTTON);
    // plat_window_zorder fills from the bottom, so with two windows z[1] is the topmost.
    PlatWindow z[4];
    ASSERT_EQ(plat_window_zorder(z, 4), 2);
    EXPECT_EQ(z[1], other) << "the clicked window comes to the top";
}

// other refuses activation, so the right-button click at (320,130) is asked about and then dropped
// whole. No button messages are queued, no focus moves and win stays active.
TEST_F(HeadlessTest, RefusedActivationDropsTheClick) {
    PlatWindow other = make_window(300, 100, 50, 50, refusing_proc);
    plat_set_focus(win);
    drain();
    seen().clear();
    headless_click(3, 320, 130);
    EXPECT_EQ(plat_active_window(), win);
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_EQ(seen()[0].kind, PLAT_MSG_MOUSE_ACTIVATE);
    EXPECT_EQ(seen()[0].window, other);
    std::vector<PlatMsg> q = drain();
    EXPECT_TRUE(of_kind(q, PLAT_MSG_BUTTON_DOWN).empty());
    EXPECT_TRUE(of_kind(q, PLAT_MSG_BUTTON_UP).empty());
    EXPECT_TRUE(of_kind(q, PLAT_MSG_FOCUS_IN).empty());
    // the active window itself takes clicks without asking
    seen().clear();
    // win is already active, so the click at (110,110) reaches it without a
    // PLAT_MSG_MOUSE_ACTIVATE question.
    headless_click(1, 110, 110);
    EXPECT_TRUE(seen().empty());
    EXPECT_EQ(of_kind(drain(), PLAT_MSG_BUTTON_DOWN).size(), 1u);
}

// plat_input_focus stands for a focus change the window system makes. A refusal must undo both the
// activation and the raise that came with it.
TEST_F(HeadlessTest, WindowSystemFocusCanBeRefusedAndItsClickIsDropped) {
    PlatWindow other = make_window(300, 100, 50, 50, refusing_proc);
    plat_set_focus(win);
    drain();
    seen().clear();
    headless_pointer_move(310, 110);
    plat_input_focus(other);  // as a window manager does on a click on the frame or window
    EXPECT_EQ(plat_active_window(), win);
    ASSERT_EQ(of_kind(seen(), PLAT_MSG_MOUSE_ACTIVATE).size(), 1u);
    PlatWindow z[2];
    ASSERT_EQ(plat_window_zorder(z, 2), 2);
    EXPECT_EQ(z[1], win) << "the refused window does not stay on top";
    // This press belongs to the focus change already refused. The count below staying at 1 shows
    // it is not asked about twice, and it is dropped.
    headless_button(1, true);  // the click behind that focus change: answered already
    headless_button(1, false);
    EXPECT_EQ(of_kind(seen(), PLAT_MSG_MOUSE_ACTIVATE).size(), 1u);
    std::vector<PlatMsg> q = drain();
    EXPECT_TRUE(of_kind(q, PLAT_MSG_BUTTON_DOWN).empty());
    EXPECT_TRUE(of_kind(q, PLAT_MSG_FOCUS_IN).empty());
    // A fresh click is a new question, so the count rises to 2.
    headless_click(1, 310, 110);  // a later click asks again
    EXPECT_EQ(of_kind(seen(), PLAT_MSG_MOUSE_ACTIVATE).size(), 2u);
    // an accepting window takes the focus from the window system
    PlatWindow third = make_window(500, 100, 20, 20);
    plat_set_focus(win);
    drain();
    plat_input_focus(third);
    EXPECT_EQ(plat_active_window(), third);
    q = drain();
    ASSERT_EQ(of_kind(q, PLAT_MSG_FOCUS_IN).size(), 1u);
    EXPECT_EQ(of_kind(q, PLAT_MSG_FOCUS_IN)[0].window, third);
}

// Once win holds the capture, motion and buttons go to win even outside it, in win's client
// coordinates. For example, the screen point (40,30) minus win's origin (100,100) gives (-60,-70).
TEST_F(HeadlessTest, CaptureDeliversOutsideCoordinatesInClientCoordinates) {
    PlatWindow other = make_window(300, 100, 50, 50);
    plat_set_focus(win);
    headless_pointer_move(110, 110);
    headless_button(1, true);
    plat_set_capture(win);
    drain();
    headless_pointer_move(40, 30);  // left of and above the window
    std::vector<PlatMsg> q = drain();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].kind, PLAT_MSG_MOUSE_MOVE);
    EXPECT_EQ(q[0].window, win);
    EXPECT_EQ(q[0].x, -60);
    EXPECT_EQ(q[0].y, -70);
    EXPECT_TRUE(q[0].state & PLAT_STATE_LBUTTON);
    // The pointer is over other, but the captured win still gets it: 320-100 = 220 and 120-100 =
    // 20.
    headless_pointer_move(320, 120);  // over the other window
    headless_button(1, false);
    q = drain();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].window, win);
    EXPECT_EQ(q[0].x, 220);
    EXPECT_EQ(q[0].y, 20);
    EXPECT_EQ(q[1].kind, PLAT_MSG_BUTTON_UP);
    EXPECT_EQ(q[1].window, win);
    EXPECT_EQ(q[1].x, 220);
    // After release, hit testing resumes: (321,121) falls in other, at client x 321-300 = 21.
    plat_release_capture();
    headless_pointer_move(321, 121);
    q = drain();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].window, other);
    EXPECT_EQ(q[0].x, 21);
    headless_pointer_move(5, 5);  // over no window: nothing
    EXPECT_TRUE(drain().empty());
}

// Three moves before any drain collapse into one message with the last position. (104,105) minus
// win's origin gives (4,5).
TEST_F(HeadlessTest, MotionIsCoalescedToTheLatestPosition) {
    headless_pointer_move(101, 101);
    headless_pointer_move(102, 103);
    headless_pointer_move(104, 105);
    std::vector<PlatMsg> q = drain();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].x, 4);
    EXPECT_EQ(q[0].y, 5);
}

// PlatRect is left, top, right, bottom. The union of a and b is {10,5,35,40}. The paint message
// gives it as x,y,w,h = 10,5,25,35.
TEST_F(HeadlessTest, PaintHandsOverExactlyTheInvalidRectangle) {
    PlatRect a{10, 20, 30, 40}, b{25, 5, 35, 22};
    plat_invalidate(win, &a);
    plat_invalidate(win, &b);
    PlatMsg m;
    ASSERT_TRUE(plat_peek_message(&m, true));
    EXPECT_EQ(m.kind, PLAT_MSG_PAINT);
    EXPECT_EQ(m.window, win);
    EXPECT_EQ(m.x, 10);
    EXPECT_EQ(m.y, 5);
    EXPECT_EQ(m.w, 25);
    EXPECT_EQ(m.h, 35);
    PlatRect r;
    // plat_begin_paint returns the same union and a DC clipped to it. The 64×64 fill therefore
    // changes only pixels inside, with right and bottom exclusive, so (35,39) and (10,40) stay
    // untouched.
    PlatDC* dc = plat_begin_paint(win, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.right, 35);
    EXPECT_EQ(r.bottom, 40);
    // drawing is clipped to it
    plat_dc_set_brush(dc, PLAT_RGB(9, 9, 9));
    plat_fill_rect(dc, 0, 0, 64, 64);
    EXPECT_EQ(plat_dc_get_pixel(dc, 10, 5), PLAT_RGB(9, 9, 9));
    EXPECT_EQ(plat_dc_get_pixel(dc, 34, 39), PLAT_RGB(9, 9, 9));
    EXPECT_NE(plat_dc_get_pixel(dc, 9, 5), PLAT_RGB(9, 9, 9));
    EXPECT_NE(plat_dc_get_pixel(dc, 35, 39), PLAT_RGB(9, 9, 9));
    EXPECT_NE(plat_dc_get_pixel(dc, 10, 40), PLAT_RGB(9, 9, 9));
    // Ending the paint validates the region, so no second PLAT_MSG_PAINT is pending.
    plat_end_paint(win, dc);
    EXPECT_FALSE(plat_invalid_rect(win, &r));
    EXPECT_FALSE(plat_peek_message(&m, false));
}

// A null rectangle invalidates the whole 64×64 client area. Validating the top band 0..10 leaves
// {0,10,64,64}.
TEST_F(HeadlessTest, ValidateRemovesBandsAndUpdatePaintsAtOnce) {
    plat_invalidate(win, nullptr);
    PlatRect top{0, 0, 64, 10};
    plat_validate(win, &top);
    PlatRect r;
    ASSERT_TRUE(plat_invalid_rect(win, &r));
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.bottom, 64);
    // plat_update_window delivers the paint to the procedure at once, not through the queue. The
    // region's top, 10, arrives as y.
    plat_update_window(win);
    ASSERT_EQ(of_kind(seen(), PLAT_MSG_PAINT).size(), 1u);
    EXPECT_EQ(of_kind(seen(), PLAT_MSG_PAINT)[0].y, 10);
    EXPECT_FALSE(plat_invalid_rect(win, &r)) << "default processing validates";
}

// One plat_scroll case: the area and offset, what the caller validates after the scroll, and the
// invalid rectangle that must remain.
struct ScrollCase {
    PlatRect area;
    int dx, dy;
    PlatRect validate;   // what the caller validates afterwards
    bool left_invalid;   // anything still waiting for paint
    PlatRect invalid;
};

// For example, the fourth case scrolls down by 10, leaving band {0,0,64,10} to repaint. Validating
// only rows 0..4 leaves {0,4,64,10}. The fifth validates an empty rectangle, leaving the 5-row
// band at the top of the 30×30 area.
TEST_F(HeadlessTest, ScrollMovesPixelsAndValidatesWhatTheCallerAsks) {
    const ScrollCase cases[] = {
        {{0, 0, 64, 64}, 0, 10, {0, 0, 64, 10}, false, {}},
        {{0, 0, 64, 64}, 0, -10, {0, 54, 64, 64}, false, {}},
        {{0, 0, 64, 64}, 8, 0, {0, 0, 8, 64}, false, {}},
        {{0, 0, 64, 64}, 0, 10, {0, 0, 64, 4}, true, {0, 4, 64, 10}},
        {{10, 10, 40, 40}, 0, 5, {0, 0, 0, 0}, true, {10, 10, 40, 15}},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        PlatDC* dc = plat_get_dc(win);
        // Each pixel (x,y) gets colour (x*4, y*4, 7), so every pixel's colour tells where it came
        // from.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) plat_set_pixel(dc, x, y, PLAT_RGB(x * 4, y * 4, 7));
        plat_scroll(win, &c.area, c.dx, c.dy);
        // a pixel well inside the area came from (x - dx, y - dy)
        EXPECT_EQ(plat_dc_get_pixel(dc, 30, 30), PLAT_RGB((30 - c.dx) * 4, (30 - c.dy) * 4, 7));
        if (c.area.left > 5) {
            // For the case whose area starts at 10, the pixel (5,5) lies outside the area and must
            // keep its own colour, (20,20,7).
            EXPECT_EQ(plat_dc_get_pixel(dc, 5, 5), PLAT_RGB(20, 20, 7)) << "outside the area";
        }
        plat_release_dc(dc);
        plat_validate(win, &c.validate);
        PlatRect r;
        EXPECT_EQ(plat_invalid_rect(win, &r), c.left_invalid);
        if (c.left_invalid) {
            EXPECT_EQ(r.left, c.invalid.left);
            EXPECT_EQ(r.top, c.invalid.top);
            EXPECT_EQ(r.right, c.invalid.right);
            EXPECT_EQ(r.bottom, c.invalid.bottom);
        }
        // Clear any invalid region left over so the next case starts clean.
        plat_validate(win, nullptr);
    }
}

// Counter for count_tick. The timer callback gets the timer id and the user pointer, and ignores
// both.
int ticks = 0;
void count_tick(int, void*) { ++ticks; }

// The timer runs on the virtual clock, which moves only through headless_advance. At 49 ms nothing
// is due; at 50 ms one PLAT_MSG_TIMER is queued with the id as wparam.
TEST_F(HeadlessTest, TimerTicksFollowTheVirtualClock) {
    ticks = 0;
    int id = plat_timer_start(50, count_tick, nullptr);
    ASSERT_GT(id, 0);
    PlatMsg m;
    EXPECT_FALSE(plat_peek_message(&m, true));
    headless_advance(49);
    EXPECT_FALSE(plat_peek_message(&m, true));
    headless_advance(1);
    ASSERT_TRUE(plat_peek_message(&m, true));
    EXPECT_EQ(m.kind, PLAT_MSG_TIMER);
    EXPECT_EQ(int(m.wparam), id);
    // The callback runs at dispatch, not when the message is queued.
    plat_dispatch_message(&m);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(plat_peek_message(&m, true));
    // Overdue ticks collapse into one message, and the clock then reads 50 + 500 = 550 ms.
    headless_advance(500);  // a late loop gets one tick, not ten
    ASSERT_TRUE(plat_peek_message(&m, true));
    EXPECT_FALSE(plat_peek_message(&m, true));
    EXPECT_EQ(plat_clock_ms(), 550u);
    // plat_wall_time counts whole seconds here: 3000 ms of virtual time moves it by 3.
    std::int64_t t0 = plat_wall_time();
    headless_advance(3000);
    EXPECT_EQ(plat_wall_time(), t0 + 3);
    plat_timer_stop(id);
    headless_advance(100);
    EXPECT_FALSE(plat_peek_message(&m, true));
}

// Idle hook that scripts a Return press when the loop would otherwise block.
void press_enter(void*) { headless_key_press("Return"); }
void do_nothing(void*) {}

// With the queue empty, plat_get_message calls the hook, and the key it scripts is returned. After
// plat_post_quit(7), the loop reads until plat_get_message returns false, leaving the quit message
// with code 7 in m.
TEST_F(HeadlessTest, BlockedLoopAsksTheIdleHook) {
    headless_set_idle_hook(press_enter, nullptr);
    PlatMsg m;
    ASSERT_TRUE(plat_get_message(&m));
    EXPECT_EQ(m.kind, PLAT_MSG_KEY_DOWN);
    EXPECT_EQ(m.wparam, std::uint32_t(PLAT_VK_RETURN));
    plat_post_quit(7);
    while (plat_get_message(&m)) {}
    EXPECT_EQ(m.kind, PLAT_MSG_QUIT);
    EXPECT_EQ(m.wparam, 7u);
}

// A blocking read that nothing can satisfy exits with code 3 rather than hanging. In the second
// case a hook exists but scripts nothing, and a started timer does not keep the read waiting.
TEST_F(HeadlessTest, BlockedLoopWithNothingScriptedStopsWithAClearMessage) {
    PlatMsg m;
    EXPECT_EXIT(plat_get_message(&m), ::testing::ExitedWithCode(3), "no idle hook is set and nothing is scripted");
    EXPECT_EXIT(
        {
            headless_set_idle_hook(do_nothing, nullptr);
            plat_timer_start(50, count_tick, nullptr);
            plat_get_message(&m);
        },
        ::testing::ExitedWithCode(3), "the idle hook scripted nothing");
}

// Each EXPECT_EXIT runs its body in a child process, so unsetenv does not affect later tests.
// _Exit maps the result of plat_open to exit code 2 on failure.
TEST(PlatformOpen, NoDisplayAndNoChoiceSaysSoAndFails) {
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("YALO_BACKEND");
            std::_Exit(plat_open(nullptr) ? 0 : 2);
        },
        ::testing::ExitedWithCode(2), "no display available");
    // An unknown backend name fails the same way, with its own message.
    EXPECT_EXIT(std::_Exit(plat_open("nonesuch") ? 0 : 2), ::testing::ExitedWithCode(2), "unknown display backend");
}

// Text is stored as the exact bytes given, including the 0xE9 byte and CR LF. A new owner queues
// PLAT_MSG_CLIPBOARD_LOST to the previous owner. An empty clipboard reads as null.
TEST_F(HeadlessTest, ClipboardKeepsLatin1TextAndTellsTheOldOwner) {
    PlatWindow other = make_window(300, 100, 50, 50);
    drain();
    EXPECT_EQ(plat_clipboard_text(), nullptr);
    ASSERT_TRUE(plat_clipboard_set_text(win, "caf\xe9\r\nx"));
    EXPECT_STREQ(plat_clipboard_text(), "caf\xe9\r\nx");
    ASSERT_TRUE(plat_clipboard_set_text(other, "y"));
    std::vector<PlatMsg> lost = of_kind(drain(), PLAT_MSG_CLIPBOARD_LOST);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].window, win);
}

TEST_F(HeadlessTest, HidingTheActiveWindowActivatesTheNextAndDestroyReleasesCapture) {
    PlatWindow other = make_window(300, 100, 50, 50);
    // A newly made window is active right away.
    EXPECT_EQ(plat_active_window(), other);
    plat_set_capture(other);
    // Hiding the active window passes activation to the next window and drops the capture it held.
    plat_window_hide(other);
    EXPECT_EQ(plat_active_window(), win);
    EXPECT_EQ(plat_capture_window(), 0u);
    plat_window_destroy(other);
    // A destroyed window no longer exists, and hit testing no longer finds it.
    EXPECT_FALSE(plat_window_exists(other));
    EXPECT_EQ(plat_window_at(310, 110), 0u);
}

// Owner links are dialog under win and inner under dialog. Making inner the owner of win would
// form a cycle, so the request is ignored and win keeps no owner.
TEST_F(HeadlessTest, OwnedWindowsStayAboveTheirOwner) {
    PlatWindow dialog = make_window(120, 120, 20, 20), inner = make_window(130, 130, 10, 10);
    plat_window_set_owner(dialog, win, true);
    plat_window_set_owner(inner, dialog, true);
    plat_window_set_owner(win, inner, false);  // would put a window above itself
    EXPECT_EQ(plat_window_owner(win), 0u);
    // Raising the owner carries its owned windows along above it, giving the bottom-to-top order
    // win, dialog, inner.
    plat_window_raise(win);
    PlatWindow z[4];
    ASSERT_EQ(plat_window_zorder(z, 4), 3);
    EXPECT_EQ(z[0], win);
    EXPECT_EQ(z[1], dialog);
    EXPECT_EQ(z[2], inner);
    plat_window_show(win, true);
    EXPECT_EQ(plat_window_at(135, 135), inner);
    // Destroying an owner clears the owner link of the windows it owned.
    plat_window_destroy(dialog);
    EXPECT_EQ(plat_window_owner(inner), 0u);
}

// A window whose pixels would not fit ends the program with a message
// naming its size, whether it is made that large or grows to it.
TEST_F(HeadlessTest, WindowTooLargeForMemoryEndsWithAMessage) {
    // Both creation and resize end the process with exit code 1. 2385 is 25000 × 25000 × 4 bytes
    // in MiB, rounded up.
    EXPECT_EXIT(make_window(0, 0, 30000, 30000), ::testing::ExitedWithCode(1), "window of 30000x30000 pixels");
    EXPECT_EXIT(plat_window_move(win, 0, 0, 25000, 25000), ::testing::ExitedWithCode(1),
                "window of 25000x25000 pixels at scale 1 would need 2385 MB");
    // A window of 8132×8137 must still fit.
    plat_window_move(win, 0, 0, 8132, 8137);  // the largest plot's window
    EXPECT_EQ(plat_window_rect(win).right, 8132);
}

// Moving and resizing send MOVE and SIZE straight to the procedure and invalidate the whole new
// 80×40 client area. (279,189) is its last pixel, at 200+79 and 150+39.
TEST_F(HeadlessTest, MoveAndResizeSendMessagesAndInvalidate) {
    seen().clear();
    plat_window_move(win, 200, 150, 80, 40);
    std::vector<PlatMsg> mv = of_kind(seen(), PLAT_MSG_MOVE), sz = of_kind(seen(), PLAT_MSG_SIZE);
    ASSERT_EQ(mv.size(), 1u);
    ASSERT_EQ(sz.size(), 1u);
    EXPECT_EQ(mv[0].x, 200);
    EXPECT_EQ(mv[0].y, 150);
    EXPECT_EQ(sz[0].x, 80);
    EXPECT_EQ(sz[0].y, 40);
    PlatRect r;
    ASSERT_TRUE(plat_invalid_rect(win, &r));
    EXPECT_EQ(r.right, 80);
    EXPECT_EQ(r.bottom, 40);
    EXPECT_EQ(plat_window_at(279, 189), win);
    seen().clear();
    // The same geometry a second time sends nothing.
    plat_window_move(win, 200, 150, 80, 40);
    EXPECT_TRUE(seen().empty());
}

TEST_F(HeadlessTest, PresentedScreenShowsWindowsInZOrderAndSavesPng) {
    PlatWindow other = make_window(120, 120, 50, 50);
    for (auto [w, c] : {std::pair{win, PLAT_RGB(255, 0, 0)}, std::pair{other, PLAT_RGB(0, 0, 255)}}) {
        PlatDC* dc = plat_get_dc(w);
        plat_dc_set_brush(dc, c);
        plat_fill_rect(dc, 0, 0, 64, 64);
        plat_release_dc(dc);
    }
    PlatMsg none = {};
    int before = headless_present_count();
    // Even an empty message triggers a present after dispatch. The screen then shows other (blue)
    // over win (red) where they overlap at (130,130).
    plat_dispatch_message(&none);  // presenting follows every dispatch
    EXPECT_GT(headless_present_count(), before);
    EXPECT_EQ(headless_screen_pixel(105, 105), PLAT_RGB(255, 0, 0));
    EXPECT_EQ(headless_screen_pixel(130, 130), PLAT_RGB(0, 0, 255));
    plat_window_raise(win);
    EXPECT_EQ(headless_screen_pixel(130, 130), PLAT_RGB(255, 0, 0));
    std::string path = ::testing::TempDir() + "platform_screen.png";
    ASSERT_TRUE(headless_screenshot(0, path.c_str()));
    std::ifstream f(path, std::ios::binary);
    char sig[8] = {};
    f.read(sig, 8);
    // A PNG file's first bytes hold "PNG" at offsets 1 to 3.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    std::remove(path.c_str());
}

TEST_F(HeadlessTest, BeepsAreCountedAndCursorsKeptPerWindow) {
    int beeps = headless_beep_count();
    plat_beep();
    plat_beep();
    EXPECT_EQ(headless_beep_count(), beeps + 2);
    PlatCursor* cross = plat_cursor_standard(PLAT_CURSOR_CROSS);
    PlatCursor* own = plat_cursor_create(16, 16, 8, 8);
    ASSERT_NE(own, nullptr);
    PlatWindow other = make_window(300, 100, 50, 50);
    plat_set_cursor(win, cross);
    plat_set_cursor(other, own);
    EXPECT_EQ(headless_cursor(win), cross);
    EXPECT_EQ(headless_cursor(other), own);
    // Destroying a cursor also clears it from every window using it. A zero width makes no cursor.
    plat_cursor_destroy(own);
    EXPECT_EQ(headless_cursor(other), nullptr) << "a destroyed cursor is not left behind";
    EXPECT_EQ(plat_cursor_create(0, 16, 0, 0), nullptr);
}

// A shown window keeps its pixels through a resize; a hidden one keeps none
// and is painted whole when it shows.
TEST_F(HeadlessTest, ResizeKeepsPixelsOnlyOfAShownWindow) {
    // Inks the 8×8 corner, resizes win to size × size, and returns the pixel (3,3) read back after
    // the resize.
    auto ink_then_resize = [&](int size) {
        PlatDC* dc = plat_get_dc(win);
        plat_dc_set_brush(dc, PLAT_RGB(9, 9, 9));
        plat_fill_rect(dc, 0, 0, 8, 8);
        plat_release_dc(dc);
        plat_window_move(win, 100, 100, size, size);
        dc = plat_get_dc(win);
        PlatColor c = plat_dc_get_pixel(dc, 3, 3);
        plat_release_dc(dc);
        return c;
    };
    EXPECT_EQ(ink_then_resize(80), PLAT_RGB(9, 9, 9));
    plat_window_hide(win);
    // A hidden window keeps no pixels across a resize. When shown again, one paint covers the
    // whole 96×96 area.
    EXPECT_NE(ink_then_resize(96), PLAT_RGB(9, 9, 9));
    seen().clear();
    plat_window_show(win, true);
    plat_update_window(win);
    const auto paints = of_kind(seen(), PLAT_MSG_PAINT);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].w, 96);
    EXPECT_EQ(paints[0].h, 96);
}

// A headless screen that keeps no pixels still sizes, paints and measures
// every window; what is drawn goes nowhere. The next open keeps them again.
TEST(HeadlessPixels, AScreenWithoutPixelsPaintsAndMeasuresButKeepsNothing) {
    for (bool kept : {false, true}) {
        SCOPED_TRACE(kept);
        // The setting applies to the next open. Restoring it to true right after open leaves this
        // screen as opened, while the next open keeps pixels again.
        plat_set_headless_pixels(kept);
        ASSERT_TRUE(plat_open("headless"));
        plat_set_headless_pixels(true);
        seen().clear();
        PlatWindowDesc d{"blind", PLAT_WIN_FRAME, recording_proc, nullptr, 10, 10, 300, 200};
        PlatWindow w = plat_window_create(&d);
        plat_window_show(w, true);
        plat_window_move(w, 10, 10, 400, 250);
        plat_update_window(w);
        const auto paints = of_kind(seen(), PLAT_MSG_PAINT);
        ASSERT_EQ(paints.size(), 1u);
        EXPECT_EQ(paints[0].w, 400);
        EXPECT_EQ(paints[0].h, 250);
        PlatDC* dc = plat_get_dc(w);
        PlatFont* font = plat_font_create("sans", 14, 400, false);
        ASSERT_NE(font, nullptr);
        plat_dc_select_font(dc, font);
        int tw = 0, th = 0;
        plat_font_text_extent(font, "0.25", 4, &tw, &th);
        EXPECT_GT(tw, 0);
        EXPECT_GT(th, 0);
        plat_dc_set_brush(dc, PLAT_RGB(9, 9, 9));
        plat_fill_rect(dc, 0, 0, 400, 250);
        plat_draw_text(dc, 5, 5, "0.25", 4);
        // The fill is read back as drawn only when pixels are kept. Sizes, paints and text extents
        // work either way.
        EXPECT_EQ(plat_dc_get_pixel(dc, 200, 100) == PLAT_RGB(9, 9, 9), kept);
        plat_release_dc(dc);
        plat_font_destroy(font);
        plat_close();
    }
}

// A headless display made anew before any window takes the screen, the
// pixels and the scale asked for since, as an open would; the fonts made on
// the old one stay good. With a window made, it stays as it is.
TEST(HeadlessPixels, ReopenedBeforeAnyWindowTakesWhatIsAskedSince) {
    // Clearing the environment and asking for screen 0×0 makes this open take its default screen
    // and scale.
    unsetenv("YALO_SCREEN");
    unsetenv("YALO_SCALE");
    plat_set_headless_screen(0, 0);
    ASSERT_TRUE(plat_open("headless"));
    PlatFont* font = plat_font_create("sans", 14, 400, false);
    ASSERT_NE(font, nullptr);
    int before = 0;
    plat_font_text_extent(font, "0.25", 4, &before, nullptr);
    // These requests come after the open, so only plat_headless_reopen takes them up. It succeeds
    // because no window exists yet.
    plat_set_headless_screen(1500, 1100);
    plat_set_headless_pixels(false);
    setenv("YALO_SCALE", "2", 1);
    ASSERT_TRUE(plat_headless_reopen());
    // Resetting the requests after the reopen leaves the reopened display as it is.
    unsetenv("YALO_SCALE");
    plat_set_headless_pixels(true);
    plat_set_headless_screen(0, 0);
    int sw = 0, sh = 0;
    plat_screen_size(&sw, &sh);
    EXPECT_EQ(sw, 1500);
    EXPECT_EQ(sh, 1100);
    EXPECT_EQ(plat_scale(), 2);
    int after = 0;
    // A font made before the reopen still measures the same.
    plat_font_text_extent(font, "0.25", 4, &after, nullptr);
    EXPECT_EQ(after, before);
    PlatWindowDesc d{"blind", PLAT_WIN_FRAME, recording_proc, nullptr, 10, 10, 100, 80};
    PlatWindow w = plat_window_create(&d);
    PlatDC* dc = plat_get_dc(w);
    plat_dc_set_brush(dc, PLAT_RGB(9, 9, 9));
    plat_fill_rect(dc, 0, 0, 100, 80);
    EXPECT_NE(plat_dc_get_pixel(dc, 50, 40), PLAT_RGB(9, 9, 9)) << "no pixels kept";
    plat_release_dc(dc);
    // a window stands: nothing changes
    EXPECT_FALSE(plat_headless_reopen());
    plat_screen_size(&sw, &sh);
    EXPECT_EQ(sw, 1500);
    EXPECT_EQ(plat_scale(), 2);
    plat_font_destroy(font);
    plat_close();
    EXPECT_FALSE(plat_headless_reopen()) << "nothing open";
}

// YALO_HEADLESS_FRAMES names a directory where every present is saved as frame-NNNNN.png, numbered
// from 00000. YALO_SCREEN sets the screen size.
TEST(HeadlessFrames, EnvironmentVariableSavesEveryPresentAsPng) {
    std::string tmpl = ::testing::TempDir() + "yalo-frames-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    std::string dir = tmpl;
    setenv("YALO_HEADLESS_FRAMES", dir.c_str(), 1);
    setenv("YALO_SCREEN", "320x200", 1);
    ASSERT_TRUE(plat_open("headless"));
    int sw = 0, sh = 0;
    plat_screen_size(&sw, &sh);
    EXPECT_EQ(sw, 320);
    EXPECT_EQ(sh, 200);
    PlatWindowDesc d{"frames", PLAT_WIN_FRAME, nullptr, nullptr, 10, 10, 20, 20};
    PlatWindow w = plat_window_create(&d);
    plat_window_show(w, true);
    PlatMsg none = {};
    plat_dispatch_message(&none);
    plat_close();
    unsetenv("YALO_HEADLESS_FRAMES");
    unsetenv("YALO_SCREEN");
    std::string first = dir + "/frame-00000.png";
    std::ifstream f(first, std::ios::binary);
    EXPECT_TRUE(f.good()) << first;
    std::remove(first.c_str());
    // A second frame may or may not be written. It is removed either way so that rmdir, which
    // needs an empty directory, succeeds.
    std::string second = dir + "/frame-00001.png";
    std::remove(second.c_str());
    rmdir(dir.c_str());
}

}  // namespace
