// A started toolkit on the headless display with one window of edit
// fields, and the user's hands: typing, key combinations, clicks and drags
// at a field's text columns, time going by.
#pragma once

#include <string>
#include <utility>

#include "backend/clipboard.h"
#include "toolkit_fixture.h"
#include "widgets/edit_text.h"

class EditTest : public HeadlessToolkitTest {
protected:
    EditTest() : HeadlessToolkitTest("edit") {}

    static std::string Text(YOBJECT field) { return YEditValue(field); }
    static EDIT_SPEC *Spec(YOBJECT field) { return EditSpecOf(field); }
    static bool Selected(YOBJECT field) { return field->flags & ST_SELECTED; }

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
    static std::pair<INT16, INT16> Selection(YOBJECT f) {
        INT16 a, b;
        YEditGetSelection(f, &a, &b);
        return {a, b};
    }
};
