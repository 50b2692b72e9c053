// Routing: presses, keys and reserved keys, window resizes, the pointer
// moving between objects and between shell windows, cursors, modal dialogs.
#include "route_fixture.h"

namespace {

// Tests how input reaches objects in a realized shell. Each test builds a shell with probe
// objects, realizes it and drains the loop with YLoopWhileEvents(0), then drives clicks, key
// presses, window moves or pointer motion and checks the probes' logs. The function-static vectors
// shell_seen, shell_keys and hooked record event types, keycodes and hook calls from notify
// callbacks and from log_key_disp. They outlive each test, so every test clears them before
// acting.
std::vector<INT16> &shell_seen() {
    static std::vector<INT16> v;
    return v;
}
// Used as a notify callback, so it records what the shell or top form receives itself, apart from
// the probes' own logs.
void NoteType(YOBJECT, void *call, void *) { shell_seen().push_back(static_cast<YEvent *>(call)->type); }
std::vector<CARD16> &shell_keys() {
    static std::vector<CARD16> v;
    return v;
}
void NoteKey(YOBJECT, void *call, void *) { shell_keys().push_back(static_cast<YEvent *>(call)->key.keycode); }
std::vector<CARD16> &hooked() {
    static std::vector<CARD16> v;
    return v;
}
// Installed as log_key_disp; a keycode lands here only when the reserved-key hook takes the key.
void Hook(CARD16 k) { hooked().push_back(k); }

TEST_F(RouteTest, PressOverAnUnmappedChildGoesToTheForm) {
    YOBJECT s = Shell("press");
    YOBJECT a = MakeProbe(s, 40, 20), b = MakeProbe(s, 40, 20);
    YShellRealize(s);
    YLoopWhileEvents(0);
    shell_seen().clear();
    // Registered after realizing and draining, and for presses only, so the vector holds just the
    // presses that reach the top form itself.
    YObjectAddEventNotifyCallback(Top(s), NoteType, nullptr, E_BUTTON_PRESS_MASK);
    Click(b, 3, 4);
    std::vector<LOGGED> got;
    for (const LOGGED &l : Pointer(b))
        if (l.type == E_BUTTON_PRESS) got.push_back(l);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].x, 3);
    EXPECT_EQ(got[0].y, 4);
    // A press over a mapped child goes to that child with child-relative coordinates, and the form
    // sees nothing.
    EXPECT_TRUE(shell_seen().empty());

    YObjectUnmap(a);
    event_log().clear();
    Click(a, 5, 5);
    EXPECT_TRUE(Types(a, {E_BUTTON_PRESS, E_BUTTON_RELEASE}).empty());
    EXPECT_TRUE(Types(b, {E_BUTTON_PRESS, E_BUTTON_RELEASE}).empty());
    // With a unmapped, the press at its old place lands on the top form instead. Neither child
    // gets it, and only the press is recorded because of the mask.
    EXPECT_EQ(shell_seen(), (std::vector<INT16>{E_BUTTON_PRESS}));
}

// combo is passed to headless_key_press, hook chooses whether log_key_disp is set, and the two
// vectors are the keycodes expected at the hook and at the shell.
struct RESERVED_CASE {
    const char *combo;
    bool hook;
    std::vector<CARD16> to_hook;
    std::vector<CARD16> to_shell;
};

