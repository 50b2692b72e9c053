// The toolkit on the headless display and a person's hands on it: the
// pointer moved, pressed and released at points of an object, keys and text
// typed, time going by, and the pixels the window shows. A suite derives its
// fixture from HeadlessToolkitTest (the toolkit started, one window made),
// or, where the program under test starts the toolkit itself, takes the
// hands alone (ToolkitHands).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "backend/loop.h"
#include "backend/startup.h"
#include "core/object.h"
#include "core/route.h"
#include "headless/headless.h"
#include "platform.h"
#include "widgets/label.h"
#include "widgets/push_button.h"
#include "yalo.h"

// The objects of a tree of the given type, depth first, in order.
inline void Collect(YOBJECT o, INT16 type, std::vector<YOBJECT> *out) {
    if (o->type == type) out->push_back(o);
    if (o->type == T_SHELL) {
        Collect(static_cast<SHELL_SPEC *>(o->spec)->child, type, out);
        return;
    }
    if (o->type != T_FORM) return;
    // the form's iteration is restarted by the nested calls: take the children first
    std::vector<YOBJECT> children;
    for (YOBJECT c = YFormGetFirstChild(o); c; c = YFormGetNextChild(o)) children.push_back(c);
    for (YOBJECT c : children) Collect(c, type, out);
}

// The push button of the tree with this caption (on its forms' current
// pages), or null.
inline YOBJECT ButtonCaptioned(YOBJECT root, const char *caption) {
    std::vector<YOBJECT> buttons;
    Collect(root, T_PBUTTON, &buttons);
    for (YOBJECT b : buttons)
        if (std::string(PButtonSpecOf(b)->text) == caption) return b;
    return nullptr;
}

// Whether the shell's window is on the screen.
inline bool Shown(YOBJECT shell) { return (static_cast<SHELL_SPEC *>(shell->spec)->shell_flags & SH_REALIZED) != 0; }

// Screen position of the point (x, y) of the object's box.
inline void Screen(YOBJECT o, int x, int y, int *sx, int *sy) {
    INT16 ax, ay;
    YRECT r;
    GetObjClip(o, &r, &ax, &ay);
    YOBJECT s = YObjectShell(o);
    *sx = s->x + ax + x;
    *sy = s->y + ay + y;
}

// The window losing the keyboard focus to another program's window
// (E_FOCUS_OUT), or getting it back (E_FOCUS_IN), as the toolkit hears it.
inline void FocusEvent(Window w, INT16 type) {
    YEvent ev{};
    ev.focus.type = type;
    ev.focus.window = w;
    YProcessEvent(&ev);
}

// A motion to (x, y) of the window that shows no button held, as the next
// one after a release that went to another window.
inline void MotionWithNoButton(Window w, int x, int y) {
    YEvent ev{};
    ev.mouse.type = E_POINTER_MOTION;
    ev.mouse.window = w;
    ev.mouse.x = INT16(x);
    ev.mouse.y = INT16(y);
    YProcessEvent(&ev);
}

// A click at the point (x, y) of the object's box, left for the next loop
// to deliver: for idle hooks, which run inside a loop.
inline void ClickObject(YOBJECT o, int x, int y, int button = 1) {
    int sx, sy;
    Screen(o, x, y, &sx, &sy);
    headless_click(button, sx, sy);
}

// A message dialog as the idle hook below found it, and the caption of the
// button to press.
struct DialogSeen {
    std::string press;
    int count = 0;
    std::string title = {};
    std::vector<std::string> lines = {}, captions = {};
};

// Idle hook (data: a DialogSeen): notes the dialog on top, its title, its
// lines and its buttons' captions, and clicks the button asked for.
inline void AnswerDialog(void *data) {
    DialogSeen *d = static_cast<DialogSeen *>(data);
    ASSERT_GT(n_shells, 0);
    YOBJECT dialog = shell_list[n_shells - 1];
    ASSERT_TRUE(static_cast<SHELL_SPEC *>(dialog->spec)->shell_flags & SH_DIALOG)
        << "the loop waits with no dialog open";
    char title[256];
    YShellGetTitle(dialog, title);
    d->count++;
    d->title = title;
    d->lines.clear();
    d->captions.clear();
    std::vector<YOBJECT> labels, buttons;
    Collect(dialog, T_LABEL, &labels);
    Collect(dialog, T_PBUTTON, &buttons);
    for (YOBJECT l : labels) d->lines.push_back(YLabelValue(l));
    for (YOBJECT b : buttons) d->captions.push_back(PButtonSpecOf(b)->text);
    YOBJECT target = ButtonCaptioned(dialog, d->press.c_str());
    ASSERT_NE(target, nullptr) << "no button \"" << d->press << "\"";
    ClickObject(target, target->width / 2, target->height / 2);
}

