// Edit fields: the public operations on text, search, selection, cursor and
// layout that the application calls.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/object.h"
#include "widgets/edit_text.h"
#include "widgets/edit_valid.h"

// Clamps an index into 0..len, the positions between characters; with len 10, -3 gives 0 and 15
// gives 10.
static INT16 InText(const EDIT_SPEC *spec, INT16 i) { return std::clamp<INT16>(i, 0, spec->len); }

// ---------------------------------------------------------------- text

const char *YEditValue(YOBJECT field) {
    EDIT_SPEC *spec = EditSpecOf(field);
    // The pointer is into the field's own buffer, not a copy, and is null for an object that is
    // not an edit field.
    return spec ? spec->buf->text : nullptr;
}

void YEditChangeText(YOBJECT field, INT16 pos, INT16 del_len, const char *text, INT16 ins_len) {
    EDIT_SPEC *spec = EditSpecOf(field);
    if (!spec) return;
    // The old selection is dropped and redrawn first; the change is then marked as the program's,
    // while the keyboard's changes pass EDIT_CHANGE_USER and 1.
    ResetEditSelection(field, spec);
    EDIT_CHANGE change = {spec->buf->text, text, pos, del_len, ins_len, 0, EDIT_CHANGE_PROGRAM};
    UpDateEdit(field, spec, &change, 0);
}

void YEditGetSubString(YOBJECT field, INT16 from, INT16 to, char *dest) {
    EDIT_SPEC *spec = EditSpecOf(field);
    if (!dest) return;
    // The destination is emptied before the field is checked, so every early return leaves an
    // empty string; dest must hold to - from + 1 bytes, e.g. from 2 to 5 copies the characters at
    // 2, 3 and 4.
    dest[0] = '\0';
    if (!spec) return;
    from = std::max<INT16>(from, 0);
    to = std::min(to, spec->len);
    if (to <= from || from >= spec->len) return;
    std::memcpy(dest, spec->buf->text + from, std::size_t(to - from));
    dest[to - from] = '\0';
}

static bool SameChar(char a, char b, INT16 ignore_case) {
    if (!ignore_case) return a == b;
    return std::tolower((unsigned char)a) == std::tolower((unsigned char)b);
}

// The scan never steps back: after a mismatch it goes on with the next character.
INT16 YEditFindSubStringForward(YOBJECT field, INT16 from, const char *s, INT16 ignore_case) {
    EDIT_SPEC *spec = EditSpecOf(field);
    // A null or empty pattern, or a start at or past the end, gives -1, and a negative start scans
    // from 0; text "abcab", s "ab", from 1 matches at 3 and 4 and returns 4 - 2 + 1 = 3, the
    // match's first index.
    if (!spec || !s || !*s || from >= spec->len) return -1;
    const char *t = spec->buf->text;
    INT16 j = 0;
    for (INT16 i = std::max<INT16>(from, 0); i < spec->len; ++i) {
        if (SameChar(t[i], s[j], ignore_case)) {
            if (s[++j] == '\0') return INT16(i - j + 1);
        } else {
            j = 0;
        }
    }
    return -1;
}

INT16 YEditFindSubStringBackward(YOBJECT field, INT16 from, const char *s, INT16 ignore_case) {
    EDIT_SPEC *spec = EditSpecOf(field);
    // Matching runs leftwards from from - 1, the pattern from its last character, so a match lies
    // wholly before from: text "abcab", s "ab", from 4 skips 3 and 2, matches at 1 and 0, and
    // returns 0.
    if (!spec || !s || !*s || from >= spec->len) return -1;
    const char *t = spec->buf->text;
    const std::size_t n = std::strlen(s);
    if (n > std::size_t(spec->len)) return -1;
    const INT16 last = INT16(n - 1);
    INT16 j = last;
    for (INT16 i = INT16(from - 1); i >= 0; --i) {
        if (SameChar(t[i], s[j], ignore_case)) {
            if (j-- == 0) return i;
        } else {
            j = last;
        }
    }
    return -1;
}

// ---------------------------------------------------------------- selection

void YEditSetSelection(YOBJECT field, INT16 start, INT16 end) {
    EDIT_SPEC *spec = EditSpecOf(field);
    if (!spec) return;
    EditCursorOff(field);
    ResetEditSelection(field, spec);
    spec->sel_start = spec->sel_end = InText(spec, start);
    SetEditSelection(field, spec, InText(spec, end));
    // SetEditSelection leaves EF_SELECTING set; clearing it makes the next Shift and cursor key
    // start a new selection at the cursor instead of moving this one's end.
    spec->eflags &= ~EF_SELECTING;
}

