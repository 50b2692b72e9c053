// Edit fields: the mouse (placing the cursor, selecting by dragging and by
// double and triple clicks, pasting with the other buttons), the cursor
// blink and gaining and losing the keyboard selection.
#include <cctype>

#include "core/object.h"
#include "core/route.h"
#include "widgets/edit_keys.h"
#include "widgets/edit_text.h"
#include "widgets/edit_valid.h"
#include "widgets/shell.h"

static bool IsWordChar(char c) {
    const unsigned char u = (unsigned char)c;
    return u < 128 && (std::isalnum(u) || u == '_');
}

// ---------------------------------------------------------------- clicks

// One click: the cursor to the pointer, or with Shift a selection from the
// cursor to the pointer.
static void SingleClick(YOBJECT object, EDIT_SPEC *spec, YMouseEvent *event) {
    const INT16 p0 = spec->pos;
    INT16 col, row, index;
    CalcCursPos(object, event->x, event->y, &col, &row, &index);
    if (event->state & STATE_SHIFT) {
        spec->sel_start = spec->sel_end = spec->pos;
        SetEditSelection(object, spec, index);
    } else {
        spec->pos = spec->sel_start = spec->sel_end = index;
        spec->cur_x = col;
        spec->cur_y = row;
        SetEditClip(object, spec);
    }
    spec->eflags |= EF_SELECTING;
    if (spec->pos != p0) NewCursPos(object, spec);
}

static void SelectWord(YOBJECT object, EDIT_SPEC *spec) {
    const char *t = spec->buf->text;
    INT16 a = spec->pos, b = spec->pos;
    while (a > 0 && IsWordChar(t[a - 1])) --a;
    while (b < spec->len && IsWordChar(t[b])) ++b;
    spec->sel_start = spec->sel_end = a;
    SetEditSelection(object, spec, b);
}

static void SelectRow(YOBJECT object, EDIT_SPEC *spec) {
    const INT16 a = EditRowStart(spec, spec->pos);
    INT16 b = EditRowEnd(spec, spec->pos);
    if (b < spec->len) ++b;  // the line feed that ends the row
    spec->sel_start = spec->sel_end = a;
    SetEditSelection(object, spec, b);
}

static void FirstButton(YOBJECT object, EDIT_SPEC *spec, YMouseEvent *event) {
    if (!(object->attrib & AT_SELECTABLE)) {
        YBeep();
        return;
    }
    // the first click only gives the field the keyboard selection
    if (!(object->flags & ST_SELECTED)) {
        YSelectObject(object);
        return;
    }
    spec->clicks = INT16(spec->clicks + 1);
    YRefreshTimeout(&spec->timer, EDIT_BLINK_MS, BlinkEdit, object);
    EditCursorOff(object);
    ResetEditSelection(object, spec);
    switch (spec->clicks) {
        case 1: SingleClick(object, spec, event); break;
        case 2: SelectWord(object, spec); break;
        case 3: SelectRow(object, spec); break;
        default: spec->clicks = 1; break;
    }
}

void EditButtonPress(YOBJECT object, YMouseEvent *event) {
    EDIT_SPEC *spec = EditSpecOf(object);
    if (!spec) return;
    SetMouseGrab(object);
    if (event->button == 1) {
        FirstButton(object, spec, event);
        return;
    }
    // the other buttons paste where they point
    EditCursorOff(object);
    CalcCursPos(object, event->x, event->y, &spec->cur_x, &spec->cur_y, &spec->pos);
    ResetEditSelection(object, spec);
    YKeyEvent paste = {E_KEY_PRESS, event->window, STATE_SHIFT, KEY_INSERT};
    EditKeyPress(object, &paste);
}