struct ToolkitHands {
    // Each of these delivers what it did before it returns.
    static void MoveTo(YOBJECT o, int x, int y) {
        int sx, sy;
        Screen(o, x, y, &sx, &sy);
        headless_pointer_move(sx, sy);
        YLoopWhileEvents(0);
    }
    static void Down(int button = 1) {
        headless_button(button, true);
        YLoopWhileEvents(0);
    }
    static void Press(YOBJECT o, int x, int y, int button = 1) {
        MoveTo(o, x, y);
        Down(button);
    }
    static void Release(int button = 1) {
        headless_button(button, false);
        YLoopWhileEvents(0);
    }
    static void Click(YOBJECT o, int x, int y, int button = 1) {
        Press(o, x, y, button);
        Release(button);
    }
    // A quick click: the release is on its way before the press is handled,
    // so a window that the press opens (a field's message) gets it, as on a
    // real display.
    static void QuickClick(YOBJECT o, int x, int y, int button = 1) {
        int sx, sy;
        Screen(o, x, y, &sx, &sy);
        headless_click(button, sx, sy);
        YLoopWhileEvents(0);
    }
    static void Key(const char *combo, int times = 1) {
        for (int i = 0; i < times; ++i) ASSERT_TRUE(headless_key_press(combo));
        YLoopWhileEvents(0);
    }
    static void Type(const char *text) {
        ASSERT_TRUE(headless_type(text));
        YLoopWhileEvents(0);
    }
    // Time goes by in steps of the platform's 10 ms clock, as it does for a
    // person waiting: every tick of the 50 ms timer comes.
    static void Wait(int ms) {
        for (; ms > 0; ms -= 10) {
            headless_advance(std::uint64_t(ms < 10 ? ms : 10));
            YLoopWhileEvents(0);
        }
    }

    // What the window's surface holds at the object's pixel (x, y).
    static PlatColor Pixel(YOBJECT o, int x, int y) {
        INT16 ax, ay;
        YRECT r;
        GetObjClip(o, &r, &ax, &ay);
        PlatDC *dc = plat_get_dc(YShellGetWindow(o));
        const PlatColor c = plat_dc_get_pixel(dc, ax + x, ay + y);
        plat_release_dc(dc);
        return c;
    }
    static PlatColor Rgb(YTColor c) {
        CARD16 r, g, b;
        YQueryColor(c, &r, &g, &b);
        return PLAT_RGB(r, g, b);
    }
};

// Starts the toolkit on a new headless display (a 256-colour palette display
// on request); false when it does not start.
inline bool StartHeadlessToolkit(bool palette = false) {
    setenv("YALO_BACKEND", "headless", 1);
    if (palette)
        setenv("YALO_PALETTE", "1", 1);
    else
        unsetenv("YALO_PALETTE");
    if (Initialize() != 1) return false;
    // the shared default colours outlive a toolkit run; a new display
    // (palette or not) must allocate them afresh
    default_bg = 0xFFFFFFFF;
    return true;
}

// Ends the toolkit and closes its display.
inline void StopHeadlessToolkit() {
    YRemoveAllTimeout();
    YALOTerm();
    plat_close();
    unsetenv("YALO_PALETTE");
}

// Suites whose tests share one toolkit run, started before the first test
// and ended after the last (a 256-colour palette display on request).
template <bool Palette = false>
class ToolkitPerSuiteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartHeadlessToolkit(Palette)); }
    static void TearDownTestSuite() { StopHeadlessToolkit(); }
};

class HeadlessToolkitTest : public ::testing::Test, public ToolkitHands {
protected:
    // name: the title of the window made at the start; null: none is made.
    explicit HeadlessToolkitTest(const char *name) : shell_name(name) {}

    void SetUp() override {
        ASSERT_TRUE(StartHeadlessToolkit(palette));
        if (shell_name) shell = YCreateShell(shell_name, 0);
    }
    void TearDown() override {
        headless_set_idle_hook(nullptr, nullptr);
        while (MouseGrabOwner()) ResetMouseGrab(nullptr);
        if (shell) YShellDestroy(shell);
        StopHeadlessToolkit();
    }

    // Puts the window on the screen at its natural size, centred.
    void Realize() {
        YShellRealize(shell);
        YLoopWhileEvents(0);
    }

    const char *shell_name;
    bool palette = false;  // set before SetUp: a 256-colour palette display
    YOBJECT shell = nullptr;
};
