// Edit fields: templates, creation and size, the text buffer and its one
// change primitive, the edit transaction, position arithmetic and the class
// handler.
#include "widgets/edit_text.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/callbacks.h"
#include "core/object.h"
#include "widgets/edit_keys.h"
#include "widgets/edit_ml.h"
#include "widgets/edit_valid.h"

// ---------------------------------------------------------------- templates

static OBJ_REC MakeDefaultEditObj() {
    OBJ_REC o{};
    o.type = T_EDIT;
    o.flags = ST_SENSITIVE;
    // A new field is sensitive and selectable, and its 2 inner plus 1 outer shadow pixels give
    // EditBorder a value of 3.
    o.attrib = AT_SELECTABLE | AT_SHOW_ON_SELECT;
    o.shadow = SHADOW_ETCHED_IN;
    o.in_thick = 2;
    o.out_thick = 1;
    o.handler = EditHandler;
    return o;
}

// This is built once and copied into each new field by CreateEditObj.
const OBJ_REC DefaultEditObj = MakeDefaultEditObj();

static EDIT_SPEC MakeDefaultEditSpec() {
    // The spec is value-initialised, so v_margin, positions, lengths, bars, buffer and callbacks
    // all start at zero or null.
    EDIT_SPEC s{};
    s.h_margin = 2;
    s.tab_size = 8;
    s.eflags = EF_INSERT;
    s.filter = EDIT_FILTER_ALL;
    return s;
}

const EDIT_SPEC DefaultEditSpec = MakeDefaultEditSpec();

// ---------------------------------------------------------------- helpers

EDIT_SPEC *EditSpecOf(YOBJECT object) {
    // Any object that is not T_EDIT, or a null object, gives nullptr, and every handler returns on
    // that.
    return (object && object->type == T_EDIT) ? static_cast<EDIT_SPEC *>(object->spec) : nullptr;
}

INT16 EditBorder(YOBJECT object) { return INT16(object->in_thick + object->out_thick); }

INT16 EditColWidth(YOBJECT object) { return YCharWidth('w', object->font); }

INT16 EditRowHeight(YOBJECT object, const EDIT_SPEC *spec) {
    return INT16(YTextHeight(nullptr, object->font) + spec->v_margin);
}

bool EditSelRange(const EDIT_SPEC *spec, INT16 *from, INT16 *to) {
    INT16 a = spec->sel_start, b = spec->sel_end;
    // The two ends may be stored in either order. A start of 7 and an end of 3 give from 3, to 7
    // and true, while equal ends give false for an empty selection.
    if (a > b) std::swap(a, b);
    if (from) *from = a;
    if (to) *to = b;
    return a < b;
}

INT16 EditRowStart(const EDIT_SPEC *spec, INT16 i) {
    const char *t = spec->buf->text;
    while (i > 0 && t[i - 1] != '\n') --i;
    return i;
}

INT16 EditRowEnd(const EDIT_SPEC *spec, INT16 i) {
    const char *t = spec->buf->text;
    while (i < spec->len && t[i] != '\n') ++i;
    return i;
}

// The value is clamped before it is narrowed to INT16, so out-of-range INT32 values cannot wrap.
static INT16 Clamp(INT32 v, INT32 lo, INT32 hi) { return INT16(v < lo ? lo : (v > hi ? hi : v)); }

// ---------------------------------------------------------------- positions

void GetCursXY(const EDIT_SPEC *spec, INT16 i, INT16 *offset, INT16 *column, INT16 *row) {
    const char *t = spec->buf->text;
    i = Clamp(i, 0, spec->len);
    INT16 r = spec->cur_y;
    // rows are counted from the cursor's known row, not from the text start
    for (INT16 k = spec->pos; k < i; ++k) r = INT16(r + (t[k] == '\n'));
    for (INT16 k = i; k < spec->pos; ++k) r = INT16(r - (t[k] == '\n'));
    INT16 start = EditRowStart(spec, i);
    INT16 col = 0;
    for (INT16 k = start; k < i; ++k)
        col = INT16(t[k] == '\t' ? col + spec->tab_size - col % spec->tab_size : col + 1);
    if (offset) *offset = INT16(i - start);
    if (column) *column = col;
    if (row) *row = r;
}

