// Edit fields: the keyboard. Keys that leave the field, Alt-digit
// composition, hot keys, then editing, cursor and clipboard keys.
#include "widgets/edit_keys.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "backend/clipboard.h"
#include "core/callbacks.h"
#include "core/object.h"
#include "core/selection.h"
#include "widgets/edit_text.h"
#include "widgets/edit_valid.h"


// decimal character composition with Alt and the digits, shared by all fields
static INT16 alt_count = 0;
// Three Alt-digits compose one character code: Alt-0, Alt-6, Alt-5 leave alt_value 65, which then
// stands in for the key.
static INT16 alt_value = 0;

// Only ASCII white space counts as blank; bytes of 128 and up are word characters, and isspace
// never sees them.
static bool IsBlank(char c) { return (unsigned char)c < 128 && std::isspace((unsigned char)c); }

static Window ClipboardWindow(YOBJECT object) { return YShellGetWindow(YObjectShell(object)); }

// ---------------------------------------------------------------- leaving the field

YOBJECT edit_leaving_checked = nullptr;

// The selection moved on by a key that has just checked the field.
static void MoveOn(YOBJECT object, CARD16 key, CARD16 state) {
    YOBJECT parent = object->parent;
    YOBJECT outer = edit_leaving_checked;
    // This field is named while the selection moves and the old value is restored afterwards, so a
    // move started inside another field's move gives that field its entry back.
    edit_leaving_checked = object;
    // Tab goes to a cousin with the key's state, Up to the previous brother, Down and Enter to the
    // next.
    if (key == KEY_TAB) {
        TabToCousin(parent, state);
    } else if (key == KEY_UP) {
        YSelectPreviousBrother(parent);
    } else {
        YSelectNextBrother(parent);
    }
    edit_leaving_checked = outer;
}

static void LeaveField(YOBJECT object, EDIT_SPEC *spec, CARD16 key, CARD16 state) {
    const INT16 leave = ValidateEdit(object, spec, 0, INT16(key));
    // The check may destroy the field, so it is tested for life first; a zero result keeps the
    // selection where it is.
    if (!ObjectAlive(object) || !leave) return;
    MoveOn(object, key, state);
}

// Tab, Up and Down that leave the field; true when taken.
static bool LeavingKey(YOBJECT object, EDIT_SPEC *spec, CARD16 k, CARD16 s) {
    const bool single = EditSingleLine(spec);
    // A single-line field leaves on plain Tab, Up and Down; a multi-line one needs Shift or
    // Control with Tab and Control with Up or Down, as the plain keys edit or change rows there.
    if ((k == KEY_TAB && (single || (s & (STATE_SHIFT | STATE_CONTROL)))) ||
        ((k == KEY_UP || k == KEY_DOWN) && (single || (s & STATE_CONTROL)))) {
        LeaveField(object, spec, k, s);
        return true;
    }
    return false;
}

static void EnterSingleLine(YOBJECT object, EDIT_SPEC *spec) {
    const INT16 leave = ValidateEdit(object, spec, 0, INT16(KEY_ENTER));
    if (!ObjectAlive(object)) return;
    // The selection moves on only when the check allows it and the field still holds the keyboard
    // selection; the activate callback runs even when the check refused, if the field survived.
    if (leave && (object->flags & ST_SELECTED)) MoveOn(object, KEY_ENTER, 0);
    if (ObjectAlive(object) && spec->act_cb)
        CallEditCallback(object, spec->act_cb, spec->buf->text, spec->act_data);
}

// ---------------------------------------------------------------- changes

static void Change(YOBJECT object, EDIT_SPEC *spec, INT16 pos, INT16 del, const char *ins, INT16 n) {
    EDIT_CHANGE change = {spec->buf->text, ins, pos, del, n, 0, EDIT_CHANGE_USER};
    UpDateEdit(object, spec, &change, 1);
}

static void CopySelection(YOBJECT object, EDIT_SPEC *spec) {
    INT16 a, b;
    // Copies the b - a bytes of the selection; with none the clipboard keeps what it had.
    if (EditSelRange(spec, &a, &b)) SetCutBuffer(ClipboardWindow(object), spec->buf->text + a, b - a);
}

