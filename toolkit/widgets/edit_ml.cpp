// Scrolled multi-line edit fields: a multi-line field in a row form of its
// own with a horizontal and a vertical scroll bar that follow the text and
// scroll it.
#include "widgets/edit_ml.h"

#include "core/object.h"
#include "widgets/edit_text.h"

// ---------------------------------------------------------------- construction

YOBJECT YCreateScrolledMLEdit(YOBJECT parent, const char *text, INT16 len, INT16 lines, YTFont font) {
    YOBJECT f = YCreateRowForm(parent);
    YFormSetSpacing(f, 0);
    YObjectSetShadow(f, SHADOW_ETCHED_IN, 1, 2);
    YObjectUnmap(f);
    YOBJECT e = CreateEditObj(f, text, len, lines, -1, font);
    EDIT_SPEC *spec = EditSpecOf(e);
    YObjectSetShadow(f, SHADOW_ETCHED_IN, 0, 3);

    YOBJECT hsb = YCreateScrollBar(f, 0, 1, 1);
    YScrollBarSetPosCallback(hsb, HScrollEdit, e);
    // The text has n_lines + 1 rows, which becomes the vertical total. When every row already
    // fits, the page is set to that same total so the thumb fills the bar. For example, 10 rows
    // shown with n_lines 4 gives page 5 and total 5, while 4 rows shown with n_lines 10 gives page
    // 4 and total 11.
    const INT32 total = spec->n_lines + 1;
    const INT32 page = spec->clip_lines < spec->n_lines ? spec->clip_lines : total;
    YOBJECT vsb = YCreateScrollBar(f, 1, page, total);
    YScrollBarSetPosCallback(vsb, VScrollEdit, e);
    // The bars are stored in the spec so that every EditBars update can reach them and a null bar
    // can mark a field without bars.
    spec->hsb = hsb;
    spec->vsb = vsb;

    // The field's right edge attaches to the vertical bar and its bottom edge to the horizontal
    // bar. The offsets of 18 stop each bar short of the bottom-right corner where the other bar
    // runs.
    YTopAttach(vsb, ATTACH_FORM, 0, nullptr);
    YRightAttach(e, ATTACH_OBJECT, 0, vsb);
    YBottomAttach(vsb, ATTACH_FORM, 18, nullptr);
    YRightAttach(hsb, ATTACH_FORM, 18, nullptr);
    YBottomAttach(hsb, ATTACH_FORM, 0, nullptr);
    YBottomAttach(e, ATTACH_OBJECT, 0, hsb);

    // The field is returned rather than the form. Its form is still reachable as field->parent,
    // which EditBarsSetColor colours.
    e->attrib |= AT_COMPONENT;
    YObjectMap(f);
    // The resize runs only when the form is already mapped and realized, so that the new children
    // get laid out.
    if (MappedAndRealized(f)) YObjectResize(f, -1, -1);
    return e;
}

// ---------------------------------------------------------------- widths

INT16 EditMaxWidth(const char *p, INT16 rows, INT16 tab) {
    // A tab size of 0 or less would make w % tab divide by zero, so it becomes 1.
    if (tab <= 0) tab = 1;
    INT32 widest = 0;
    for (INT16 r = 0; r < rows && *p; ++r) {
        INT32 w = 0;
        // A tab moves to the next multiple of tab. With tab 8, "a\tb" measures 1, then 8, then 9
        // columns.
        for (; *p && *p != '\n'; ++p) w = *p == '\t' ? w + tab - w % tab : w + 1;
        if (w > widest) widest = w;
        if (*p == '\n') ++p;
    }
    // The result is narrowed to INT16, so anything wider than 32767 is cut to 32767.
    return INT16(widest > 32767 ? 32767 : widest);
}

// Index of the start of the row shown at the top, a row of the given offset
// from it (the index CalcCursPos finds there, taken back to its row start, so
// that whole rows are measured and redrawn).
static INT16 TopRowStart(YOBJECT field, EDIT_SPEC *spec, INT32 rows_down) {
    const INT16 border = EditBorder(field);
    const INT32 rh = YCharHeight('A', field->font) + spec->v_margin;
    INT16 index = 0;
    // The point is the interior's top-left corner, moved down rows_down row heights. CalcCursPos
    // adds first_line itself, so this finds a row relative to the row currently on top.
    CalcCursPos(field, INT16(border + spec->h_margin), INT16(border + spec->v_margin + rows_down * rh),
                nullptr, nullptr, &index);
    return EditRowStart(spec, index);
}