void YEditGetSelection(YOBJECT field, INT16 *start, INT16 *end) {
    EDIT_SPEC *spec = EditSpecOf(field);
    if (start) *start = spec ? spec->sel_start : 0;
    if (end) *end = spec ? spec->sel_end : 0;
}

void YEditSetReplace(YOBJECT field) {
    EDIT_SPEC *spec = EditSpecOf(field);
    if (!spec) return;
    EditCursorOff(field);
    // drop an older selection first, so that all of the new one is drawn
    ResetEditSelection(field, spec);
    // Unlike YEditSetSelection this leaves EF_SELECTING set, so a following Shift and cursor key
    // keeps the anchor at 0 and moves only the end.
    spec->sel_start = spec->sel_end = 0;
    SetEditSelection(field, spec, spec->len);
}

// ---------------------------------------------------------------- cursor

void YEditSetCursorPos(YOBJECT field, INT16 pos) {
    EDIT_SPEC *spec = EditSpecOf(field);
    if (!spec) return;
    EditCursorOff(field);
    pos = InText(spec, pos);
    // Column and row come from the index with tabs counted to their stops, and SetEditClip scrolls
    // the view to show them; the selection is left as it is.
    GetCursXY(spec, pos, nullptr, &spec->cur_x, &spec->cur_y);
    spec->pos = pos;
    SetEditClip(field, spec);
    NewCursPos(field, spec);
}

INT16 YEditGetCursorPos(YOBJECT field) {
    EDIT_SPEC *spec = EditSpecOf(field);
    return spec ? spec->pos : 0;
}

void YEditSetCursorXY(YOBJECT field, INT16 column, INT16 row) {
    EDIT_SPEC *spec = EditSpecOf(field);
    if (!spec) return;
    EditCursorOff(field);
    // the pixel of that cell in the same geometry that CalcCursPos reads back
    const INT16 border = EditBorder(field);
    const INT32 px = border + spec->h_margin + INT32(column - spec->first_col) * EditColWidth(field);
    const INT32 py = border + spec->v_margin +
                     INT32(row - spec->first_line) * (YCharHeight('A', field->font) + spec->v_margin);
    // Clamped to the INT16 range so a cell far outside the view does not wrap; border 2, h_margin
    // 3, first_col 0, columns 8 wide and column 5 give px = 45.
    CalcCursPos(field, INT16(std::clamp<INT32>(px, -32768, 32767)),
                INT16(std::clamp<INT32>(py, -32768, 32767)), &spec->cur_x, &spec->cur_y, &spec->pos);
    SetEditClip(field, spec);
    NewCursPos(field, spec);
}

void YEditGetCursorXY(YOBJECT field, INT16 *column, INT16 *row) {
    EDIT_SPEC *spec = EditSpecOf(field);
    if (column) *column = spec ? spec->cur_x : 0;
    if (row) *row = spec ? spec->cur_y : 0;
}

// ---------------------------------------------------------------- layout

void YEditSetAutoIndent(YOBJECT field, INT16 flag) {
    EDIT_SPEC *spec = EditSpecOf(field);
    if (!spec) return;
    if (flag)
        spec->eflags |= EF_AUTO_INDENT;
    else
        spec->eflags &= ~EF_AUTO_INDENT;
}

void YEditSetTabSize(YOBJECT field, INT16 n) {
    EDIT_SPEC *spec = EditSpecOf(field);
    // Sizes outside 1..15 are ignored without notice.
    if (!spec || n <= 0 || n >= 16) return;
    spec->tab_size = n;
    // the cursor's column follows the new stops
    spec->cur_x = 0;
    GetCursXY(spec, spec->pos, nullptr, &spec->cur_x, nullptr);
    // New stops shift the columns of all later text, so the whole field is redrawn.
    YObjectRedraw(field);
}

void YEditSetClipWindow(YOBJECT field, INT16 columns, INT16 rows) {
    EDIT_SPEC *spec = EditSpecOf(field);
    if (!spec) return;
    // A count of zero or less keeps the old one.
    if (columns > 0) spec->clip_len = columns;
    if (rows > 0) spec->clip_lines = rows;
    YObjectResize(field, -1, -1);
}
