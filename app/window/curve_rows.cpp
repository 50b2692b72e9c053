// The curves' rows: made at start, added by Ctrl+N and the "+", taken
// away when left empty, scrolled when they would not fit on the screen.
#include "curve_rows.h"

#include <cstddef>
#include <string>

#include "curvix.h"
#include "curvixcb.h"
#include "param_rows.h"

YOBJECT new_curve_pb;
YOBJECT curve_rows_scrolled;

namespace {

YOBJECT rows_box;      // the form of the rows past g
YOBJECT read_outs;     // the form of the read-out lines past the first
std::vector<YOBJECT> read_out_lines;
INT16 scrolled_h;      // the height the scrolled rows show

// The spacing of the rows, as the window's forms have it.
constexpr INT16 kRowSpacing = 3;
// Room the scrolled form's frame and bevels take around its rows.
constexpr int kScrollFrame = 16;

void Bg(YOBJECT o) { YObjectSetBackgroundRGB(o, 112, 168, 160); }

int Count() { return int(curve_rows.size()); }

// Where the rows past g go: the scrolled form while there is one.
YOBJECT RowsParent() { return curve_rows_scrolled ? curve_rows_scrolled : rows_box; }

// The caption, the mark and the read-out's caption of curve ii as its
// place has them (after a row above went, its name and colour changed).
void ShowLook(int ii) {
    const PLOT_CURVE &c = shown_plot->curves[ii];
    CURVE_ROW &r = curve_rows[ii];
    YObjectSetText(r.caption, c.caption.c_str());
    YObjectSetColor(r.caption, YObjectBackgroundColor(r.caption), c.screen);
    YObjectSetColor(r.mark, c.screen, c.screen);
    if (r.read_out) YObjectSetText(r.read_out, c.caption.c_str());
}

// The rows stand packed from the top and are never stretched, as the
// parameter rows (param_rows.cpp): the last one's bottom is held by
// nothing while they are on the screen, and gets its offset back before
// one is added after it.
void LastRowBottom(INT16 offset) {
    if (Count() > 2) YObjectSetOffset(curve_rows.back().form, -1, offset, -1, -1);
}
void LastRowFree() {
    if (Count() > 2) YBottomAttach(curve_rows.back().form, ATTACH_NONE, 0, nullptr);
}

void PlusCB(YOBJECT, void *, void *) { NewCurveRow(); }

// The "+" at the end of the last row (made anew there when the last row changed).
void PlaceNewCurveButton() {
    const YOBJECT row = curve_rows.back().form;
    if (new_curve_pb && YObjectParent(new_curve_pb) == row) return;
    if (new_curve_pb) {
        // taken out of its row keeping the row's width (its field takes the
        // room), not laying the row out at its natural size first
        YDeleteObject(new_curve_pb, 0);
        YObjectDestroy(new_curve_pb);
    }
    new_curve_pb = YCreatePButton(row, "+", 1);
    YObjectSetResize(new_curve_pb, 0, 0);
    // small: no taller than the field beside it
    YPButtonSetMargin(new_curve_pb, 4, 0);
    // a click leaves the keyboard where it is: an empty row being left
    // would go with the button in it
    YObjectSetUnselectable(new_curve_pb);
    YPButtonSetCallback(new_curve_pb, PlusCB, nullptr);
}

// Read-out lines that the read-outs of n curves past g take.
int ReadOutLines(int n) { return (n + READ_OUTS_PER_LINE - 1) / READ_OUTS_PER_LINE; }

// Whether n rows past g, with their read-out lines, would make the window
// taller than the screen, and the height the scrolled rows then show:
// whole rows, at least one.
bool RowsOverflow(int n, INT16 *shown_h) {
    const int step = YObjectHeight(curve_rows[0].form) + kRowSpacing;
    const int line_step = YObjectHeight(YObjectParent(x_l)) + 2 * kRowSpacing;
    // the window at its natural size without these rows and read-outs: its
    // plot at the size it was made
    const int rest = YObjectHeight(mainshell) - YObjectHeight(drawa) + plot_height - YObjectHeight(rows_box) -
                     YObjectHeight(read_outs);
    const int room = YGetScreenHeight() - rest - ReadOutLines(n) * line_step - kScrollFrame;
    if (step <= kRowSpacing || n * step <= room) return false;
    const int rows = room / step > 1 ? room / step : 1;
    *shown_h = INT16(rows * step);
    return true;
}

// The rows past g in the plain form or in a scrolled one, as their number
// asks; called while the rows' form is off the screen.
void ChooseRowsForm(int n) {
    INT16 shown_h = 0;
    const bool overflow = n > 0 && YObjectHeight(mainshell) > 0 && RowsOverflow(n, &shown_h);
    if (!overflow && !curve_rows_scrolled) return;
    if (overflow && curve_rows_scrolled && shown_h == scrolled_h) return;
    YOBJECT frame = curve_rows_scrolled ? YObjectParent(curve_rows_scrolled) : nullptr;
    curve_rows_scrolled = nullptr;
    if (overflow) {
        curve_rows_scrolled = YCreateScrolledForm(rows_box, 0, shown_h);
        scrolled_h = shown_h;
        Bg(curve_rows_scrolled);
        YFormSetSpacing(curve_rows_scrolled, 0);
        YObjectSetResize(curve_rows_scrolled, 1, 0);
        YObjectSetResize(YObjectParent(curve_rows_scrolled), 1, 0);
    }
    // the rows made anew in their new form, with the texts they hold (moved
    // whole, each would lay out the unclipped content on its own first)
    for (int ii = 2; ii < Count(); ii++) {
        CURVE_ROW &r = curve_rows[ii];
        const std::string text = YEditValue(r.field);
        const INT16 validated = YIsEditValidated(r.field);
        void *entered = YObjectGetUserData(r.field);
        if (new_curve_pb && YObjectParent(new_curve_pb) == r.form) new_curve_pb = nullptr;
        YObjectDestroy(r.form);
        CurveRowBuild(RowsParent(), ii);
        YEditSetTextExt(r.field, text.c_str(), validated, 0);
        YObjectSetUserData(r.field, entered);
        if (ii + 1 < Count()) YObjectSetOffset(r.form, -1, kRowSpacing, -1, -1);
    }
    if (frame) YObjectDestroy(frame);
}

// The read-outs of f3 on, READ_OUTS_PER_LINE a line, made anew.
void BuildReadOuts() {
    YObjectUnmap(read_outs);
    for (YOBJECT line : read_out_lines) YObjectDestroy(line);
    read_out_lines.clear();
    for (int ii = 2; ii < Count(); ii++) {
        if ((ii - 2) % READ_OUTS_PER_LINE == 0) {
            YOBJECT line = YCreateColForm(read_outs);
            Bg(line);
            YObjectSetShadow(line, 2, 1, 0);
            read_out_lines.push_back(line);
        }
        curve_rows[ii].read_out =
            ReadOutPair(read_out_lines.back(), shown_plot->curves[ii].caption, &curve_rows[ii].label, 1);
    }
    YObjectMap(read_outs);
}

// The rows past g changed: the right form for them, the "+" at the end,
// the read-outs, and the window laid out once.
void RowsChanged() {
    const INT16 window_w = YObjectWidth(mainshell);
    ChooseRowsForm(Count() - 2);
    LastRowFree();
    PlaceNewCurveButton();
    YObjectMap(rows_box);
    BuildReadOuts();
    // rows never need more width than the window has; but a field the "+"
    // left took its room and keeps it as its natural width (a field's width
    // is what it was last laid out at), so the "+" back in that row would
    // widen the window by itself, each time again
    if (window_w > 0 && YObjectWidth(mainshell) > window_w)
        YObjectResize(mainshell, window_w, YObjectHeight(mainshell));
}

}  // namespace