void CalcCursPos(YOBJECT object, INT16 x, INT16 y, INT16 *column, INT16 *row, INT16 *index) {
    const EDIT_SPEC *spec = EditSpecOf(object);
    const char *t = spec->buf->text;
    const INT16 border = EditBorder(object);
    // Both divisors are kept at 1 or more, so a font of size zero cannot cause a division by zero.
    const INT16 cw = EditColWidth(object) > 0 ? EditColWidth(object) : 1;
    const INT16 rh = INT16(YCharHeight('M', object->font) + spec->v_margin > 0
                               ? YCharHeight('M', object->font) + spec->v_margin
                               : 1);
    INT32 c = (x - border - spec->h_margin) / cw + spec->first_col;
    INT32 r = (y - border - spec->v_margin) / rh + spec->first_line;

    INT16 i = spec->pos, cur_row = spec->cur_y;
    if (r > cur_row) {
        // The walk starts from the cursor's known row and moves toward row r. It stops at either
        // end of the text, so a pointer below the last row lands on the last row.
        while (cur_row < r && i < spec->len)
            if (t[i++] == '\n') ++cur_row;
    } else {
        while (cur_row > r && i > 0)
            if (t[--i] == '\n') --cur_row;
    }
    i = EditRowStart(spec, i);

    // a pointer dragged left of the text scrolls one column per motion
    if (c < 0 && spec->first_col > 0) c = spec->first_col - 1;
    INT32 col = 0;
    // The index only moves past a character while col is still below c. With c = 5 and the row
    // "\tx", the tab is taken to column 8, giving index 1 and column 8.
    while (col < c && i < spec->len && t[i] != '\n') {
        col = t[i] == '\t' ? col + spec->tab_size - col % spec->tab_size : col + 1;
        ++i;
    }
    if (column) *column = INT16(col);
    if (row) *row = cur_row;
    if (index) *index = i;
}

// ---------------------------------------------------------------- the change primitive

// Grows a multi-line field's block so that it holds n characters.
static void GrowBuffer(EDIT_BUF *buf, INT32 n) {
    // The block gets two bytes more than the recorded size, matching CreateEditObj's size + 2. The
    // size keeps 50 spare characters but never exceeds EDIT_MAX_TEXT.
    buf->text = static_cast<char *>(YLongRealloc(buf->text, std::size_t(n) + 52));
    buf->size = INT16(n + 50 > EDIT_MAX_TEXT ? EDIT_MAX_TEXT : n + 50);
}

// Stores the inserted characters at pos, following column and row.
static void PutInserted(EDIT_SPEC *spec, INT32 pos, const char *ins, INT32 n, INT16 *col, INT16 *row) {
    char *t = spec->buf->text;
    const bool multi = !EditSingleLine(spec);
    for (INT32 k = 0; k < n; ++k) {
        char ch = ins[k];
        if (multi && ch == '\n') {
            ++*row;
            *col = 0;
        } else if (multi && ch == '\t') {
            *col = INT16(*col + spec->tab_size - *col % spec->tab_size);
        } else {
            // A single-line field stores line feeds and tabs as spaces, each taking one column.
            if (ch == '\n' || ch == '\t') ch = ' ';  // a single line holds neither
            ++*col;
        }
        t[pos + k] = ch;
    }
}

