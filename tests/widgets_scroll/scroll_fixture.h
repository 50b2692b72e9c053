// A started toolkit on the headless display with one window, and the user's
// hands: clicks, presses, drags and keys at points of an object, and time
// going by.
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
#include "yalo.h"

// The objects of a tree of the given type, depth first, in order.
inline void Collect(YOBJECT o, INT16 type, std::vector<YOBJECT> *out) {
    if (o->type == type) out->push_back(o);
    if (o->type != T_FORM && o->type != T_SHELL) return;
    if (o->type == T_SHELL) {
        Collect(static_cast<SHELL_SPEC *>(o->spec)->child, type, out);
        return;
    }
    for (YOBJECT c = YFormGetFirstChild(o); c;) {
        Collect(c, type, out);
        // the iteration of o was restarted by the nested calls: find c again
        YOBJECT next = nullptr;
        bool seen = false;
        for (YOBJECT d = YFormGetFirstChild(o); d; d = YFormGetNextChild(o)) {
            if (seen) {
                next = d;
                break;
            }
            seen = d == c;
        }
        c = next;
    }
}

// A click at the point (x, y) of the object's box, scripted for the next loop.
inline void ClickObject(YOBJECT o, int x, int y) {
    INT16 ax, ay;
    YRECT r;
    GetObjClip(o, &r, &ax, &ay);
    YOBJECT s = YObjectShell(o);
    headless_click(1, s->x + ax + x, s->y + ay + y);
}

class ScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("YALO_BACKEND", "headless", 1);
        unsetenv("YALO_PALETTE");
        ASSERT_TRUE(Initialize());
        shell = YCreateShell("scroll", 0);
    }
    void TearDown() override {
        headless_set_idle_hook(nullptr, nullptr);
        while (MouseGrabOwner()) ResetMouseGrab(nullptr);
        if (shell) YShellDestroy(shell);
        YRemoveAllTimeout();
        YALOTerm();
        plat_close();
    }

    void Realize() {
        YShellRealize(shell);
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
    static void MoveTo(YOBJECT o, int x, int y) {
        int sx, sy;
        Screen(o, x, y, &sx, &sy);
        headless_pointer_move(sx, sy);
        YLoopWhileEvents(0);
    }
    static void Press(YOBJECT o, int x, int y, int button = 1) {
        MoveTo(o, x, y);
        headless_button(button, true);
        YLoopWhileEvents(0);
    }
    static void Release(int button = 1) {
        headless_button(button, false);
        YLoopWhileEvents(0);
    }
    static void Click(YOBJECT o, int x, int y, int button = 1) {
        Press(o, x, y, button);
        Release(button);
    }
    static void Key(const char *combo, int times = 1) {
        for (int i = 0; i < times; ++i) ASSERT_TRUE(headless_key_press(combo));
        YLoopWhileEvents(0);
    }
    // Time goes by in steps of the platform's 10 ms clock.
    static void Wait(int ms) {
        for (; ms > 0; ms -= 10) {
            headless_advance(std::uint64_t(ms < 10 ? ms : 10));
            YLoopWhileEvents(0);
        }
    }

    YOBJECT shell = nullptr;
};
