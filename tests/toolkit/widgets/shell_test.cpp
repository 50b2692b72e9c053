// Shells: realize and placement, dialogs centred over their parent, title,
// accelerators, window-manager close, focus, destroy.
#include <cstring>
#include <string>

#include "route_fixture.h"

namespace {

// The headless screen size; every expected place in this file is computed from it. For example, a
// shell 107 wide is centred at x = (1024 - 107) / 2 = 458.
constexpr int SW = 1024, SH = 768;  // the headless screen

// Compares the platform window's rectangle with the shell record. Width and height are taken as
// right - left and bottom - top, so right and bottom lie just past the window.
void ExpectWindowAt(YOBJECT s) {
    PlatRect r = plat_window_rect(YShellGetWindow(s));
    EXPECT_EQ(r.left, s->x);
    EXPECT_EQ(r.top, s->y);
    EXPECT_EQ(r.right - r.left, s->width);
    EXPECT_EQ(r.bottom - r.top, s->height);
}

// Realize centres the shell on the screen. A move made directly on the platform window survives
// unrealize and realize, and the shell's x and y take the window's place on return.
TEST_F(RouteTest, RealizeCentresOnTheScreenAndComesBackInPlace) {
    YOBJECT s = Shell("centre");
    MakeProbe(s, 101, 61);
    YShellRealize(s);
    YLoopWhileEvents(0);
    // Asserted rather than expected, because the centring checks below are computed from this
    // width: x = (1024 - 107) / 2 = 458.
    ASSERT_EQ(s->width, 101 + 6);  // the row form's spacing on both sides
    EXPECT_EQ(s->x, (SW - s->width) / 2);
    EXPECT_EQ(s->y, (SH - s->height) / 2);
    ExpectWindowAt(s);
    EXPECT_TRUE(plat_window_visible(YShellGetWindow(s)));
    EXPECT_TRUE(Spec(s)->shell_flags & SH_REALIZED);

    // The window is moved on the platform side, not through the shell, so only the window knows
    // the new place until the shell is realized again.
    plat_window_move(YShellGetWindow(s), 40, 50, s->width, s->height);  // the user moves it
    YShellUnrealize(s);
    EXPECT_FALSE(plat_window_visible(YShellGetWindow(s)));
    // The hidden shell no longer counts in n_shells.
    EXPECT_EQ(n_shells, 0);
    YShellRealize(s);
    YLoopWhileEvents(0);
    PlatRect r = plat_window_rect(YShellGetWindow(s));
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(s->x, 40);  // the record follows the window
    EXPECT_EQ(s->y, 50);
}

TEST_F(RouteTest, RealizeAtAPlaceAndWithAMinimumSize) {
    // The natural size is the probe plus the row form's spacing: 60 + 6 by 40 + 6, that is 66 by
    // 46. A place of -1 puts the window against the bottom-right corner: 1024 - 66 = 958 and 768 -
    // 46 = 722. An x of 2000 is pulled back to the same 958.
    struct { INT16 x, y, w, h; int want_x, want_y, want_w, want_h; } cases[] = {
        {-1, -1, 0, 0, SW - 66, SH - 46, 66, 46},     // against the bottom-right corner
        {10, 20, 0, 0, 10, 20, 66, 46},
        {2000, 5, 0, 0, SW - 66, 5, 66, 46},           // kept on the screen
        {10, 10, 50, 30, 10, 10, 66, 46},              // smaller than natural: natural kept
        {10, 10, 300, 200, 10, 10, 300, 200},
        {10, 10, 5000, 200, 10, 10, 66, 200},          // wider than the screen: ignored
    };
    for (auto &c : cases) {
        YOBJECT s = YCreateShell("place", 0);
        MakeProbe(s, 60, 40);
        // A requested width or height chooses the XYWH form; with both zero, only the place is
        // given.
        if (c.w || c.h) YShellRealizeXYWH(s, c.x, c.y, c.w, c.h);
        else YShellRealizeXY(s, c.x, c.y);
        YLoopWhileEvents(0);
        EXPECT_EQ(s->x, c.want_x) << c.x << "," << c.y;
        EXPECT_EQ(s->y, c.want_y) << c.x << "," << c.y;
        EXPECT_EQ(s->width, c.want_w) << c.w;
        EXPECT_EQ(s->height, c.want_h) << c.h;
        // The top form is stretched to the window's width, not left at its natural width.
        EXPECT_EQ(Top(s)->width, c.want_w);
        ExpectWindowAt(s);
        // the user may not size the window below the natural size, where
        // the widgets would overlap, whatever size it was realized at
        const PlatPoint min = plat_window_min_size(YShellGetWindow(s));
        // The minimum stays 66 by 46 even in the case realized at 300 by 200.
        EXPECT_EQ(min.x, 66);
        EXPECT_EQ(min.y, 46);
        // Each case destroys its shell, so n_shells must be back to zero after the loop.
        YShellDestroy(s);
    }
    EXPECT_EQ(n_shells, 0);
}

// A child added to a shown shell grows the window around the top form.
TEST_F(RouteTest, TheWindowFollowsTheNaturalSizeOfItsContent) {
    YOBJECT s = Shell("grow");
    MakeProbe(s, 60, 40);
    YShellRealizeXY(s, 20, 30);
    YLoopWhileEvents(0);
    // The height before the second probe is the baseline for the growth check below.
    INT16 h = s->height;
    YOBJECT p = MakeProbe(s, 80, 25);
    YLoopWhileEvents(0);
    EXPECT_EQ(s->x, 20);
    // The window widens to the wider probe, 80 + 6. The height grows by the new row, 25, plus 3
    // for the spacing between rows.
    EXPECT_EQ(s->width, 86);
    EXPECT_EQ(s->height, h + 25 + 3);
    ExpectWindowAt(s);
    EXPECT_TRUE(p->flags & ST_REALIZED);
}

// A popup shell draws its own raised bevel around the top form; the paint of
// the window reaches the shell, which draws and passes the rest on.
TEST_F(RouteTest, PopupShellPaintsItsBevel) {
    YOBJECT s = Shell("popup", SH_POPUP);
    MakeProbe(s, 40, 30);
    YShellRealizeXY(s, 100, 100);
    YLoopWhileEvents(0);
    // A bevel 2 thick moves the top form in by 2 and adds 2 on each side: the natural 46 becomes
    // 50.
    EXPECT_EQ(s->in_thick, 2);
    EXPECT_EQ(Top(s)->x, 2);
    EXPECT_EQ(s->width, 46 + 4);
    Window w = YShellGetWindow(s);
    // The left and top edges are drawn light; the right and bottom edges, checked below, are drawn
    // dark.
    EXPECT_EQ(headless_window_pixel(w, 0, 0), Rgb(s->light_c));
    EXPECT_EQ(headless_window_pixel(w, 1, 10), Rgb(s->light_c));
    EXPECT_EQ(headless_window_pixel(w, s->width - 1, 10), Rgb(s->dark_c));
    EXPECT_EQ(headless_window_pixel(w, 10, s->height - 2), Rgb(s->dark_c));
    // Inside the bevel the top form's own background shows through.
    EXPECT_EQ(headless_window_pixel(w, 10, 10), Rgb(Top(s)->bgc));
    EXPECT_EQ(plat_window_min_size(w).x, 0) << "a popup has no frame to size it by";
}

TEST_F(RouteTest, DialogCentresOverItsParentClampedToTheScreen) {
    // {-1, -1} puts the parent against the bottom-right corner, so the centred dialog would run
    // off the screen.
    struct { INT16 px, py; } parents[] = {{0, 0}, {300, 200}, {-1, -1}};
    for (auto &pp : parents) {
        YOBJECT parent = YCreateShell("parent", 0);
        MakeProbe(parent, 160, 120);
        YShellRealizeXY(parent, pp.px, pp.py);
        YOBJECT dialog = YCreateShell("dialog", SH_DIALOG);
        MakeProbe(dialog, 300, 80);
        YShellRealize(dialog);
        YLoopWhileEvents(0);
        // The dialog is centred over the shell made just before it, then clamped to the screen.
        // For a parent at 0,0 of 166 by 126 and a dialog 306 wide: x = (166 - 306) / 2 + 0 = -70,
        // clamped to 0.
        int x = (parent->width - dialog->width) / 2 + parent->x;
        int y = (parent->height - dialog->height) / 2 + parent->y;
        x = x < 0 ? 0 : x + dialog->width > SW ? SW - dialog->width : x;
        y = y < 0 ? 0 : y + dialog->height > SH ? SH - dialog->height : y;
        EXPECT_EQ(dialog->x, x) << pp.px;
        EXPECT_EQ(dialog->y, y) << pp.py;
        EXPECT_GE(dialog->x, 0);
        EXPECT_LE(dialog->x + dialog->width, SW);
        ExpectWindowAt(dialog);
        // placed once: shown again where it was, whatever the parent did
        plat_window_move(YShellGetWindow(parent), 5, 5, parent->width, parent->height);
        YShellUnrealize(dialog);
        YShellRealize(dialog);
        YLoopWhileEvents(0);
        EXPECT_EQ(dialog->x, x);
        // The dialog is destroyed before its parent.
        YShellDestroy(dialog);
        YShellDestroy(parent);
    }
}

TEST_F(RouteTest, TitleIsCutAt255Characters) {
    std::string long_title(300, 't');
    YOBJECT s = Shell(long_title.c_str());
    char buf[300];
    // Filling the buffer with 'x' shows how far the copy wrote: 255 characters and a terminator at
    // index 255, with index 256 left untouched.
    std::memset(buf, 'x', sizeof buf);
    YShellGetTitle(s, buf);
    EXPECT_EQ(std::strlen(buf), 255u);
    EXPECT_EQ(buf[256], 'x');
    // Text set on a shell is its title and reads back through the generic text getter.
    YObjectSetText(s, "Curvix");
    char small[256];
    EXPECT_STREQ(YObjectGetText(s, small), "Curvix");
    std::strcpy(buf, "kept");
    YShellGetTitle(Top(s), buf);  // not a shell: left alone
    EXPECT_STREQ(buf, "kept");
}

TEST_F(RouteTest, AcceleratorsLatestWinsAndRemoval) {
    YOBJECT s = Shell("accel");
    YOBJECT a = MakeProbe(s, 20, 20), b = MakeProbe(s, 20, 20), c = MakeProbe(s, 20, 20),
            d = MakeProbe(s, 20, 20);
    YShellRealize(s);
    YLoopWhileEvents(0);
    // The event log is cleared before each press, so Types sees only the events of this press.
    auto press_f1 = [&] {
        event_log().clear();
        ASSERT_TRUE(headless_key_press("F1"));
        YLoopWhileEvents(0);
    };
    // Both objects hold the same key; the later registration takes the press.
    YAddAccelerator(a, 0x3B00);
    YAddAccelerator(b, 0x3B00);
    press_f1();
    EXPECT_EQ(Types(b, {E_KEY_PRESS}).size(), 1u);
    EXPECT_TRUE(Types(a, {E_KEY_PRESS}).empty());
    // Removing b's entry uncovers a's older one for the same key.
    YRemoveAccelerator(b, 0x3B00);
    press_f1();
    EXPECT_EQ(Types(a, {E_KEY_PRESS}).size(), 1u);
    EXPECT_TRUE(Types(b, {E_KEY_PRESS}).empty());
    YRemoveAccelerator(b, 0x3B00);  // none left: nothing
    YRemoveAccelerator(a, 0x3B00);

    // [a:F1, b:F2, c:F3, b:F4, d:F5] without b is [a:F1, c:F3, d:F5]
    YAddAccelerator(a, 0x3B00);
    YAddAccelerator(b, 0x3C00);
    YAddAccelerator(c, 0x3D00);
    YAddAccelerator(b, 0x3E00);
    YAddAccelerator(d, 0x3F00);
    SHELL_SPEC *sp = Spec(s);
    // Five entries fit in a capacity of 8.
    EXPECT_EQ(sp->max_accel, 8);
    // Both of b's entries go, and the three survivors close up in their original order while the
    // capacity stays at 8.
    YRemoveObjectAccelerators(b);
    ASSERT_EQ(sp->n_accel, 3);
    EXPECT_EQ(sp->max_accel, 8);
    SHELL_ACCEL want[3] = {{0x3B00, a}, {0x3D00, c}, {0x3F00, d}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sp->accel[i].keycode, want[i].keycode);
        EXPECT_EQ(sp->accel[i].object, want[i].object);
    }
}