INT16 ChangeText(EDIT_SPEC *spec, EDIT_CHANGE *change) {
    EDIT_BUF *buf = spec->buf;
    const INT32 len = spec->len;
    // the change may come from an application callback: keep it inside the text
    const INT32 pos = Clamp(change->pos, 0, len);
    // The deletion is made non-negative and cut at the text's end.
    INT32 del = change->del_len < 0 ? 0 : change->del_len;
    if (pos + del > len) del = len - pos;
    INT32 ins = change->ins_len < 0 || !change->ins_text ? 0 : change->ins_len;
    // The insertion also stops at the first NUL within ins_len.
    ins = INT32(strnlen(change->ins_text ? change->ins_text : "", std::size_t(ins)));
    INT32 tail = len - pos - del;
    // A single-line field never grows past max_len. For example, max_len 10, pos 8 and ins 5 leave
    // ins at 2.
    if (EditSingleLine(spec) && pos + ins > spec->max_len) ins = spec->max_len - pos;
    if (ins < 0) ins = 0;

    const INT32 new_len32 = pos + ins + tail;
    // A text that would get too long is refused with a beep, and nothing in the spec changes.
    if (new_len32 > EDIT_MAX_TEXT) {
        YBeep();
        return 0;
    }
    // the inserted text may be a piece of the field's own text
    char *copy = nullptr;
    const char *ins_text = change->ins_text;
    const auto at = std::uintptr_t(ins_text), block = std::uintptr_t(buf->text);
    // The test covers the whole size + 2 block. An insertion taken from the field's own text would
    // be moved by the memmove or the realloc, so it is copied first.
    if (ins > 0 && at >= block && at < block + std::uintptr_t(buf->size) + 2) {
        copy = static_cast<char *>(Ymalloc(std::size_t(ins)));
        std::memcpy(copy, ins_text, std::size_t(ins));
        ins_text = copy;
    }
    INT32 new_len = new_len32;
    if (new_len32 > buf->size) {
        if (EditSingleLine(spec))
            new_len = buf->size;  // what an insertion pushes past the end is lost
        else
            GrowBuffer(buf, new_len32);
    }
    // When a single-line insertion overflows the block, the tail is shortened and the characters
    // pushed past the end are lost.
    tail = new_len - pos - ins;

    INT16 col, row;
    // This has to run before the text moves, because GetCursXY walks the old text from the old pos
    // and cur_y.
    GetCursXY(spec, INT16(pos), nullptr, &col, &row);
    INT16 d = INT16(-row);
    // d starts at minus the row of pos, less every deleted line feed, and then gains the row
    // reached after the insertion. The result is inserted minus deleted line feeds. Deleting
    // "a\nb" at row 4 and inserting "x\ny\nz" gives -5 + 6 = 1.
    for (INT32 k = pos; k < pos + del; ++k) d = INT16(d - (buf->text[k] == '\n'));

    // The tail is shifted before the insertion is written, because the two ranges may overlap.
    if (tail > 0) std::memmove(buf->text + pos + ins, buf->text + pos + del, std::size_t(tail));
    PutInserted(spec, pos, ins_text, ins, &col, &row);
    std::free(copy);
    buf->text[new_len] = '\0';
    spec->len = INT16(new_len);

    d = INT16(d + row);
    spec->n_lines = INT16(spec->n_lines + d);
    // The cursor ends up after the inserted text, on the column and row that PutInserted followed.
    spec->pos = INT16(pos + ins);
    spec->cur_x = col;
    spec->cur_y = row;
    return d;
}

// ---------------------------------------------------------------- the edit transaction

// Clears the interior below the cursor row after rows went away.
static void ClearBelowCursor(YOBJECT object, EDIT_SPEC *spec) {
    const INT16 border = EditBorder(object);
    // The cleared area starts below the cursor's row on screen. For example, border 3, row height
    // 14, cur_y 5 and first_line 2 give a top of 59. A cursor above the view clamps the top to the
    // border.
    INT32 top = border + INT32(EditRowHeight(object, spec)) * (spec->cur_y - spec->first_line + 1);
    if (top < border) top = border;
    INT32 h = object->height - border - top;
    if (h > 0)
        YDrawFilledBox(object, border, INT16(top), INT16(object->width - 2 * border), INT16(h),
                       object->bgc);
}

bool UpDateEdit(YOBJECT object, EDIT_SPEC *spec, EDIT_CHANGE *change, INT16 notify) {
    const bool user = change->accept != EDIT_CHANGE_PROGRAM;
    // A user change to an insensitive field beeps and counts as handled without changing anything.
    if (user && !EditSensitive(object)) {
        YBeep();
        return true;
    }
    // a selection is always what a change replaces
    INT16 from, to;
    // Any selection overrides the change's own position and deletion.
    if (EditSelRange(spec, &from, &to)) {
        change->pos = from;
        change->del_len = INT16(to - from);
    }
    if (user && spec->valchange_cb) {
        // The callback gets the change itself and may alter or cancel it; ChangeText clamps
        // whatever it leaves. When this callback, EditSetStatus or the new-value callback returns
        // false, the remaining steps are skipped.
        if (!CallEditCallback(object, spec->valchange_cb, change, spec->valchange_data)) return false;
        if (change->accept == EDIT_CHANGE_CANCEL) return true;
    }
    EditCursorOff(object);
    spec->sel_start = spec->sel_end = 0;
    // This clamps in the same way as ChangeText, so the redraw starts where the change actually
    // starts.
    const INT16 start = Clamp(change->pos, 0, spec->len);
    const INT16 d = ChangeText(spec, change);

    INT16 end;
    // When the row count changed, every row below may have moved, so the redraw runs to the text's
    // end and rows that went away are cleared. Otherwise the redraw ends with the cursor's row.
    if (d != 0) {
        end = spec->len;
        if (d < 0 && MappedAndRealized(object)) ClearBelowCursor(object, spec);
        EditBarsRowsChanged(object, spec);
    } else {
        end = EditRowEnd(spec, spec->pos);
    }
    UpdateEditHScroll(object, spec);
    DrawEditText(object, start, end, object->bgc, object->fgc);
    SetEditClip(object, spec);
    if (!EditSetStatus(object, spec, change->text_validated)) return false;
    if (notify && spec->newval_cb &&
        !CallEditCallback(object, spec->newval_cb, spec->buf->text, spec->newval_data))
        return false;
    spec->eflags &= ~EF_SELECTING;
    return true;
}

