// Edit fields: drawing of text runs, selection and cursor, horizontal and
// vertical scrolling, and the selection primitives.
#include <algorithm>

#include "core/object.h"
#include "widgets/edit_ml.h"
#include "widgets/edit_text.h"

// ---------------------------------------------------------------- text runs

namespace {

// Where one row of text goes on the field, and the run being collected.
struct RowRun {
    YOBJECT object;
    const EDIT_SPEC *spec;
    INT16 row;
    YTColor bg, fg;
    char chars[129];  // drawn in pieces of 128 when a row shows more columns
    INT16 n = 0;
    INT16 first = 0;  // column of chars[0]
};

}  // namespace

static INT16 CellX(YOBJECT object, const EDIT_SPEC *spec, INT32 column) {
    // With border 2, h_margin 3, first_col 10 and columns 8 wide, column 12 lies at 2 + 3 + 2 * 8
    // = 21; columns left of the view give smaller, even negative, values.
    return INT16(EditBorder(object) + spec->h_margin + (column - spec->first_col) * EditColWidth(object));
}

static INT16 CellY(YOBJECT object, const EDIT_SPEC *spec, INT32 row) {
    return INT16(EditBorder(object) + spec->v_margin + (row - spec->first_line) * EditRowHeight(object, spec));
}

static void FlushRun(RowRun *run) {
    if (run->n == 0) return;
    const INT16 cw = EditColWidth(run->object), rh = EditRowHeight(run->object, run->spec);
    const INT16 x = CellX(run->object, run->spec, run->first);
    const INT16 y = CellY(run->object, run->spec, run->row);
    run->chars[run->n] = '\0';
    // The box is filled in the background first, then the n characters are drawn over it from the
    // run's first column.
    YDrawFilledBox(run->object, x, y, INT16(run->n * cw), rh, run->bg);
    YDrawNText(run->object, x, y, INT16(run->n * cw), rh, run->chars, run->object->font, run->fg, 0,
               run->n);
    run->first = INT16(run->first + run->n);
    run->n = 0;
}

// Adds one character cell at column col, if that column is visible.
static void PutCell(RowRun *run, INT32 col, char ch) {
    const EDIT_SPEC *spec = run->spec;
    // Cells outside the visible columns are dropped; as columns arrive in order, the kept ones
    // stay contiguous.
    if (col < spec->first_col || col >= spec->first_col + spec->clip_len) return;
    if (run->n == 0) run->first = INT16(col);
    run->chars[run->n++] = ch;
    // 128 cells fill the buffer, leaving its last byte for the terminator FlushRun writes.
    if (run->n == INT16(sizeof run->chars - 1)) FlushRun(run);
}

// Draws the characters from..stop of one row, starting at column col, tabs
// as blanks up to the next stop; returns the column after the last one.
static INT32 DrawRowPart(RowRun *run, INT16 from, INT16 stop, INT32 col) {
    const char *t = run->spec->buf->text;
    const INT16 tab = run->spec->tab_size;
    // Rows above the view are walked only to count columns; nothing of them is collected or drawn.
    const bool shown = run->row >= run->spec->first_line;
    for (INT16 k = from; k < stop; ++k) {
        // A tab reaches the next multiple of tab_size: with tab 4 at column 5 it fills columns 5,
        // 6 and 7 with blanks and the next character goes to 8.
        const INT32 next = t[k] == '\t' ? col + tab - col % tab : col + 1;
        for (; col < next; ++col)
            if (shown) PutCell(run, col, t[k] == '\t' ? ' ' : t[k]);
    }
    if (shown) FlushRun(run);
    return col;
}

void DrawEditText(YOBJECT object, INT16 from, INT16 to, YTColor bg, YTColor fg) {
    EDIT_SPEC *spec = EditSpecOf(object);
    if (!spec || !MappedAndRealized(object)) return;
    from = std::clamp<INT16>(from, 0, spec->len);
    to = std::clamp<INT16>(to, from, spec->len);
    const char *t = spec->buf->text;
    INT16 row, col;
    GetCursXY(spec, from, nullptr, &col, &row);
    INT16 i = from, start = EditRowStart(spec, from);
    INT16 a, b;
    const bool sel = EditSelRange(spec, &a, &b);
    // Rows are drawn from the one holding from until to is passed or the rows below the view are
    // reached; only the first row starts at from's column, the later ones at column 0.
    while (start <= to && row < spec->first_line + spec->clip_lines) {
        const INT16 end = EditRowEnd(spec, start);
        RowRun run{object, spec, row, bg, fg, {}};
        INT32 col_end = DrawRowPart(&run, i, std::min(to, end), col);
        // A range that ends inside its row leaves the rest of that row untouched.
        if (to < end) break;
        if (row >= spec->first_line) {
            // the rest of the row, including the extra cursor column
            col_end = std::clamp<INT32>(col_end, spec->first_col, spec->first_col + spec->clip_len);
            const INT16 x = CellX(object, spec, col_end);
            const INT16 w = INT16(object->width - EditBorder(object) - spec->h_margin - x);
            // When the row's line feed lies inside the selection, the space after the row gets the
            // run's background, the selection colour when the selected part is drawn, so a
            // selected line break shows to the right edge.
            const bool feed_selected = sel && end < spec->len && a <= end && end < b;
            if (w > 0)
                YDrawFilledBox(object, x, CellY(object, spec, row), w, EditRowHeight(object, spec),
                               feed_selected ? bg : object->bgc);
        }
        if (end >= spec->len || t[end] != '\n') break;
        i = start = INT16(end + 1);
        col = 0;
        ++row;
    }
}