// The user closes the window with Alt+F4.
void CloseByUser(YOBJECT s) {
    // Focus is set first so that Alt+F4 reaches this shell's window.
    plat_set_focus(YShellGetWindow(s));
    YLoopWhileEvents(0);
    ASSERT_TRUE(headless_key_press("Alt+F4"));
    YLoopWhileEvents(0);
}

// data starts as a non-null pointer, so finding nullptr afterwards proves the callback stored the
// value it was passed.
struct CLOSE_NOTE {
    int calls = 0;
    YOBJECT object = nullptr;
    void *data = reinterpret_cast<void *>(1);
};

// Records how often the callback ran, for which object, and with which data argument.
void CloseCB(YOBJECT o, void *data, void *client) {
    CLOSE_NOTE *n = static_cast<CLOSE_NOTE *>(client);
    ++n->calls;
    n->object = o;
    n->data = data;
}

TEST_F(RouteTest, WindowManagerCloseByFlagsAndCallback) {
    YOBJECT with_cb = Shell("cb");
    CLOSE_NOTE note;
    YShellSetWMCloseCallback(with_cb, CloseCB, &note);
    YOBJECT no_close = Shell("no close", SH_NO_CLOSE);
    YOBJECT hide = Shell("hide", SH_HIDE_ON_CLOSE);
    // Realizes every shell made through the fixture, the three above among them.
    for (YOBJECT s : shells) {
        MakeProbe(s, 30, 30);
        YShellRealize(s);
    }
    YLoopWhileEvents(0);

    CloseByUser(with_cb);
    EXPECT_EQ(note.calls, 1);
    EXPECT_EQ(note.object, with_cb);
    EXPECT_EQ(note.data, nullptr);
    // With a callback set, the close request only calls it and the window stays shown.
    EXPECT_TRUE(plat_window_visible(YShellGetWindow(with_cb)));

    int beeps = headless_beep_count();
    CloseByUser(no_close);
    // SH_NO_CLOSE answers the close with one beep and keeps the window.
    EXPECT_EQ(headless_beep_count(), beeps + 1);
    EXPECT_TRUE(plat_window_visible(YShellGetWindow(no_close)));

    CloseByUser(hide);
    // SH_HIDE_ON_CLOSE only hides the window, so the same shell can be realized again.
    EXPECT_FALSE(plat_window_visible(YShellGetWindow(hide)));
    YShellRealize(hide);
    YLoopWhileEvents(0);
    EXPECT_TRUE(plat_window_visible(YShellGetWindow(hide)));

    // no flag, no callback: Alt+F4 hides and destroys it
    YOBJECT gone = YCreateShell("gone", 0);
    MakeProbe(gone, 30, 30);
    YShellRealize(gone);
    YLoopWhileEvents(0);
    Window w = YShellGetWindow(gone);
    // No explicit focus is set; the shell realized last already has it, so the bare key press
    // below goes to it.
    ASSERT_EQ(plat_focus_window(), w);
    int before = n_shells;
    ASSERT_TRUE(headless_key_press("Alt+F4"));
    YLoopWhileEvents(0);
    // The platform window is gone and the shell has left n_shells.
    EXPECT_FALSE(plat_window_exists(w));
    EXPECT_EQ(n_shells, before - 1);
}

