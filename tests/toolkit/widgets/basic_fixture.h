// A started toolkit on the headless display with one window, and the
// user's hands: clicks, drags, keys and time going by, at the objects'
// places on the virtual screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "backend/loop.h"
#include "backend/startup.h"
#include "core/object.h"
#include "core/route.h"
#include "headless/headless.h"
#include "yalo.h"

class BasicTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("YALO_BACKEND", "headless", 1);
        if (palette)
            setenv("YALO_PALETTE", "1", 1);
        else
            unsetenv("YALO_PALETTE");
        ASSERT_TRUE(Initialize());
        // the shared default colours outlive a toolkit run; a new display
        // (palette or not) must allocate them afresh
        default_bg = 0xFFFFFFFF;
        shell = YCreateShell("widgets", 0);
    }
    void TearDown() override {
        while (MouseGrabOwner()) ResetMouseGrab(nullptr);
        YShellDestroy(shell);
        YRemoveAllTimeout();
        YALOTerm();
        plat_close();
        unsetenv("YALO_PALETTE");
    }

    // Puts the window on the screen at its natural size.
    void Realize() {
        YShellRealize(shell);
        YLoopWhileEvents(0);
    }
    static void Key(const char *combo) {
        ASSERT_TRUE(headless_key_press(combo));
        YLoopWhileEvents(0);
    }
    static void Wait(int ms) {
        headless_advance(std::uint64_t(ms));
        YLoopWhileEvents(0);
    }
    // Screen position of the point (x, y) of the object's box.
    static void Screen(YOBJECT o, int x, int y, int *sx, int *sy) {
        INT16 ax, ay;
        YRECT r;
        GetObjClip(o, &r, &ax, &ay);
        YOBJECT s = YObjectShell(o);
        *sx = s->x + ax + x;
        *sy = s->y + ay + y;
    }
    static void Move(YOBJECT o, int x, int y) {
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
        Move(o, x, y);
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
    // The class's own answers to a layout, without a form around them.
    static void AutoSize(YOBJECT o) { SendObjEvent(o, E_AUTO_SIZE); }
    static void ResizeTo(YOBJECT o, INT16 w, INT16 h) {
        YEvent ev{};
        ev.resize.type = E_RESIZE;
        ev.resize.width = w;
        ev.resize.height = h;
        YDispatchObjEvent(o, &ev);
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
    // First and last column of the object's row band [y0, y1) holding a pixel
    // other than its background, or {-1, -1}.
    static std::pair<int, int> InkColumns(YOBJECT o, int y0, int y1) {
        const PlatColor bg = Rgb(o->bgc);
        int first = -1, last = -1;
        for (int x = 0; x < o->width; ++x)
            for (int y = y0; y < y1; ++y)
                if (Pixel(o, x, y) != bg) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        return {first, last};
    }

    bool palette = false;
    YOBJECT shell = nullptr;
    YTFont font = 0;  // the default font
};
