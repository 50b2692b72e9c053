// CURVIXCB: the view of the plot, its mapping to pixels, the drawing of the
// axes and the curves, and the validation of the six fields.
#include "curvixcb.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>

#include "curvix.h"

// view state
double xmin, xmax, ymin, ymax;
INT16 wsize, hsize;
double dx, dy;
INT16 y_locked;
Expression expr[2];

void SetObjectText(YOBJECT obj, double val) {
    char text[32];
    std::snprintf(text, sizeof text, "%.5G", val);
    if (YObjectType(obj) == T_EDIT)
        YEditSetTextExt(obj, text, 1, 0);
    else
        YObjectSetText(obj, text);
}

// ---------------------------------------------------------------- plotting

// v kept within lo .. hi (NaN: hi), so that it converts to INT16 safely.
static INT16 Clamp(double v, double lo, double hi) {
    if (!(v <= hi)) return INT16(hi);
    return INT16(v < lo ? lo : v);
}

// Row of plot value y, kept within one area height above and below the
// area so that steep segments still leave it in the right direction.
static INT16 RowOf(double y) {
    return Clamp(hsize - std::floor((y - ymin) / dy + 0.5), -hsize, 2.0 * hsize);
}

// Whether the program stores into a variable: its values then depend on the
// order of the evaluations.
static bool Assigns(const Expression *e) {
    for (int i = 0; i < 64 && e->operat[i] != CODE_END; i++)
        if ((e->operat[i] & 0xFF00) == CODE_ASSIGN) return true;
    return false;
}

// The segment from the previous point to (px, py) is drawn only when the
// value halfway lies between its ends; otherwise the function jumps there (a
// pole or a step). Between two different ends it must lie strictly between
// them: halfway along a step the value is one of the ends.
static bool Joins(double prev_y, double y, double ym) {
    double lo = prev_y < y ? prev_y : y, hi = prev_y < y ? y : prev_y;
    return lo == hi ? ym == lo : lo < ym && ym < hi;
}

// One evaluation after the other, column and midpoint in turn: the order a
// program with an assignment sees.
static void DrawFunctionInOrder(YTColor color, Expression *e, int xa, int xb) {
    int have_prev = 0;
    double prev_y = 0;
    INT16 prev_px = 0, prev_py = 0;
    for (int c = xa; c < xb; c++) {
        double x = c * dx + xmin, y;
        SetExprParameter(e, 'x', x);
        if (ComputeExpr(e, &y) != 0) {
            have_prev = 0;
            continue;
        }
        INT16 px = Clamp(std::floor((x - xmin) / dx + 0.5), -32768, 32767);
        INT16 py = RowOf(y);
        if (have_prev) {
            double ym;
            SetExprParameter(e, 'x', x - dx / 2);
            if (ComputeExpr(e, &ym) == 0 && Joins(prev_y, y, ym)) YDrawLine(drawa, prev_px, prev_py, px, py, color);
        }
        have_prev = 1;
        prev_y = y;
        prev_px = px;
        prev_py = py;
    }
}

void DrawFunction(int ii, int xa, int xb) {
    YTColor color = ii == 0 ? black : white;
    Expression *e = &expr[ii];
    if (Assigns(e)) {
        DrawFunctionInOrder(color, e, xa, xb);
        return;
    }
    // The same evaluations a row of columns at a time: first the columns,
    // then the midpoints of the pairs of columns that both have a value.
    enum { kRow = 512 };
    double xs[kRow], ys[kRow], mids[kRow], yms[kRow];
    signed char rc[kRow], mid_rc[kRow];
    int have_prev = 0;
    double prev_y = 0, last_x = e->parameter['x' - 'a'];
    INT16 prev_px = 0, prev_py = 0;
    for (int c0 = xa; c0 < xb; c0 += kRow) {
        int n = xb - c0 < kRow ? xb - c0 : kRow;
        for (int i = 0; i < n; i++) xs[i] = (c0 + i) * dx + xmin;
        ComputeExprRow(e, 'x', xs, n, ys, rc);
        int m = 0;
        for (int i = 0; i < n; i++) {
            bool prev_ok = i == 0 ? have_prev != 0 : rc[i - 1] == 0;
            if (rc[i] == 0 && prev_ok) mids[m++] = xs[i] - dx / 2;
        }
        ComputeExprRow(e, 'x', mids, m, yms, mid_rc);
        m = 0;
        for (int i = 0; i < n; i++) {
            if (rc[i] != 0) {
                have_prev = 0;
                last_x = xs[i];
                continue;
            }
            double x = xs[i], y = ys[i];
            INT16 px = Clamp(std::floor((x - xmin) / dx + 0.5), -32768, 32767);
            INT16 py = RowOf(y);
            last_x = x;
            if (have_prev) {
                last_x = mids[m];
                if (mid_rc[m] == 0 && Joins(prev_y, y, yms[m])) YDrawLine(drawa, prev_px, prev_py, px, py, color);
                m++;
            }
            have_prev = 1;
            prev_y = y;
            prev_px = px;
            prev_py = py;
        }
    }
    // x as the evaluations one after the other leave it
    SetExprParameter(e, 'x', last_x);
}

void CheckYLock(int change_y1) {
    if (!y_locked) return;
    if (change_y1) {
        ymin = ymax - hsize * dx;
        SetObjectText(y1_e, ymin);
    } else {
        ymax = ymin + hsize * dx;
        SetObjectText(y2_e, ymax);
    }
    dy = (ymax - ymin) / hsize;
}