// ---------------------------------------------------------------- selection

// Colours of selected text: inverse video while sensitive, the shades otherwise.
static void SelectionColors(YOBJECT object, YTColor *bg, YTColor *fg) {
    if (EditSensitive(object)) {
        *bg = object->dark_c != object->bgc ? object->fgc : object->dark_c;
        *fg = object->light_c != object->bgc ? object->bgc : object->light_c;
    } else {
        *bg = object->dark_c;
        *fg = object->light_c;
    }
}

void DrawEditRange(YOBJECT object, INT16 from, INT16 to) {
    EDIT_SPEC *spec = EditSpecOf(object);
    if (!spec || !MappedAndRealized(object)) return;
    INT16 a, b;
    const bool shows = EditSelRange(spec, &a, &b) &&
                       (!EditSingleLine(spec) || (object->flags & ST_SELECTED));
    if (!shows) {
        DrawEditText(object, from, to, object->bgc, object->fgc);
        return;
    }
    YTColor sbg, sfg;
    SelectionColors(object, &sbg, &sfg);
    // The range is cut at the selection's ends clamped into it: 0..10 with a selection 3..6 draws
    // 0..3 plain, 3..6 selected and 6..10 plain; 8..10 gives p1 = p2 = 8 and only the plain last
    // part.
    const INT16 p1 = std::min(std::max(from, a), to), p2 = std::min(std::max(from, b), to);
    if (from < p1) DrawEditText(object, from, p1, object->bgc, object->fgc);
    if (p1 < p2) DrawEditText(object, p1, p2, sbg, sfg);
    // the last part also clears the row's end; an empty one only when it is all there is
    if (p2 < to || (from >= p1 && p1 >= p2)) DrawEditText(object, p2, to, object->bgc, object->fgc);
}

void SetEditSelection(YOBJECT object, EDIT_SPEC *spec, INT16 end) {
    spec->eflags |= EF_SELECTING;
    // The flag is set even when nothing else changes.
    if (end == spec->sel_start && end == spec->sel_end) return;
    const INT16 old = spec->sel_end;
    spec->sel_end = end;
    // Only the span between the old and new end is redrawn: a selection 2..5 extended to 8 redraws
    // 5..8, one shrunk to 3 redraws 3..5.
    DrawEditRange(object, std::min(end, old), std::max(end, old));
}

void ResetEditSelection(YOBJECT object, EDIT_SPEC *spec) {
    spec->eflags &= ~EF_SELECTING;
    INT16 a, b;
    const bool had = EditSelRange(spec, &a, &b);
    // The indices are zeroed before the redraw so the old range is drawn in plain colours; the
    // other order would draw it selected again.
    spec->sel_start = spec->sel_end = 0;
    if (had) DrawEditRange(object, a, b);
}

// ---------------------------------------------------------------- scrolling

void SetEditClip(YOBJECT object, EDIT_SPEC *spec) {
    if (spec->first_col <= spec->cur_x && spec->cur_x < spec->first_col + spec->clip_len &&
        spec->first_line <= spec->cur_y && spec->cur_y < spec->first_line + spec->clip_lines)
        return;
    const INT16 old_col = spec->first_col, old_line = spec->first_line;
    // With clip_len 20, first_col 0 and the cursor at column 25, first_col becomes 5 and the
    // cursor stands in view column 20, right of the text columns.
    if (spec->cur_x < spec->first_col)
        spec->first_col = spec->cur_x;
    else if (spec->cur_x > spec->first_col + spec->clip_len)
        spec->first_col = INT16(spec->cur_x - spec->clip_len);  // the cursor in the extra column
    // Scrolling down happens only for a mapped and realized field, scrolling up always; clip_lines
    // 10, first_line 0 and cursor row 12 give first_line 3, the cursor on the last visible row.
    if (MappedAndRealized(object) && spec->cur_y >= spec->first_line + spec->clip_lines)
        spec->first_line = INT16(spec->cur_y - spec->clip_lines + 1);
    else if (spec->cur_y < spec->first_line)
        spec->first_line = spec->cur_y;
    // the cursor standing in the extra column scrolls nothing: nothing to redraw
    if (spec->first_col != old_col || spec->first_line != old_line) DrawEditRange(object, 0, spec->len);
    EditBarsScrolled(object, spec, old_col, old_line);
}

