// Scrolled lists: the cursor line, presses with double-click detection,
// keys, type-ahead and the application's selection and activate callbacks.
#include <cstring>

#include "core/object.h"
#include "core/xlist.h"
#include "widgets/slist.h"

// Both the object's own flag and the flag it gets from its parent must be set; either one alone
// counts as insensitive.
static bool Sensitive(YOBJECT o) {
    return (o->flags & (ST_SENSITIVE | ST_PARENT_SENSITIVE)) == (ST_SENSITIVE | ST_PARENT_SENSITIVE);
}

static SBLIST_SPEC *Spec(YOBJECT list) { return SBListSpecOf(list); }

// ---------------------------------------------------------------- focus box and marks

void DrawFocusBox(YOBJECT list) {
    // ST_SELECTED is set before any check, so the flag records focus even when nothing can be
    // drawn: unmapped, static mode or no lines. The frame sits at the cursor's row in the view;
    // e.g. cur_line 12, first_line 10, line_h 16 gives a 2-thick frame at y 32 that is 17 high, so
    // it overlaps the next row's top by one.
    SBLIST_SPEC *spec = Spec(list);
    list->flags |= ST_SELECTED;
    if (!spec || !MappedAndRealized(list) || spec->mode != 1 || spec->n_lines <= 0) return;
    const INT32 row = spec->cur_line - spec->first_line;
    GrabDrawing(list, nullptr);
    YDrawSubShadow(list, 0, INT16(row * spec->line_h), list->width, INT16(spec->line_h + 1), list->light_c,
                   list->dark_c, 2);
    UngrabDrawing();
}

void EraseFocusBox(YOBJECT list) {
    // Unlike DrawFocusBox this does not look at n_lines. It paints the same rectangle in the
    // background colour, so it must run while cur_line and first_line still describe the framed
    // row.
    SBLIST_SPEC *spec = Spec(list);
    list->flags &= CARD16(~ST_SELECTED);
    if (!spec || !MappedAndRealized(list) || spec->mode != 1) return;
    const INT32 row = spec->cur_line - spec->first_line;
    GrabDrawing(list, nullptr);
    YDrawBorder(list, 0, INT16(row * spec->line_h), list->width, INT16(spec->line_h + 1), list->bgc, 2);
    UngrabDrawing();
}

static XLITEM *ItemOfLine(SBLIST_SPEC *spec, INT32 line) {
    return XListSearchElement(spec->list, INT16(line - spec->block_start));
}

void ToggleLine(YOBJECT list, INT32 line) {
    // The mark flips even when the list cannot be drawn, so the data changes regardless. Only this
    // row is repainted: the fill runs from y+2 and is line_h-3 high, which leaves the focus
    // frame's lines alone.
    SBLIST_SPEC *spec = Spec(list);
    if (!spec || line < 0) return;
    XLITEM *item = ItemOfLine(spec, line);
    if (!item) return;
    item->flags ^= kLineMarked;
    if (!MappedAndRealized(list) || !Sensitive(list)) return;
    const INT16 y = INT16((line - spec->first_line) * spec->line_h);
    const INT16 w = INT16(list->width - 2 * spec->margin);
    GrabDrawing(list, nullptr);
    YDrawFilledBox(list, spec->margin, INT16(y + 2), w, INT16(spec->line_h - 3), LineFillColor(list, item));
    const INT16 len = INT16(std::strlen(item->data));
    // Text is drawn only if the horizontal scroll leaves characters to show; e.g. first_col 5 and
    // a 4-character line give an empty filled row.
    if (spec->first_col < len)
        YDrawText(list, spec->margin, y, list->width, spec->line_h, item->data + spec->first_col, list->font,
                  LineTextColor(list, item), 0);
    UngrabDrawing();
}

// ---------------------------------------------------------------- callbacks

static void FillItem(SBLIST_SPEC *spec, SLIST_ITEM *rec, XLITEM *item, INT32 index, YEvent *event) {
    // A missing item still gives the callback a text pointer and a zero value.
    static char null_text[] = "(NULL)";
    rec->text = item ? item->data : null_text;
    rec->value = item ? item->value : 0;
    rec->index = index;
    rec->selected = item && (item->flags & kLineMarked) ? 1 : 0;
    rec->checked = item && (item->flags & kLineChecked) ? 1 : 0;
    rec->event = event;
    (void)spec;
}

void NotifySelection(YOBJECT list, YEvent *event) {
    SBLIST_SPEC *spec = Spec(list);
    // The callback runs only in list mode, on a sensitive list, with the cursor below n_lines and
    // a callback set.
    if (!spec || spec->mode != 1 || !Sensitive(list) || spec->cur_line >= spec->n_lines || !spec->select_cb)
        return;
    SLIST_ITEM rec;
    FillItem(spec, &rec, ItemOfLine(spec, spec->cur_line), spec->cur_line, event);
    spec->select_cb(list, &rec, spec->select_data);
}

void ActivateLine(YOBJECT list) {
    SBLIST_SPEC *spec = Spec(list);
    if (!spec || spec->cur_line < 0 || spec->cur_line >= spec->n_lines || !spec->activate_cb) return;
    SLIST_ITEM rec;
    FillItem(spec, &rec, ItemOfLine(spec, spec->cur_line), spec->cur_line, nullptr);
    // The record is filled first. The callback then runs only when the list is sensitive, and it
    // gets no event.
    if (Sensitive(list)) spec->activate_cb(list, &rec, spec->activate_data);
}

// ---------------------------------------------------------------- presses

static void DoubleClickOver(TIMEOUT_ID, void *data) {
    // The double-click window has run out: the next press starts a new click instead of
    // activating.
    SBLIST_SPEC *spec = static_cast<SBLIST_SPEC *>(data);
    spec->dbl_pending = 0;
    spec->dbl_timeout = 0;
}

static void ResetTypeAhead(SBLIST_SPEC *spec) {
    spec->ta_item = nullptr;
    spec->ta_len = 0;
    spec->ta_index = 0;
}

// In static mode a press only takes focus. In list mode a second press while dbl_pending is set
// activates the cursor line without moving the cursor or notifying.
void SBListPress(YOBJECT list, SBLIST_SPEC *spec, YEvent *event) {
    if (spec->mode != 1) {
        if (!(list->flags & ST_SELECTED)) YSelectObject(list);
        return;
    }
    ResetTypeAhead(spec);
    if (spec->dbl_pending) {
        spec->dbl_pending = 0;
        YClearTimeout(&spec->dbl_timeout);
        ActivateLine(list);
        return;
    }
    spec->dbl_pending = 1;
    YRefreshTimeout(&spec->dbl_timeout, 250, DoubleClickOver, spec);
    if (spec->line_h <= 0) return;
    const INT32 line = (event->mouse.y - list->in_thick - list->out_thick) / spec->line_h + spec->first_line;
    // The cursor is moved before focus is taken, so the focus box appears at the pressed row.
    // Selecting can end with the list gone, which the ObjectAlive check catches.
    if (!(list->flags & ST_SELECTED)) {
        if (line < spec->n_lines) spec->cur_line = line;
        YSelectObject(list);
        if (!ObjectAlive(list)) return;
    }
    if (line < spec->n_lines) {
        if (spec->multi_sel) ToggleLine(list, line);
        // The old frame must be erased while cur_line still names its row, and only then is the
        // new row framed.
        if (spec->cur_line != line) {
            EraseFocusBox(list);
            spec->cur_line = line;
            DrawFocusBox(list);
        }
    }
    // This also runs for a press below the last line, and then it reports the unchanged cursor.
    NotifySelection(list, event);
}
