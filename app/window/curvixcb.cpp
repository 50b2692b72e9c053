// CURVIXCB: the plot's resize and expose, the lock, and the validation of
// the six fields.
#include "curvixcb.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>

#include "curve_rows.h"
#include "curvix.h"
#include "marked_areas.h"
#include "param_rows.h"

void SetObjectText(YOBJECT obj, double val) {
    char text[32];
    std::snprintf(text, sizeof text, "%.5G", val);
    if (YObjectType(obj) == T_EDIT)
        YEditSetTextExt(obj, text, 1, 0);
    else
        YObjectSetText(obj, text);
}

void CheckYLock(int change_y1) {
    if (!shown_plot->y_locked) return;
    if (change_y1) {
        shown_plot->ymin = shown_plot->ymax - shown_plot->hsize * shown_plot->dx;
        SetObjectText(y1_e, shown_plot->ymin);
    } else {
        shown_plot->ymax = shown_plot->ymin + shown_plot->hsize * shown_plot->dx;
        SetObjectText(y2_e, shown_plot->ymax);
    }
    ScaleY(*shown_plot);
}

void DrawAreaResizeCB(YOBJECT, void *call_data, void *) {
    const DRAWAREA_PREF *pref = static_cast<const DRAWAREA_PREF *>(call_data);
    ViewSetPlotSize(*shown_plot, pref->new_w, pref->new_h);
    // the lock moved the y range's top: its field shows it
    if (shown_plot->y_locked) SetObjectText(y2_e, shown_plot->ymax);
}

int expose_joins_edges = 0;

void DrawAreaExposeCB(YOBJECT, void *call_data, void *) {
    const YExposeEvent *pe = &static_cast<YEvent *>(call_data)->expose;
    int xa = pe->x, xb = pe->x + pe->width;
    // a part of the plot (a ring's place, however many marks it gathered)
    // is drawn one column past its edges, so that the segments crossing
    // them stay whole
    if (expose_joins_edges || xa > 0 || xb <= shown_plot->wsize) {
        xa = xa > 0 ? xa - 1 : 0;
        xb = xb <= shown_plot->wsize ? xb + 1 : xb;
    }
    PLOT_PIXELS pixels;
    PlotPixels(shown_plot, drawa, &pixels);
    DrawPlot(shown_plot, &pixels.out, xa, xb, nullptr);
    DrawPlotMarks();
}

// ---------------------------------------------------------------- function fields

void ValidateFuncCB(YOBJECT edit, void *call_data, void *) {
    EDIT_VAL *pev = static_cast<EDIT_VAL *>(call_data);
    const int ii = CurveOfWidget(edit);
    if (ii < 0) return;
    PLOT_CURVE &curve = shown_plot->curves[ii];
    if (pev->text[0] == '\0' && ii >= 2 && pev->focus_lost) {
        // a row past g left empty goes
        RemoveCurveRow(ii);
        return;
    }
    if (pev->text[0] == '\0') {
        pev->text_validated = 0;
        // no curve: nothing of it is drawn or a parameter
        curve.shown = 0;
        curve.text.clear();
        curve.param_letters = 0;
        ParamRowsUpdate();
        // its read-out goes with it
        CurveEntered(ii);
        // a row past g left by Tab or an arrow goes as one left by a click
        if (ii >= 2 && pev->key != 0 && pev->key != KEY_ENTER) RemoveCurveRowLater(edit);
        return;
    }
    Expression *e = &curve.expr;
    std::snprintf(e->buffer, sizeof e->buffer, "%s", pev->text);
    if (ParseExpr(e) != 0) {
        curve.shown = 0;
        // the compiler's message may fill its whole buffer: cut what does not fit
        char msg[128];
        std::snprintf(msg, sizeof msg, "Error in function %s:\n%.*s", curve.name.c_str(),
                      int(sizeof msg) - 21 - int(curve.name.size()), serror);
        YMessageDialog("Error", msg, " Ok ", nullptr);
        pev->text_validated = 0;
        pev->focus_leave = 0;
        return;
    }
    pev->text_validated = 1;
    YObjectSetUserData(edit, reinterpret_cast<void *>(1));
    curve.text = pev->text;
    // its parameters, with their values, before it is drawn
    curve.param_letters = ParamLettersOf(e);
    ParamRowsUpdate();
    // the curve shows at once: the field counts as validated from now on,
    // and the plot is drawn again with it
    shown_plot->curves[ii].shown = 1;
    YEditSetValidationStatus(edit, 1);
    // drawn, and the read-out shows it where it showed the old one
    CurveEntered(ii);
}