TEST_F(RouteTest, RegainingTheFocusSelectsWhatWasSelected) {
    YOBJECT s1 = Shell("one"), s2 = Shell("two");
    MakeProbe(s1, 30, 30, true);
    YOBJECT p2 = MakeProbe(s1, 30, 30, true);
    MakeProbe(s2, 30, 30, true);
    YShellRealizeXY(s1, 10, 10);
    YLoopWhileEvents(0);
    YSelectObject(p2);
    EXPECT_TRUE(p2->flags & ST_SELECTED);
    YShellRealizeXY(s2, 400, 10);
    YLoopWhileEvents(0);
    // Showing s2 takes the selection from p2, but s1's spec still remembers p2 as its focus
    // object.
    EXPECT_FALSE(p2->flags & ST_SELECTED);
    EXPECT_EQ(Spec(s1)->focus_obj, p2);
    EXPECT_FALSE(s1->flags & ST_SELECTED);
    // A click in s1 activates it and gives the selection back to the remembered object.
    Click(Top(s1), 0, 0);
    EXPECT_EQ(plat_active_window(), YShellGetWindow(s1));
    EXPECT_TRUE(p2->flags & ST_SELECTED);
    EXPECT_TRUE(s1->flags & ST_SELECTED);
    // The reactivated shell moves to the end of shell_list.
    EXPECT_EQ(shell_list[n_shells - 1], s1);
}

// A global counter, because CountDestroy ignores its client pointer.
int destroyed = 0;
void CountDestroy(YOBJECT, void *, void *) { ++destroyed; }

TEST_F(RouteTest, DestroyFromAnyObjectTakesTheWholeShell) {
    YOBJECT s = YCreateShell("destroy", 0);
    YOBJECT p = MakeProbe(s, 30, 30);
    YObjectAddDestroyCallback(s, CountDestroy, nullptr);
    YShellRealize(s);
    YLoopWhileEvents(0);
    Window w = YShellGetWindow(s);
    // The pointer is placed over the probe so that pointer_shell refers to this shell before it is
    // destroyed; afterwards it must be null.
    MoveTo(p, 1, 1);
    destroyed = 0;
    // Called with a child, not the shell; the whole shell and its window go.
    YShellDestroy(p);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(plat_window_exists(w));
    EXPECT_EQ(n_shells, 0);
    EXPECT_EQ(pointer_shell, nullptr);
    // Events still queued for the destroyed window are run here.
    YLoopWhileEvents(0);
}

}  // namespace
