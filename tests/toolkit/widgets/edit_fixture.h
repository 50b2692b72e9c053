// A started toolkit on the headless display with one window of edit
// fields, and the user's hands: typing, key combinations, clicks and drags
// at a field's text columns, time going by.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "backend/clipboard.h"
#include "backend/loop.h"
#include "backend/startup.h"
#include "core/object.h"
#include "core/route.h"
#include "headless/headless.h"
#include "widgets/edit_text.h"
#include "yalo.h"

class EditTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("YALO_BACKEND", "headless", 1);
        unsetenv("YALO_PALETTE");
        ASSERT_TRUE(Initialize());
        shell = YCreateShell("edit", 0);
    }
    void TearDown() override {
        while (MouseGrabOwner()) ResetMouseGrab(nullptr);
        YShellDestroy(shell);
        YRemoveAllTimeout();
        YALOTerm();
        plat_close();
    }

    // Puts the window on the screen; its first field gets the selection.
    void Realize() {
        YShellRealize(shell);
        YLoopWhileEvents(0);
    }
    static void Type(const char *text) {
        ASSERT_TRUE(headless_type(text));
        YLoopWhileEvents(0);
    }
    static void Key(const char *combo, int times = 1) {
        for (int i = 0; i < times; ++i) ASSERT_TRUE(headless_key_press(combo));
        YLoopWhileEvents(0);
    }
    static void Wait(int ms) {
        headless_advance(std::uint64_t(ms));
        YLoopWhileEvents(0);
    }
    static std::string Text(YOBJECT field) { return YEditValue(field); }
    static EDIT_SPEC *Spec(YOBJECT field) { return EditSpecOf(field); }
    static bool Selected(YOBJECT field) { return field->flags & ST_SELECTED; }

    // Screen position of the point (x, y) of the object's box.
    static void Screen(YOBJECT o, int x, int y, int *sx, int *sy) {
        INT16 ax, ay;
        YRECT r;
        GetObjClip(o, &r, &ax, &ay);
        YOBJECT s = YObjectShell(o);
        *sx = s->x + ax + x;
        *sy = s->y + ay + y;
    }
    // Middle of the cell of visible column col, row 0.
    static void ColumnXY(YOBJECT f, int col, int *x, int *y) {
        const EDIT_SPEC *spec = EditSpecOf(f);
        const int cw = YCharWidth('w', f->font);
        *x = EditBorder(f) + spec->h_margin + (col - spec->first_col) * cw + cw / 2;
        *y = f->height / 2;
    }
    static void ClickAt(YOBJECT f, int col, int button = 1) {
        int x, y, sx, sy;
        ColumnXY(f, col, &x, &y);
        Screen(f, x, y, &sx, &sy);
        headless_click(button, sx, sy);
        YLoopWhileEvents(0);
    }
    // Presses the left button at one column and releases it at another.
    static void Drag(YOBJECT f, int from, int to) {
        int x, y, sx, sy;
        ColumnXY(f, from, &x, &y);
        Screen(f, x, y, &sx, &sy);
        headless_pointer_move(sx, sy);
        headless_button(1, true);
        YLoopWhileEvents(0);
        ColumnXY(f, to, &x, &y);
        Screen(f, x, y, &sx, &sy);
        headless_pointer_move(sx, sy);
        headless_button(1, false);
        YLoopWhileEvents(0);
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
    static std::pair<INT16, INT16> Selection(YOBJECT f) {
        INT16 a, b;
        YEditGetSelection(f, &a, &b);
        return {a, b};
    }

    YOBJECT shell = nullptr;
};