void FuncChangeCB(YOBJECT edit, void *, void *) {
    if (YObjectGetUserData(edit) == nullptr) return;
    // the text changed: the curve is no longer what the field shows
    const int ii = CurveOfWidget(edit);
    if (ii >= 0) shown_plot->curves[ii].shown = 0;
    YEditSetValidationStatus(edit, 0);
    YObjectRedraw(drawa);
    YObjectSetUserData(edit, nullptr);
}

// ---------------------------------------------------------------- range fields

// The number field a key's check refused last, while its text stays as it
// was then; null when there is none.
static YOBJECT refused_by_key;

// The range fields take numbers as they show them: digits, a sign at the
// start, one decimal point, and an exponent ('e' or 'E' after a digit, a
// sign right after it). The filter lets the characters through; this
// judges each one typed in its place; a change also ends a refusal's
// silence on leaving (RefuseEntry).
void RangeChangeCB(YOBJECT edit, void *call_data, void *) {
    EDIT_CHANGE *ch = static_cast<EDIT_CHANGE *>(call_data);
    if (edit == refused_by_key) refused_by_key = nullptr;
    if (ch->ins_len != 1) return;
    const char c = ch->ins_text[0];
    if (!std::strchr(RANGE_FIELD_CHARS, c)) return;
    // the text as it would be
    char text[64];
    const int len = int(std::strlen(ch->text));
    if (len + 1 >= int(sizeof text) || ch->pos < 0 || ch->pos + ch->del_len > len) return;
    std::memcpy(text, ch->text, std::size_t(ch->pos));
    text[ch->pos] = c;
    std::strcpy(text + ch->pos + 1, ch->text + ch->pos + ch->del_len);
    const int at = ch->pos;
    const char *e = std::strpbrk(text, "eE");
    const int exp_at = e ? int(e - text) : -1;
    bool ok;
    if (c == '+' || c == '-') {
        ok = at == 0 || text[at - 1] == 'e' || text[at - 1] == 'E';
    } else if (c == '.') {
        ok = !std::strchr(ch->text, '.') && (exp_at < 0 || at < exp_at);
    } else {
        ok = exp_at == at && !std::strpbrk(text + at + 1, "eE") && at > 0 &&
             std::isdigit(static_cast<unsigned char>(text[at - 1]));
    }
    if (!ok) {
        YBeep();
        ch->accept = EDIT_CHANGE_CANCEL;
    }
}

void RefuseEntry(YOBJECT field, EDIT_VAL *pev, const char *message) {
    pev->focus_leave = 0;
    pev->text_validated = 0;
    if (pev->focus_lost && field == refused_by_key) {
        // the same mistake, told a moment ago: the field is being left (a
        // click elsewhere, perhaps to mend the other end), not entered again
        refused_by_key = nullptr;
        return;
    }
    refused_by_key = pev->focus_lost ? nullptr : field;
    if (message)
        YMessageDialog("Error", message, "Ok", nullptr);
    else
        YBeep();
}

void ForgetRefusal(YOBJECT field) {
    if (field == refused_by_key) refused_by_key = nullptr;
}

// Whether the view stays resolvable with v stored through target; with the
// lock, a new y max moves y min instead of y max.
static bool ResolvableWith(const double *target, double v, int change_y1) {
    double x1 = shown_plot->xmin, x2 = shown_plot->xmax, y1 = shown_plot->ymin, y2 = shown_plot->ymax;
    if (target == &shown_plot->xmin) x1 = v;
    if (target == &shown_plot->xmax) x2 = v;
    if (target == &shown_plot->ymin) y1 = v;
    if (target == &shown_plot->ymax) y2 = v;
    if (shown_plot->y_locked && change_y1) y1 = y2 - shown_plot->hsize * ((x2 - x1) / shown_plot->wsize);
    return ViewResolvable(*shown_plot, x1, x2, y1, y2) != 0;
}

// The pattern of the four range checks: v = the text's value (empty: 0);
// when accepted it is stored through target, else the message is shown and
// the selection stays in the field.
static void ValidateRange(YOBJECT field, EDIT_VAL *pev, bool ok, const char *message, double v, double *target,
                          int is_y, int change_y1) {
    if (!ok) {
        RefuseEntry(field, pev, message);
        return;
    }
    if (!ResolvableWith(target, v, change_y1)) {
        // a range narrower than doubles resolve, or not finite: refused
        // like any other mistake, without a message of its own
        RefuseEntry(field, pev, nullptr);
        return;
    }
    *target = v;
    if (is_y)
        ScaleY(*shown_plot);
    else
        ScaleX(*shown_plot);
    pev->text_validated = 1;
    CheckYLock(change_y1);
    ViewChanged();
}