// ---------------------------------------------------------------- creation

YOBJECT CreateEditObj(YOBJECT parent, const char *text, INT16 len, INT16 lines, INT16 clip_len,
                      YTFont font) {
    YOBJECT object = static_cast<YOBJECT>(Ymalloc(sizeof(OBJ_REC)));
    *object = DefaultEditObj;
    EDIT_SPEC *spec = static_cast<EDIT_SPEC *>(Ymalloc(sizeof(EDIT_SPEC)));
    *spec = DefaultEditSpec;
    DefaultObjColor(object);
    // Both valid and not-valid colours start as the object's default colours.
    spec->val_bgc = spec->nval_bgc = object->bgc;
    spec->val_fgc = spec->nval_fgc = object->fgc;

    len = Clamp(len, 0, EDIT_MAX_TEXT);
    if (lines < 1) lines = 1;
    if (clip_len < 0) spec->eflags |= EF_NO_COLUMNS;
    if (clip_len > len || clip_len < 0) clip_len = len;
    if ((spec->eflags & EF_NO_COLUMNS) || lines > 1) spec->eflags |= EF_MULTI_LINE;

    const INT16 border = EditBorder(object);
    object->height = INT16(2 * spec->v_margin + border + YCharHeight('A', font));
    object->width = INT16(2 * spec->h_margin + border + YCharWidth('M', font) * (clip_len + 1));
    object->font = font;
    spec->max_len = len;
    spec->clip_len = clip_len;
    spec->clip_lines = lines;
    object->spec = spec;

    // the block never holds more than the longest text a field may have
    const INT32 size = Clamp(INT32(len) * lines, 0, EDIT_MAX_TEXT);
    spec->buf = static_cast<EDIT_BUF *>(Ycalloc(1, sizeof(EDIT_BUF)));
    spec->buf->text = static_cast<char *>(YLongMalloc(std::size_t(size) + 2));
    spec->buf->text[0] = '\0';
    spec->buf->size = INT16(size);
    if (text) {
        EDIT_CHANGE change = {spec->buf->text, text, 0, 0, 0, 0, EDIT_CHANGE_PROGRAM};
        change.ins_len = INT16(strnlen(text, std::size_t(EDIT_MAX_TEXT) + 1));
        // The initial text goes through ChangeText like any other change, so a single line is cut
        // to max_len.
        ChangeText(spec, &change);
    }
    // ChangeText leaves the cursor after the inserted text, so it is put back at the start.
    spec->pos = spec->cur_x = spec->cur_y = 0;
    if (!EditSingleLine(spec)) object->attrib |= AT_RESIZE_W | AT_RESIZE_H;
    YAddChild(parent, object);
    return object;
}

YOBJECT YCreateEdit(YOBJECT parent, const char *text, INT16 len, YTFont font) {
    return YCreateClippedEdit(parent, text, len, len, font);
}

YOBJECT YCreateClippedEdit(YOBJECT parent, const char *text, INT16 len, INT16 clip_len, YTFont font) {
    return CreateEditObj(parent, text, len, 1, clip_len, font);
}

YOBJECT YCreateClippedMLEdit(YOBJECT parent, const char *text, INT16 len, INT16 lines, YTFont font) {
    return CreateEditObj(parent, text, len, lines, -1, font);
}

// ---------------------------------------------------------------- size