// ---------------------------------------------------------------- cursor

void DrawEditCursor(YOBJECT object) {
    EDIT_SPEC *spec = EditSpecOf(object);
    if (!spec || !MappedAndRealized(object)) return;
    // Nothing is drawn outside the visible columns, the extra one excepted, nor inside the
    // selection, whose colours already mark that cell.
    if (spec->cur_x < spec->first_col || spec->cur_x > spec->first_col + spec->clip_len) return;
    INT16 a, b;
    if (EditSelRange(spec, &a, &b) && a <= spec->pos && spec->pos < b) return;
    const INT16 border = EditBorder(object);
    // A line feed, a tab or the end of the text is drawn as a blank cell.
    char ch = spec->pos < spec->len ? spec->buf->text[spec->pos] : ' ';
    if (ch == '\n' || ch == '\t') ch = ' ';
    const INT16 cell_h = YCharHeight('M', object->font);
    const INT16 x = CellX(object, spec, spec->cur_x), y = CellY(object, spec, spec->cur_y);
    const INT16 w = YCharWidth(ch, object->font);
    // insert mode: a bar along the cell's bottom; overwrite mode: the whole cell
    YRECT cell = {x, y, w, cell_h};
    if (spec->eflags & EF_INSERT) cell = {x, INT16(y + cell_h - 2), w, 2};
    // A cell wholly above the text area is skipped, one reaching into the bottom border is cut at
    // it.
    if (cell.y + cell.height <= border + spec->v_margin) return;
    if (cell.y + cell.height > object->height - border) cell.height = INT16(object->height - border - cell.y);
    YRECT vis, out[5];
    INT16 ax, ay;
    GetObjClip(object, &vis, &ax, &ay);
    // Drawing is then clipped to out[0], the first rectangle RectIntersect writes.
    if (cell.height <= 0 || !RectIntersect(&vis, &cell, out)) return;

    YTColor bg = object->bgc, fg = object->fgc;
    // In the shown phase the cell is drawn reversed, bgc on fgc (light_c when insensitive); in the
    // hidden phase in the field's own colours, which erases the cursor.
    if (spec->eflags & EF_CURSOR_SHOWN) {
        bg = EditSensitive(object) ? object->fgc : object->light_c;
        fg = object->bgc;
    }
    YExposeEvent area = {E_EXPOSE, 0, ax, ay, out[0].x, out[0].y, out[0].width, out[0].height};
    GrabDrawing(object, &area);
    const char cell_text[2] = {ch, '\0'};
    YDrawBGNText(object, x, y, w, cell_h, cell_text, object->font, bg, fg, 0, 1);
    UngrabDrawing();
}

void EditCursorOn(YOBJECT object) {
    if (EDIT_SPEC *spec = EditSpecOf(object)) {
        // The flag is set before drawing because DrawEditCursor picks its colours from it;
        // EditCursorOff likewise repaints the cell plain, so callers turn it off before moving the
        // cursor.
        spec->eflags |= EF_CURSOR_SHOWN;
        DrawEditCursor(object);
    }
}

void EditCursorOff(YOBJECT object) {
    if (EDIT_SPEC *spec = EditSpecOf(object)) {
        spec->eflags &= ~EF_CURSOR_SHOWN;
        DrawEditCursor(object);
    }
}

// ---------------------------------------------------------------- the whole field

void DrawEditField(YOBJECT object, const YExposeEvent *event) {
    EDIT_SPEC *spec = EditSpecOf(object);
    if (!spec || !MappedAndRealized(object)) return;
    GrabDrawing(object, event);
    YDrawWindow(object);
    DrawEditRange(object, 0, spec->len);
    // The 2-pixel black frame marks a field that holds the keyboard selection.
    if (object->flags & ST_SELECTED)
        YDrawBorder(object, 0, 0, object->width, object->height, YBlackColor(), 2);
    // The cursor is drawn only after this, as DrawEditCursor grabs its own clip.
    UngrabDrawing();
    // the cursor in its present blink phase, not waiting for the next one
    if (spec->eflags & EF_CURSOR_SHOWN) DrawEditCursor(object);
}