static void SetHorizontalTotal(EDIT_SPEC *spec, INT16 from) {
    // Only clip_lines rows are measured, so the total follows the widest visible row and not the
    // widest in the whole text.
    const INT16 w = EditMaxWidth(spec->buf->text + from, spec->clip_lines, spec->tab_size);
    // a bar needs a range of at least 1
    YScrollBarSetValues(spec->hsb, w > 0 ? w : 1, spec->clip_len > 0 ? spec->clip_len : 1, -1);
}

void UpdateEditHScroll(YOBJECT field, EDIT_SPEC *spec) {
    if (!spec->hsb) return;
    SetHorizontalTotal(spec, TopRowStart(field, spec, 0));
}

// ---------------------------------------------------------------- bar callbacks

void HScrollEdit(YOBJECT, INT32 p, void *data) {
    YOBJECT field = static_cast<YOBJECT>(data);
    EDIT_SPEC *spec = EditSpecOf(field);
    // Nothing is redrawn when the position is unchanged.
    if (!spec || p == spec->first_col) return;
    EditCursorOff(field);
    // The start of the top row does not depend on first_col, because TopRowStart takes the index
    // back to its row start.
    const INT16 from = TopRowStart(field, spec, 0);
    spec->first_col = INT16(p);
    DrawEditRange(field, from, spec->len);
}

void VScrollEdit(YOBJECT, INT32 p, void *data) {
    YOBJECT field = static_cast<YOBJECT>(data);
    EDIT_SPEC *spec = EditSpecOf(field);
    if (!spec) return;
    EditCursorOff(field);
    // The new top row is found with the offset p - first_line while first_line still holds the old
    // value, because CalcCursPos adds first_line to the row it computes.
    const INT16 from = TopRowStart(field, spec, p - spec->first_line);
    if (p != spec->first_line) {
        if (p > spec->first_line && MappedAndRealized(field)) {
            // rows past the text's end are not drawn: clear the bottom ones
            const INT16 border = EditBorder(field);
            // This clears the last shown row and everything below it. For example, with border 3,
            // clip_lines 5 and row height 14, y is 59, so a field 80 high is cleared over its
            // bottom 18 pixels.
            const INT32 y = border + INT32(spec->clip_lines - 1) * EditRowHeight(field, spec);
            const INT32 h = field->height - border - y;
            if (h > 0) {
                GrabDrawing(field, nullptr);
                YDrawFilledBox(field, border, INT16(y), INT16(field->width - 2 * border), INT16(h), field->bgc);
                UngrabDrawing();
            }
        }
        spec->first_line = INT16(p);
        DrawEditRange(field, from, spec->len);
    }
    // The horizontal total is recomputed even when the position did not change.
    if (spec->hsb) SetHorizontalTotal(spec, from);
}

// ---------------------------------------------------------------- updates from the field

void EditBarsRowsChanged(YOBJECT, EDIT_SPEC *spec) {
    // Unlike creation, the page here is always clip_lines.
    if (spec->vsb) YScrollBarSetValues(spec->vsb, spec->n_lines + 1, spec->clip_lines, -1);
}

void EditBarsScrolled(YOBJECT, EDIT_SPEC *spec, INT16 old_col, INT16 old_line) {
    // A bar is moved only when its own position changed, so an unchanged bar is left alone.
    if (spec->vsb && spec->first_line != old_line) YScrollBarSetPos(spec->vsb, spec->first_line);
    if (spec->hsb && spec->first_col != old_col) YScrollBarSetPos(spec->hsb, spec->first_col);
}

void EditBarsResized(YOBJECT field, EDIT_SPEC *spec, INT16 old_clip_lines) {
    if (spec->vsb && spec->clip_lines != old_clip_lines) YScrollBarSetN(spec->vsb, spec->clip_lines);
    UpdateEditHScroll(field, spec);
}

void EditBarsTextSet(YOBJECT field, EDIT_SPEC *spec) {
    if (spec->vsb) YScrollBarSetValues(spec->vsb, spec->n_lines + 1, spec->clip_lines, spec->first_line);
    UpdateEditHScroll(field, spec);
}

void EditBarsSetColor(YOBJECT field, EDIT_SPEC *spec, YTColor bgc, YTColor fgc) {
    // A field without bars returns before touching its parent, so a plain field never recolours
    // the form it sits in.
    if (!spec->vsb && !spec->hsb) return;
    if (field->parent) YObjectSetColor(field->parent, bgc, fgc);
    if (spec->vsb) YObjectSetColor(spec->vsb, bgc, fgc);
    if (spec->hsb) YObjectSetColor(spec->hsb, bgc, fgc);
}