void CurveRowBuild(YOBJECT parent, int ii) {
    const PLOT_CURVE &curve = shown_plot->curves[ii];
    CURVE_ROW &r = curve_rows[ii];
    r.form = YCreateColForm(parent);
    Bg(r.form);
    // a small box in the curve's colour tells which line is which
    r.mark = YCreateDrawArea(r.form, CURVE_MARK_SIZE, CURVE_MARK_SIZE);
    YObjectSetResize(r.mark, 0, 0);
    YObjectSetColor(r.mark, curve.screen, curve.screen);
    if (ii == 0) YLeftAttach(r.mark, ATTACH_FORM, 8, nullptr);
    r.caption = YCreateLabel(r.form, curve.caption.c_str(), 7);
    Bg(r.caption);
    YObjectSetColor(r.caption, YObjectBackgroundColor(r.caption), curve.screen);
    YObjectSetResize(r.caption, 0, 0);
    // past g a field starts narrow and takes the row's room: the window
    // keeps the width f and g give it
    const INT16 columns = ii < 2 ? 54 : 16;
    r.field = YCreateClippedEdit(r.form, "", FUNC_FIELD_LENGTH, columns, 0);
    YEditSetValCallback(r.field, ValidateFuncCB, nullptr);
    YEditSetValueChangeCallback(r.field, FuncChangeCB, nullptr);
    YObjectSetResize(r.field, 1, 0);
    YEditSetFilter(r.field, FUNC_FIELD_FILTER, FUNC_FIELD_CHARS);
    YEditSetValidatedColors(r.field, bgc, white);
}

YOBJECT CurveRowsForm(YOBJECT parent) {
    curve_rows_scrolled = nullptr;
    new_curve_pb = nullptr;
    rows_box = YCreateRowForm(parent);
    Bg(rows_box);
    YObjectSetShadow(rows_box, 0, 0, 0);
    // no room above: empty, the form is nothing between the forms around it
    YObjectSetOffset(rows_box, 0, -1, -1, -1);
    return rows_box;
}