TEST_F(RouteTest, ReservedKeysGoToTheHookOrNowhere) {
    // The same Control+F12 goes to the hook when one is set and nowhere when none is. Control+F1
    // and F11 reach the shell even with a hook, and Control+F2 reaches it without one.
    const RESERVED_CASE cases[] = {
        {"Control+F11", true, {0x7A00}, {}},
        {"Control+F12", true, {0x7B00}, {}},
        {"Control+F12", false, {}, {}},
        {"Shift+Control+F1", true, {0x5E00}, {}},
        {"Shift+Control+F2", true, {0x5F00}, {}},
        {"Control+F1", true, {}, {0x5E00}},
        {"Control+F2", false, {}, {0x5F00}},
        {"F11", true, {}, {0x5700}},
    };
    YOBJECT s = Shell("keys");
    YObjectAddEventNotifyCallback(s, NoteKey, nullptr, E_KEY_PRESS_MASK);
    YShellRealizeXYWH(s, 10, 10, 100, 80);
    YLoopWhileEvents(0);
    for (const RESERVED_CASE &c : cases) {
        hooked().clear();
        shell_keys().clear();
        // Assigned on every pass so that a case without a hook does not inherit the previous
        // case's hook.
        log_key_disp = c.hook ? Hook : nullptr;
        ASSERT_TRUE(headless_key_press(c.combo));
        YLoopWhileEvents(0);
        EXPECT_EQ(hooked(), c.to_hook) << c.combo;
        EXPECT_EQ(shell_keys(), c.to_shell) << c.combo;
    }
}

TEST_F(RouteTest, KeysGoToTheGrabOwnerReservedKeysIncluded) {
    YOBJECT s = Shell("grab keys");
    YObjectAddEventNotifyCallback(s, NoteKey, nullptr, E_KEY_PRESS_MASK);
    YOBJECT p = MakeProbe(s, 30, 30);
    YShellRealize(s);
    YLoopWhileEvents(0);
    log_key_disp = Hook;
    hooked().clear();
    shell_keys().clear();
    // With p holding the grab, both the reserved combo and a plain key must go to p, bypassing the
    // hook and the shell's callback.
    SetMouseGrab(p);
    event_log().clear();
    ASSERT_TRUE(headless_key_press("Control+F11"));
    ASSERT_TRUE(headless_key_press("x"));
    YLoopWhileEvents(0);
    std::vector<CARD16> keys;
    for (const LOGGED &l : Of(p))
        if (l.type == E_KEY_PRESS) keys.push_back(l.keycode);
    EXPECT_EQ(keys, (std::vector<CARD16>{0x7A00, 'x'}));
    EXPECT_TRUE(hooked().empty());
    EXPECT_TRUE(shell_keys().empty());
}

TEST_F(RouteTest, WindowResizeComesAsUnmapResizeMapOnlyWhenTheSizeChanges) {
    YOBJECT s = Shell("resize");
    MakeProbe(s, 50, 40);
    YShellRealize(s);
    YLoopWhileEvents(0);
    YObjectAddEventNotifyCallback(s, NoteType, nullptr, E_UNMAP_MASK | E_RESIZE_MASK | E_MAP_MASK);
    shell_seen().clear();
    Window w = YShellGetWindow(s);
    PlatRect r = plat_window_rect(w);
    // Moving without changing the size only updates the shell's x; no unmap, resize or map is
    // sent.
    plat_window_move(w, r.left + 5, r.top, r.right - r.left, r.bottom - r.top);
    EXPECT_TRUE(shell_seen().empty());
    EXPECT_EQ(s->x, r.left + 5);
    // A size change arrives as E_UNMAP, E_RESIZE, E_MAP in that order, and the top form takes the
    // full new width and height and ends mapped.
    plat_window_move(w, r.left, r.top, 150, 120);
    EXPECT_EQ(shell_seen(), (std::vector<INT16>{E_UNMAP, E_RESIZE, E_MAP}));
    EXPECT_EQ(s->width, 150);
    EXPECT_EQ(Top(s)->width, 150);
    EXPECT_EQ(Top(s)->height, 120);
    EXPECT_TRUE(Top(s)->flags & ST_MAPPED);
}