void EditPointerMotion(YOBJECT object, YMouseEvent *event) {
    EDIT_SPEC *spec = EditSpecOf(object);
    if (!spec || !(event->state & STATE_BUTTON1) || !(spec->eflags & EF_SELECTING)) return;
    EditCursorOff(object);
    INT16 col, row, index;
    CalcCursPos(object, event->x, event->y, &col, &row, &index);
    if (index == spec->pos) return;
    spec->pos = index;
    spec->cur_x = col;
    spec->cur_y = row;
    SetEditSelection(object, spec, spec->pos);
    SetEditClip(object, spec);
    NewCursPos(object, spec);
}

void EditWheel(YOBJECT object, YEvent *event) {
    EDIT_SPEC *spec = EditSpecOf(object);
    bool sideways;
    const INT16 step = WheelStep(&event->mouse, &sideways);
    if (!spec || step == 0) return;
    YOBJECT bar = sideways ? spec->hsb : spec->vsb;
    if (!bar) return;  // a field without scroll bars leaves the wheel to its form
    event->type = 0;
    YScrollBarSetPos(bar, (sideways ? spec->first_col : spec->first_line) + 3 * step);
}

void EditButtonRelease(YOBJECT object) {
    EDIT_SPEC *spec = EditSpecOf(object);
    if (!spec) return;
    if (MouseGrabOwner() == object) {
        ResetMouseGrab(object);
        // a field without the keyboard selection does not blink: no cursor
        // may be left standing in it
        if ((object->attrib & AT_SELECTABLE) && (object->flags & ST_SELECTED)) EditCursorOn(object);
    }
    spec->eflags &= ~EF_SELECTING;
}

// ---------------------------------------------------------------- blinking and selection

void BlinkEdit(TIMEOUT_ID, void *data) {
    YOBJECT object = static_cast<YOBJECT>(data);
    EDIT_SPEC *spec = EditSpecOf(object);
    if (!spec) return;
    spec->clicks = 0;
    spec->timer = 0;
    spec->eflags ^= EF_CURSOR_SHOWN;
    DrawEditCursor(object);
    if (object->flags & ST_SELECTED) spec->timer = YAddTimeout(EDIT_BLINK_MS, BlinkEdit, object);
}

void EditSelect(YOBJECT object) {
    EDIT_SPEC *spec = EditSpecOf(object);
    if (!spec) return;
    if (!(object->flags & ST_SELECTED)) {
        object->flags |= ST_SELECTED;
        // a series of quick clicks never runs across a visit: the blink that
        // ends one stopped when the field was left
        spec->clicks = 0;
        INT16 a, b;
        if (EditSelRange(spec, &a, &b)) DrawEditRange(object, a, b);
        if (MappedAndRealized(object)) YDrawBorder(object, 0, 0, object->width, object->height, YBlackColor(), 2);
        YRefreshTimeout(&spec->timer, EDIT_BLINK_MS, BlinkEdit, object);
    }
    spec->eflags &= ~EF_SELECTING;
}

void EditDeselect(YOBJECT object) {
    EDIT_SPEC *spec = EditSpecOf(object);
    if (!spec || !(object->flags & ST_SELECTED)) return;
    object->flags &= ~ST_SELECTED;
    YClearTimeout(&spec->timer);
    EditCursorOff(object);
    INT16 a, b;
    if (EditSelRange(spec, &a, &b)) DrawEditRange(object, a, b);
    if (MappedAndRealized(object)) YDrawShadow(object);
    // Leaving the field checks it, whichever way it is left: by a click
    // elsewhere as by Tab, also after a key's check refused it. Not when the
    // key that checked it is moving the selection on, and not when the
    // window only lost the focus after a check, or to one of the program's
    // own dialogs (a message some check opened): the selection comes back
    // with the focus, and nothing was left.
    const bool keep = shell_focus_leaving && ((spec->eflags & EF_VALIDATION_RUN) || shell_focus_to_dialog);
    if (!keep && edit_leaving_checked != object) {
        ValidateEdit(object, spec, 1, 0);
        if (!ObjectAlive(object)) return;
    }
    spec->eflags &= ~EF_SELECTING;
    if (!keep) spec->eflags &= ~EF_VALIDATION_RUN;
}