static void EditAutoSize(YOBJECT object, EDIT_SPEC *spec) {
    const INT16 border = EditBorder(object);
    // The field gets one row height per shown row, plus v_margin, twice the border and 2. Text
    // height 13, v_margin 0, one row and border 3 give 21.
    object->height = INT16((YTextHeight(nullptr, object->font) + spec->v_margin) * spec->clip_lines +
                           spec->v_margin + 2 * border + 2);
    // One extra 'M' width is added beyond clip_len columns, which EditResize takes back off.
    object->width = INT16(YCharWidth('M', object->font) * (spec->clip_len + 1) + 2 * spec->h_margin +
                          2 * border);
}

static void EditResize(YOBJECT object, EDIT_SPEC *spec, INT16 w, INT16 h) {
    const INT16 border = EditBorder(object);
    const INT16 old_lines = spec->clip_lines;
    const INT16 cm = YCharWidth('M', object->font) > 0 ? YCharWidth('M', object->font) : 1;
    // the columns that fit inside the margins too: the natural width of a
    // field laid out at w is then no more than w, and a window does not
    // creep wider with every layout
    spec->clip_len = INT16((w - 2 * border - 2 * spec->h_margin) / cm - 1);
    if (spec->clip_len < 0) spec->clip_len = 0;
    // A multi-line field's row length follows its width, while a single-line field shows at most
    // max_len columns.
    if (!EditSingleLine(spec))
        spec->max_len = spec->clip_len;
    else if (spec->clip_len > spec->max_len)
        spec->clip_len = spec->max_len;
    const INT16 rh = INT16(YCharHeight('M', object->font) + spec->v_margin);
    // The - 2 matches the + 2 in EditAutoSize, and at least one row is always kept.
    spec->clip_lines = INT16(rh > 0 ? (h - 2 * border - spec->v_margin - 2) / rh : 1);
    if (spec->clip_lines < 1) spec->clip_lines = 1;
    spec->first_col = 0;
    object->width = w;
    object->height = h;
    SetEditClip(object, spec);
    EditBarsResized(object, spec, old_lines);
}

// ---------------------------------------------------------------- the handler

static void EditDestroy(YOBJECT object, EDIT_SPEC *spec) {
    YClearTimeout(&spec->timer);
    if (MouseGrabOwner() == object) ResetMouseGrab(object);
    std::free(spec->filter_str);
    spec->filter_str = nullptr;
    // The buffer pointer is nulled, so any later event stops at the handler's !spec->buf check.
    FreeCallbackList(&spec->hotkeys);
    if (spec->buf) {
        YLongFree(spec->buf->text);
        std::free(spec->buf);
        spec->buf = nullptr;
    }
}

static void EditGetText(EDIT_SPEC *spec, YSetGetTextEvent *event) {
    // Without a caller buffer, one of len + 1 bytes is allocated and left in the event. A buffer
    // the caller passes must hold len + 1 bytes, since the terminator is copied too.
    if (!event->text) event->text = static_cast<char *>(Ymalloc(std::size_t(spec->len) + 1));
    std::memcpy(event->text, spec->buf->text, std::size_t(spec->len) + 1);
}

void EditHandler(YOBJECT object, YEvent *event) {
    EDIT_SPEC *spec = EditSpecOf(object);
    if (!spec || !spec->buf) return;  // torn down already
    switch (event->type) {
        case E_KEY_PRESS: EditKeyPress(object, &event->key); break;
        case E_BUTTON_PRESS: EditButtonPress(object, &event->mouse); break;
        case E_POINTER_MOTION: EditPointerMotion(object, &event->mouse); break;
        case E_WHEEL: EditWheel(object, event); break;
        case E_BUTTON_RELEASE:
        // A cancelled grab ends a drag in the same way as a released button.
        case E_GRAB_CANCEL: EditButtonRelease(object); break;
        case E_SELECT: EditSelect(object); break;
        case E_DESELECT: EditDeselect(object); break;
        case E_EXPOSE: DrawEditField(object, &event->expose); break;
        case E_DESTROY: EditDestroy(object, spec); break;
        case E_AUTO_SIZE: EditAutoSize(object, spec); break;
        case E_RESIZE: EditResize(object, spec, event->resize.width, event->resize.height); break;
        case E_SET_COLOR: EditBarsSetColor(object, spec, event->setcolor.bgc, event->setcolor.fgc); break;
        case E_SET_TEXT: YEditSetTextExt(object, event->setgettext.text, 0, 0); break;
        case E_GET_TEXT: EditGetText(spec, &event->setgettext); break;
        default: break;
    }
}
