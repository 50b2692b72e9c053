// A started toolkit on the headless display with one window, and the user's
// hands: pointer, buttons and keys at points of an object, and virtual time.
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

class MoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("YALO_BACKEND", "headless", 1);
        unsetenv("YALO_PALETTE");
        ASSERT_TRUE(Initialize());
        shell = YCreateShell("more", 0);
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
        YShellRealizeXY(shell, 100, 100);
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
    static void Click(YOBJECT o, int x, int y) {
        MoveTo(o, x, y);
        headless_button(1, true);
        YLoopWhileEvents(0);
        headless_button(1, false);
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
    // Time goes by in steps of the platform's 10 ms clock.
    static void Wait(int ms) {
        for (; ms > 0; ms -= 10) {
            headless_advance(std::uint64_t(ms < 10 ? ms : 10));
            YLoopWhileEvents(0);
        }
    }
    static bool Shown(YOBJECT shell) {
        return (static_cast<SHELL_SPEC *>(shell->spec)->shell_flags & SH_REALIZED) != 0;
    }

    YOBJECT shell = nullptr;
};