static void Paste(YOBJECT object, EDIT_SPEC *spec) {
    if (!EditSensitive(object)) {
        YBeep();
        return;
    }
    const char *clip = GetCutBuffer(ClipboardWindow(object));  // beeps when there is none
    if (!clip) return;
    // strnlen stops at EDIT_MAX_TEXT + 1 bytes, bounding the length however long the clipboard
    // text is.
    INT32 n = INT32(strnlen(clip, std::size_t(EDIT_MAX_TEXT) + 1));
    INT16 a, b;
    const bool sel = EditSelRange(spec, &a, &b);
    const INT16 at = sel ? a : spec->pos, del = sel ? INT16(b - a) : 0;
    if (EditSingleLine(spec)) {
        // what does not fit is left out, and nothing of the field is pushed out
        const INT32 room = spec->max_len - (spec->len - del);
        if (n > room) {
            YBeep();
            n = room > 0 ? room : 0;
            if (n == 0) return;
        }
    }
    // The copy holds just the n characters to insert and a terminator, as the clipboard text may
    // be longer.
    char *copy = static_cast<char *>(std::malloc(std::size_t(n) + 1));
    if (!copy) {
        YBeep();
        return;
    }
    std::memcpy(copy, clip, std::size_t(n));
    copy[n] = '\0';
    spec->sel_start = spec->sel_end = 0;
    Change(object, spec, at, del, copy, INT16(n));
    std::free(copy);
}

static void DeleteKey(YOBJECT object, EDIT_SPEC *spec, CARD16 s) {
    // Shift+Delete copies a selection to the clipboard before the change.
    if ((s & STATE_SHIFT) && spec->sel_start != spec->sel_end) CopySelection(object, spec);
    Change(object, spec, spec->pos, 1, "", 0);
}

static void ClipboardKey(YOBJECT object, EDIT_SPEC *spec, CARD16 s) {
    EditCursorOff(object);
    // Shift+Insert pastes, Control+Insert copies, plain Insert switches between insert and
    // overwrite mode.
    if (s & STATE_SHIFT)
        Paste(object, spec);
    else if (s & STATE_CONTROL)
        CopySelection(object, spec);
    else
        spec->eflags ^= EF_INSERT;
}

// Enter in a multi-line field: a line feed and, with auto-indent, the
// blanks that begin the row.
static void NewLine(YOBJECT object, EDIT_SPEC *spec) {
    const char *t = spec->buf->text;
    // Only blanks before the cursor are copied: in a row starting with two spaces and a tab, Enter
    // after the next character inserts a line feed and those 3 blanks, 4 characters.
    INT16 start = EditRowStart(spec, spec->pos), n = 0;
    if (spec->eflags & EF_AUTO_INDENT)
        while (start + n < spec->pos && (t[start + n] == ' ' || t[start + n] == '\t')) ++n;
    char *ins = static_cast<char *>(std::malloc(std::size_t(n) + 2));
    if (!ins) {
        YBeep();
        return;
    }
    ins[0] = '\n';
    // The blanks are copied out of the text before the change alters it.
    std::memcpy(ins + 1, t + start, std::size_t(n));
    ins[n + 1] = '\0';
    const INT16 len = INT16(n + 1);
    // In overwrite mode as many characters after the cursor are replaced.
    Change(object, spec, spec->pos, (spec->eflags & EF_INSERT) ? 0 : len, ins, len);
    std::free(ins);
}

static void TypeChar(YOBJECT object, EDIT_SPEC *spec, CARD16 k) {
    const bool sel = spec->sel_start != spec->sel_end;
    // With max_len 5 and len 5, insert mode refuses every character; overwrite mode replaces at
    // index 2 and refuses at 5. A selection lets the character through.
    const bool insert = spec->eflags & EF_INSERT;
    // a full field refuses a character that would push one of its own out
    if (EditSingleLine(spec) && !sel &&
        (spec->pos >= spec->max_len || (insert && spec->len >= spec->max_len))) {
        YBeep();
        return;
    }
    // FilterChar may refuse or change the key; only the low byte of the result is inserted.
    if (!FilterChar(spec, &k)) {
        YBeep();
        return;
    }
    const char ch = char(k & 0xFF);
    Change(object, spec, spec->pos, insert ? 0 : 1, &ch, 1);
}

// ---------------------------------------------------------------- cursor keys

// Places the cursor at index i, with its column and row.
static void MoveTo(YOBJECT object, EDIT_SPEC *spec, INT16 i) {
    INT16 col, row;
    GetCursXY(spec, i, nullptr, &col, &row);
    spec->pos = i;
    spec->cur_x = col;
    spec->cur_y = row;
    SetEditClip(object, spec);
}

