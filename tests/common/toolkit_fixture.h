// A started toolkit on the headless display with one window, and the user's
// hands: clicks, presses, drags and keys at points of an object, and time
// going by. Suites derive from it and add what they need.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "backend/loop.h"
#include "backend/startup.h"
#include "core/object.h"
#include "core/route.h"
#include "headless/headless.h"
#include "yalo.h"

class HeadlessToolkitTest : public ::testing::Test {
protected:
    explicit HeadlessToolkitTest(const char *name) : shell_name(name) {}

    void SetUp() override {
        setenv("YALO_BACKEND", "headless", 1);
        unsetenv("YALO_PALETTE");
        ASSERT_TRUE(Initialize());
        shell = YCreateShell(shell_name, 0);
    }
    void TearDown() override {
        headless_set_idle_hook(nullptr, nullptr);
        while (MouseGrabOwner()) ResetMouseGrab(nullptr);
        if (shell) YShellDestroy(shell);
        YRemoveAllTimeout();
        YALOTerm();
        plat_close();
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
    static void Type(const char *text) {
        ASSERT_TRUE(headless_type(text));
        YLoopWhileEvents(0);
    }
    // Time goes by in steps of the platform's 10 ms clock.
    static void Wait(int ms) {
        for (; ms > 0; ms -= 10) {
            headless_advance(std::uint64_t(ms < 10 ? ms : 10));
            YLoopWhileEvents(0);
        }
    }

    const char *shell_name;
    YOBJECT shell = nullptr;
};