YOBJECT CurveReadOutsForm(YOBJECT parent) {
    read_out_lines.clear();
    read_outs = YCreateRowForm(parent);
    Bg(read_outs);
    YObjectSetShadow(read_outs, 0, 0, 0);
    YObjectSetOffset(read_outs, 0, -1, -1, -1);
    return read_outs;
}

void CurveRowsStart() {
    YObjectUnmap(rows_box);
    for (int ii = 2; ii < ExpressionCurves(*shown_plot); ii++) {
        LastRowBottom(kRowSpacing);
        curve_rows.push_back(CURVE_ROW{});
        CurveRowBuild(rows_box, ii);
    }
    RowsChanged();
}

void CurveRowsFit() {
    if (Count() <= 2) return;
    YObjectUnmap(rows_box);
    LastRowBottom(kRowSpacing);
    RowsChanged();
}

int NewCurveRow() {
    // an empty row past g with the keyboard is the row a new curve gets
    for (int ii = 2; ii < Count(); ii++)
        if (YEditValue(curve_rows[ii].field)[0] == '\0' &&
            YGetSelectedObject(YObjectParent(rows_box)) == curve_rows[ii].field)
            return ii;
    YObjectUnmap(rows_box);
    LastRowBottom(kRowSpacing);
    const int ii = AddCurve(shown_plot, CURVE_EXPRESSION);
    // (f's black may be the colour handle 0, which reads as none)
    PlotStateCurveColors(shown_plot);
    curve_rows.push_back(CURVE_ROW{});
    CurveRowBuild(RowsParent(), ii);
    RowsChanged();
    // the new row in sight, the keyboard in its field
    if (curve_rows_scrolled) YFormSetClipY(curve_rows_scrolled, 32767);
    const YOBJECT field = curve_rows[ii].field;
    YSelectObject(field);
    return ii;
}

void RemoveCurveRow(int ii) {
    if (ii < 2 || ii >= Count()) return;
    YObjectUnmap(rows_box);
    if (new_curve_pb && YObjectParent(new_curve_pb) == curve_rows[ii].form) new_curve_pb = nullptr;
    LastRowBottom(kRowSpacing);
    YObjectDestroy(curve_rows[ii].form);
    curve_rows.erase(curve_rows.begin() + ii);
    // the curve's point and read-out go before the curves after it move up
    CurveRemoved(ii);
    RemoveCurve(shown_plot, ii);
    PlotStateCurveColors(shown_plot);
    for (int k = ii; k < Count(); k++) ShowLook(k);
    RowsChanged();
    // the parameters only it read go with it; the plot is drawn without it
    ParamRowsUpdate();
    CurvesChanged();
}

// The field of a row emptied and left by a key, until its row goes (null
// once the field is destroyed some other way).
static YOBJECT left_empty;
static TIMEOUT_ID left_empty_step;

static void ForgetLeftEmptyCB(YOBJECT field, void *, void *) {
    if (field == left_empty) left_empty = nullptr;
}

// Whether field holds the keyboard in its window.
static bool HasKeyboard(YOBJECT field) {
    YOBJECT top = field;
    while (YObjectParent(top) && YObjectType(YObjectParent(top)) == T_FORM) top = YObjectParent(top);
    return YGetSelectedObject(top) == field;
}

static void RemoveLeftEmptyCB(TIMEOUT_ID, void *) {
    const YOBJECT field = left_empty;
    left_empty_step = 0;
    if (!field) return;
    YObjectRemoveDestroyCallback(field, ForgetLeftEmptyCB, nullptr);
    left_empty = nullptr;
    for (int ii = 2; ii < Count(); ii++)
        if (curve_rows[ii].field == field) {
            if (YEditValue(field)[0] == '\0' && !HasKeyboard(field)) RemoveCurveRow(ii);
            return;
        }
}

void RemoveCurveRowLater(YOBJECT field) {
    if (field != left_empty) {
        if (left_empty) YObjectRemoveDestroyCallback(left_empty, ForgetLeftEmptyCB, nullptr);
        YObjectAddDestroyCallback(field, ForgetLeftEmptyCB, nullptr);
        left_empty = field;
    }
    if (!left_empty_step) left_empty_step = YAddTimeout(0, RemoveLeftEmptyCB, nullptr);
}

void NewCurveKeyCB(YOBJECT, void *call_data, void *) {
    YEvent *pe = static_cast<YEvent *>(call_data);
    if (pe->type != E_KEY_PRESS) return;
    const CARD16 mods = pe->key.state & (STATE_SHIFT | STATE_CONTROL | STATE_ALT);
    if (pe->key.keycode != KEY_CTRL_N || mods != STATE_CONTROL) return;
    pe->type = 0;
    NewCurveRow();
}