// Without Shift a cursor key drops the selection; with Shift it selects from
// where the first such key was pressed.
static void SelectionRule(YOBJECT object, EDIT_SPEC *spec, CARD16 s, INT16 p0) {
    if (!(s & STATE_SHIFT)) {
        ResetEditSelection(object, spec);
        return;
    }
    if (!(spec->eflags & EF_SELECTING)) {
        ResetEditSelection(object, spec);
        // The anchor is p0, where the cursor stood before this key: from 4, Shift+Right selects
        // 4..5, and a second one, with EF_SELECTING still set, keeps the anchor and gives 4..6.
        spec->sel_start = spec->sel_end = p0;
    }
    SetEditSelection(object, spec, spec->pos);
}

// Index in the row starting at i at the first column not left of column.
static INT16 ColumnInRow(const EDIT_SPEC *spec, INT16 i, INT16 column, INT16 *col_out) {
    const char *t = spec->buf->text;
    INT16 col = 0;
    while (col < column && i < spec->len && t[i] != '\n') {
        // With tab size 4 and a row starting with a tab, column 2 stops after the tab with col 4,
        // the first column not left of 2.
        col = INT16(t[i] == '\t' ? col + spec->tab_size - col % spec->tab_size : col + 1);
        ++i;
    }
    *col_out = col;
    return i;
}

static INT16 WordLeft(const EDIT_SPEC *spec, INT16 i) {
    // Skips blanks, then the word, stopping at the word's first character.
    const char *t = spec->buf->text;
    while (i > 0 && IsBlank(t[i - 1])) --i;
    while (i > 0 && !IsBlank(t[i - 1])) --i;
    return i;
}

static INT16 WordRight(const EDIT_SPEC *spec, INT16 i) {
    // Skips the rest of the word and the blanks after it, stopping at the next word's start or the
    // end.
    const char *t = spec->buf->text;
    while (i < spec->len && !IsBlank(t[i])) ++i;
    while (i < spec->len && IsBlank(t[i])) ++i;
    return i;
}

static void RowUpDown(YOBJECT object, EDIT_SPEC *spec, bool up) {
    INT16 target;
    if (up) {
        if (spec->cur_y == 0) return;
        // The index before this row's start is the previous row's line feed, so its row start is
        // the previous row's.
        target = EditRowStart(spec, INT16(EditRowStart(spec, spec->pos) - 1));
    } else {
        const INT16 end = EditRowEnd(spec, spec->pos);
        if (end >= spec->len) return;
        target = INT16(end + 1);
    }
    INT16 col;
    // The cursor keeps its column where the target row is long enough; cur_y moves by one without
    // being recomputed.
    const INT16 i = ColumnInRow(spec, target, spec->cur_x, &col);
    spec->pos = i;
    spec->cur_x = col;
    spec->cur_y = INT16(spec->cur_y + (up ? -1 : 1));
    SetEditClip(object, spec);
}

static void PageKey(YOBJECT object, EDIT_SPEC *spec, bool down) {
    // With clip_lines 10, n is 19 for Page Down and -9 for Page Up: a point n rows from the view's
    // top in column 0, which SetEditClip then brings into view.
    const INT16 n = INT16(down ? 2 * spec->clip_lines - 1 : 1 - spec->clip_lines);
    const INT16 y = INT16(n * (YCharHeight('A', object->font) + spec->v_margin) + 1);
    CalcCursPos(object, 0, y, &spec->cur_x, &spec->cur_y, &spec->pos);
    // Page keys always drop the selection and bypass the Shift rule.
    ResetEditSelection(object, spec);
    SetEditClip(object, spec);
}