TEST_F(RouteTest, PointerMovingBetweenObjectsAndCursors) {
    YOBJECT s = Shell("motion");
    YOBJECT a = MakeProbe(s, 40, 20), b = MakeProbe(s, 40, 20);
    // Cursor 2 is set on b only; a keeps the arrow, and entering b must switch the window to the
    // cross and record 2 as the shell's current cursor.
    YObjectSetCursor(b, 2);
    YShellRealize(s);
    YLoopWhileEvents(0);
    Window w = YShellGetWindow(s);
    MoveTo(a, 1, 1);
    MoveTo(a, 2, 2);
    EXPECT_EQ(headless_cursor(w), plat_cursor_standard(PLAT_CURSOR_ARROW));
    MoveTo(b, 4, 5);
    EXPECT_EQ(Types(a, {E_ENTER, E_POINTER_MOTION, E_LEAVE}),
              (std::vector<INT16>{E_ENTER, E_POINTER_MOTION, E_LEAVE}));
    std::vector<LOGGED> bl = Pointer(b);
    ASSERT_EQ(bl.size(), 1u);
    EXPECT_EQ(bl[0].type, E_ENTER);
    EXPECT_EQ(bl[0].x, 4);
    EXPECT_EQ(bl[0].y, 5);
    EXPECT_EQ(headless_cursor(w), plat_cursor_standard(PLAT_CURSOR_CROSS));
    EXPECT_EQ(Spec(s)->cur_cursor, 2);
}

TEST_F(RouteTest, PointerMovingBetweenShellWindows) {
    YOBJECT s1 = Shell("left"), s2 = Shell("right");
    YOBJECT a = MakeProbe(s1, 60, 40), b = MakeProbe(s2, 60, 40);
    YShellRealizeXY(s1, 10, 10);
    YShellRealizeXY(s2, 300, 10);
    YLoopWhileEvents(0);
    MoveTo(a, 5, 5);
    event_log().clear();
    MoveTo(b, 6, 7);
    // Pointer(nullptr) is read here as the pointer events of every object. Crossing windows must
    // give exactly a leave on a, then an enter on b at b's local x.
    std::vector<LOGGED> log = Pointer(nullptr);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].object, a);
    EXPECT_EQ(log[0].type, E_LEAVE);
    EXPECT_EQ(log[1].object, b);
    EXPECT_EQ(log[1].type, E_ENTER);
    EXPECT_EQ(log[1].x, 6);
    // The left shell forgets its pointer object and resets its cursor to 0, and pointer_shell now
    // names the right shell.
    EXPECT_EQ(Spec(s1)->pointer_obj, nullptr);
    EXPECT_EQ(Spec(s1)->cur_cursor, 0);
    EXPECT_EQ(pointer_shell, s2);
}

TEST_F(RouteTest, ClickBehindADialogBeepsAndChangesNothing) {
    YOBJECT main = Shell("main"), dialog = Shell("dialog", SH_DIALOG);
    YOBJECT p = MakeProbe(main, 300, 200);
    YOBJECT q = MakeProbe(dialog, 60, 30);
    YShellRealizeXY(main, 0, 0);
    YShellRealize(dialog);
    YLoopWhileEvents(0);
    Window dw = YShellGetWindow(dialog);
    ASSERT_EQ(plat_active_window(), dw);
    int beeps = headless_beep_count();
    event_log().clear();
    Click(p, 2, 2);  // outside the dialog, which sits in the middle of main
    EXPECT_EQ(headless_beep_count(), beeps + 1);
    EXPECT_TRUE(Types(p, {E_BUTTON_PRESS, E_BUTTON_RELEASE}).empty());  // motion still flows
    EXPECT_EQ(plat_active_window(), dw);
    // The dialog stays last in shell_list and stays the active window after the rejected click.
    EXPECT_EQ(shell_list[n_shells - 1], dialog);
    ASSERT_TRUE(headless_key_press("z"));
    YLoopWhileEvents(0);
    EXPECT_TRUE(Types(p, {E_KEY_PRESS}).empty());
    Click(q, 3, 3);
    // A click inside the dialog reaches q and does not beep.
    EXPECT_EQ(headless_beep_count(), beeps + 1);
    EXPECT_FALSE(Types(q, {E_BUTTON_PRESS}).empty());
    // once the dialog is gone the main window takes clicks again
    YShellUnrealize(dialog);
    YLoopWhileEvents(0);
    Click(p, 2, 2);
    EXPECT_FALSE(Types(p, {E_BUTTON_PRESS}).empty());
}

}  // namespace