void DrawAreaResizeCB(YOBJECT, void *call_data, void *) {
    const DRAWAREA_PREF *pref = static_cast<const DRAWAREA_PREF *>(call_data);
    wsize = pref->new_w - 1;
    hsize = pref->new_h - 1;
    dx = (xmax - xmin) / wsize;
    dy = (ymax - ymin) / hsize;
    CheckYLock(0);
}

void DrawAreaExposeCB(YOBJECT, void *call_data, void *) {
    const YExposeEvent *pe = &static_cast<YEvent *>(call_data)->expose;
    // compared before any conversion: a far-away axis may be out of any integer's range
    double c = std::floor(-xmin / dx + 0.5);
    if (0 <= c && c < wsize) YDrawLine(drawa, INT16(c), 0, INT16(c), hsize, bgc);
    double r = std::floor(-ymin / dy + 0.5);
    if (0 <= r && r < hsize) YDrawLine(drawa, 0, INT16(hsize - r), wsize, INT16(hsize - r), bgc);
    if (YIsEditValidated(func1_e)) DrawFunction(0, pe->x, pe->x + pe->width);
    if (YIsEditValidated(func2_e)) DrawFunction(1, pe->x, pe->x + pe->width);
}

// ---------------------------------------------------------------- function fields

void ValidateFuncCB(YOBJECT edit, void *call_data, void *client_data) {
    EDIT_VAL *pev = static_cast<EDIT_VAL *>(call_data);
    int ii = int(reinterpret_cast<std::intptr_t>(client_data));
    if (pev->text[0] == '\0') {
        pev->text_validated = 0;
        return;
    }
    std::snprintf(expr[ii].buffer, sizeof expr[ii].buffer, "%s", pev->text);
    if (ParseExpr(&expr[ii]) != 0) {
        // the compiler's message may fill its whole buffer: cut what does not fit
        char msg[128];
        std::snprintf(msg, sizeof msg, "Error in function %c:\n%.*s", 'f' + ii, int(sizeof msg) - 22, serror);
        YMessageDialog("Error", msg, " Ok ", nullptr);
        pev->text_validated = 0;
        pev->focus_leave = 0;
        return;
    }
    pev->text_validated = 1;
    YObjectSetUserData(edit, reinterpret_cast<void *>(1));
    DrawFunction(ii, 0, YObjectWidth(drawa));
}

void FuncChangeCB(YOBJECT edit, void *, void *) {
    if (YObjectGetUserData(edit) == nullptr) return;
    YEditSetValidationStatus(edit, 0);
    YObjectRedraw(drawa);
    YObjectSetUserData(edit, nullptr);
}

// ---------------------------------------------------------------- range fields

// Whether the view stays resolvable with v stored through target; with the
// lock, a new y max moves y min instead of y max.
static bool ResolvableWith(const double *target, double v, int change_y1) {
    double x1 = xmin, x2 = xmax, y1 = ymin, y2 = ymax;
    if (target == &xmin) x1 = v;
    if (target == &xmax) x2 = v;
    if (target == &ymin) y1 = v;
    if (target == &ymax) y2 = v;
    if (y_locked && change_y1) y1 = y2 - hsize * ((x2 - x1) / wsize);
    return ViewResolvable(x1, x2, y1, y2) != 0;
}

// The pattern of the four range checks: v = the text's value (empty: 0);
// when accepted it is stored through target, else the message is shown and
// the selection stays in the field.
static void ValidateRange(EDIT_VAL *pev, bool ok, const char *message, double v, double *target,
                          int is_y, int change_y1) {
    if (!ok) {
        YMessageDialog("Error", message, "Ok", nullptr);
        pev->focus_leave = 0;
        pev->text_validated = 0;
        return;
    }
    if (!ResolvableWith(target, v, change_y1)) {
        // a range narrower than doubles resolve, or not finite: refused
        // like any other mistake, without a message of its own
        YBeep();
        pev->focus_leave = 0;
        pev->text_validated = 0;
        return;
    }
    *target = v;
    if (is_y)
        dy = (ymax - ymin) / hsize;
    else
        dx = (xmax - xmin) / wsize;
    pev->text_validated = 1;
    CheckYLock(change_y1);
    YObjectRedraw(drawa);
}

void ValidateX1CB(YOBJECT, void *call_data, void *) {
    EDIT_VAL *pev = static_cast<EDIT_VAL *>(call_data);
    double v = std::atof(pev->text);
    ValidateRange(pev, v < xmax, "x1 must be smaller\nthan x2!!!", v, &xmin, 0, 0);
}

void ValidateX2CB(YOBJECT, void *call_data, void *) {
    EDIT_VAL *pev = static_cast<EDIT_VAL *>(call_data);
    double v = std::atof(pev->text);
    ValidateRange(pev, v > xmin, "x2 must be bigger\nthan x1!!!", v, &xmax, 0, 0);
}

void ValidateY1CB(YOBJECT, void *call_data, void *) {
    EDIT_VAL *pev = static_cast<EDIT_VAL *>(call_data);
    double v = std::atof(pev->text);
    ValidateRange(pev, v < ymax, "y1 must be smaller\nthan y2!!!", v, &ymin, 1, 0);
}

void ValidateY2CB(YOBJECT, void *call_data, void *) {
    EDIT_VAL *pev = static_cast<EDIT_VAL *>(call_data);
    double v = std::atof(pev->text);
    ValidateRange(pev, v > ymin, "y2 must be bigger\nthan y1!!!", v, &ymax, 1, 1);
}

void LockYCB(YOBJECT, INT32 state, void *) {
    y_locked = INT16(state);
    CheckYLock(0);
    if (y_locked) YObjectRedraw(drawa);
}