// The cursor keys; true when k is one of them.
static bool CursorKey(YOBJECT object, EDIT_SPEC *spec, CARD16 k, CARD16 s) {
    const INT16 p0 = spec->pos;
    const bool ctrl = s & STATE_CONTROL, multi = !EditSingleLine(spec);
    switch (k) {
        case KEY_HOME:
            if (spec->pos == 0) return true;
            EditCursorOff(object);
            MoveTo(object, spec, ctrl ? 0 : EditRowStart(spec, spec->pos));
            break;
        case KEY_END:
            EditCursorOff(object);
            MoveTo(object, spec, ctrl ? spec->len : EditRowEnd(spec, spec->pos));
            break;
        case KEY_LEFT:
            if (spec->pos == 0) return true;
            EditCursorOff(object);
            MoveTo(object, spec, ctrl ? WordLeft(spec, spec->pos) : INT16(spec->pos - 1));
            break;
        case KEY_RIGHT:
            if (spec->pos >= spec->len) return true;
            EditCursorOff(object);
            MoveTo(object, spec, ctrl ? WordRight(spec, spec->pos) : INT16(spec->pos + 1));
            break;
        case KEY_UP:
        case KEY_DOWN:
            if (!multi) return false;
            EditCursorOff(object);
            if (k == KEY_UP && spec->cur_y == 0) return true;
            RowUpDown(object, spec, k == KEY_UP);
            break;
        case KEY_PAGE_UP:
        case KEY_PAGE_DOWN:
            if (!multi) return false;
            EditCursorOff(object);
            PageKey(object, spec, k == KEY_PAGE_DOWN);
            return true;
        default: return false;
    }
    SelectionRule(object, spec, s, p0);
    return true;
}

// ---------------------------------------------------------------- the key handler

// Editing keys and typed characters.
static void EditingKey(YOBJECT object, EDIT_SPEC *spec, CARD16 k, CARD16 s) {
    const bool multi = !EditSingleLine(spec);
    switch (k) {
        case KEY_BACKSPACE:
            // With no selection, Backspace at index 0 does nothing; with one it goes on at index
            // 0.
            if (spec->pos == 0 && spec->sel_start == spec->sel_end) return;
            Change(object, spec, INT16(spec->pos > 0 ? spec->pos - 1 : 0), 1, "", 0);
            return;
        case KEY_DELETE: DeleteKey(object, spec, s); return;
        case KEY_CTRL_X:
            if (spec->sel_start == spec->sel_end) return;
            CopySelection(object, spec);
            DeleteKey(object, spec, 0);
            return;
        case KEY_CTRL_C:
        case KEY_INSERT: ClipboardKey(object, spec, s); return;
        case KEY_CTRL_V: ClipboardKey(object, spec, STATE_SHIFT); return;
        case KEY_CTRL_A: YEditSetReplace(object); return;  // the whole text, ready to copy or replace
        case KEY_TAB:
            // A multi-line field takes Tab as a character; a single-line one has already left on
            // it.
            if (multi) Change(object, spec, spec->pos, (spec->eflags & EF_INSERT) ? 0 : 1, "\t", 1);
            return;
        case KEY_ENTER:
            if (multi)
                NewLine(object, spec);
            else
                EnterSingleLine(object, spec);
            return;
        default:
            // Only non-zero codes below 256 are typed; others are ignored here.
            if ((k >> 8) == 0 && k > 0) TypeChar(object, spec, k);
            return;
    }
}

void EditKeyPress(YOBJECT object, YKeyEvent *event) {
    EDIT_SPEC *spec = EditSpecOf(object);
    if (!spec) return;
    CARD16 k = event->keycode;
    const CARD16 s = event->state;
    // Leaving keys come before Alt composition, so Tab between Alt digits leaves without ending
    // the composition.
    if (LeavingKey(object, spec, k, s)) return;
    if (k >= KEY_ALT_0 && k <= KEY_ALT_9) {
        alt_value = INT16(alt_value * 10 + (k - KEY_ALT_0));
        if (++alt_count < 3) return;
    }
    if (alt_count > 0) {
        // A pending composition also takes over a non-digit key pressed after one or two digits:
        // Alt-6, Alt-5 then a letter gives code 65 in place of the letter.
        k = CARD16(alt_value);
        alt_count = alt_value = 0;
    }
    if ((k >> 8) != 0 && spec->hotkeys) {
        // The code is sign-extended, e.g. 0xFF51 becomes 0xFFFFFF51; a positive count from the
        // list consumes the key.
        const CARD32 key = CARD32(INT32(INT16(k)));
        if (CallCallbackList(spec->hotkeys, object, reinterpret_cast<void *>(std::uintptr_t(k)), key, 1) > 0)
            return;
    }
    const INT16 p0 = spec->pos;
    if (!CursorKey(object, spec, k, s)) EditingKey(object, spec, k, s);
    // The key may have destroyed the field; NewCursPos runs only when it survives and the index
    // moved.
    if (ObjectAlive(object) && spec->pos != p0) NewCursPos(object, spec);
}