void ValidateX1CB(YOBJECT edit, void *call_data, void *) {
    EDIT_VAL *pev = static_cast<EDIT_VAL *>(call_data);
    double v = std::atof(pev->text);
    ValidateRange(edit, pev, v < shown_plot->xmax, "x1 must be smaller\nthan x2!!!", v, &shown_plot->xmin, 0, 0);
}

void ValidateX2CB(YOBJECT edit, void *call_data, void *) {
    EDIT_VAL *pev = static_cast<EDIT_VAL *>(call_data);
    double v = std::atof(pev->text);
    ValidateRange(edit, pev, v > shown_plot->xmin, "x2 must be bigger\nthan x1!!!", v, &shown_plot->xmax, 0, 0);
}

void ValidateY1CB(YOBJECT edit, void *call_data, void *) {
    EDIT_VAL *pev = static_cast<EDIT_VAL *>(call_data);
    double v = std::atof(pev->text);
    ValidateRange(edit, pev, v < shown_plot->ymax, "y1 must be smaller\nthan y2!!!", v, &shown_plot->ymin, 1, 0);
}

void ValidateY2CB(YOBJECT edit, void *call_data, void *) {
    EDIT_VAL *pev = static_cast<EDIT_VAL *>(call_data);
    double v = std::atof(pev->text);
    ValidateRange(edit, pev, v > shown_plot->ymin, "y2 must be bigger\nthan y1!!!", v, &shown_plot->ymax, 1, 1);
}

// Set while a view of the history is shown, or a refused lock is switched
// back off: the toggle follows, and its callback then only notes the state.
static int showing_history = 0;

void LockYCB(YOBJECT button, INT32 state, void *) {
    shown_plot->y_locked = INT16(state);
    if (showing_history) return;
    if (shown_plot->y_locked && !ViewResolvable(*shown_plot, shown_plot->xmin, shown_plot->xmax, shown_plot->ymin, shown_plot->ymax)) {
        // the y range the lock would make is one doubles cannot show (its
        // ends the same, or past the largest double): refused
        YBeep();
        showing_history = 1;
        YTButtonSetActivationStatus(button, 0);
        showing_history = 0;
        shown_plot->y_locked = 0;
        return;
    }
    CheckYLock(0);
    if (shown_plot->y_locked) {
        ViewChanged();
        return;
    }
    // switching it off changes no range: nothing to redraw
    const VIEW_RANGES v = CurrentView();
    HistoryRecord(&v);
}

// ---------------------------------------------------------------- the views

VIEW_RANGES CurrentView() {
    return VIEW_RANGES{shown_plot->xmin,     shown_plot->xmax,   shown_plot->ymin,  shown_plot->ymax,
                       shown_plot->y_locked, shown_plot->area_on, shown_plot->area_a, shown_plot->area_b};
}

// The scale of the new view, its four fields and the lock.
void ShowRanges() {
    ViewScale(*shown_plot);
    SetObjectText(x1_e, shown_plot->xmin);
    SetObjectText(x2_e, shown_plot->xmax);
    SetObjectText(y2_e, shown_plot->ymax);
    SetObjectText(y1_e, shown_plot->ymin);
    CheckYLock(0);
}

void ViewChanged() {
    const VIEW_RANGES v = CurrentView();
    HistoryRecord(&v);
    YObjectRedraw(drawa);
}

void GoToView(const VIEW_RANGES *v) {
    showing_history = 1;
    if (YTButtonGetActivationStatus(y_x_tb) != (v->y_locked ? 1 : 0))
        YTButtonSetActivationStatus(y_x_tb, INT16(v->y_locked ? 1 : 0));
    showing_history = 0;
    shown_plot->y_locked = INT16(v->y_locked ? 1 : 0);
    shown_plot->xmin = v->xmin;
    shown_plot->xmax = v->xmax;
    shown_plot->ymin = v->ymin;
    shown_plot->ymax = v->ymax;
    SetAreaMarks(shown_plot, v->area_on, v->area_a, v->area_b);
    // the plot may have another size than when the view was left: the
    // scale and the lock are taken anew
    ShowRanges();
    YObjectRedraw(drawa);
    ShowRatesLine();
}
