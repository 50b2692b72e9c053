// The sampled drawing: one evaluation per pixel column, joined by segments
// where the function does not jump between columns.
#include <cmath>

#include "join.h"
#include "plot.h"
#include "view.h"

// Whether the program stores into a variable: its values then depend on the
// order of the evaluations.
static bool Assigns(const Expression *e) {
    for (int i = 0; i < EXPR_PROGRAM_LENGTH && e->operat[i] != CODE_END; i++)
        if ((e->operat[i] & 0xFF00) == CODE_ASSIGN) return true;
    return false;
}

// The line from the previous point to (x, y) as the link says.
static inline void Line(const CURVE_SINK *sink, int ii, CURVE_LINK link, double x0, double y0, INT16 c0, INT16 r0,
                        double xm, double ym, double x, double y, INT16 c, INT16 r) {
    if (link == LINK_JOIN) {
        sink->segment(sink->ctx, ii, x0, y0, x, y, c0, r0, c, r);
    } else if (link == LINK_JOIN_THROUGH_MIDDLE) {
        INT16 cm = CurveColumnOf(xm), rm = CurveRowOf(ym);
        sink->segment(sink->ctx, ii, x0, y0, xm, ym, c0, r0, cm, rm);
        sink->segment(sink->ctx, ii, xm, ym, x, y, cm, rm, c, r);
    }
}

// One evaluation after the other, column and midpoint in turn: the order a
// program with an assignment sees.
static void DrawFunctionInOrder(int ii, Expression *e, int xa, int xb, const CURVE_SINK *sink) {
    int have_prev = 0;
    double prev_x = 0, prev_y = 0;
    INT16 prev_px = 0, prev_py = 0;
    CLOSER_LOOK look = {e, 0};
    for (int c = xa; c < xb; c++) {
        double x = XOfColumn(c), y;
        SetExprParameter(e, 'x', x);
        if (ComputeExpr(e, &y) != 0) {
            have_prev = 0;
            continue;
        }
        INT16 px = CurveColumnOf(x);
        INT16 py = CurveRowOf(y);
        if (have_prev) {
            double ym, xm = x - dx / 2;
            SetExprParameter(e, 'x', xm);
            bool ok = ComputeExpr(e, &ym) == 0;
            CURVE_LINK link = CurveLink(&look, prev_x, prev_y, prev_py, x, y, py, xm, ym, ok);
            Line(sink, ii, link, prev_x, prev_y, prev_px, prev_py, xm, ym, x, y, px, py);
        }
        have_prev = 1;
        prev_x = x;
        prev_y = y;
        prev_px = px;
        prev_py = py;
    }
}

int DrawFunctionTo(int ii, int xa, int xb, const CURVE_SINK *sink) {
    if (exact_drawing) return DrawExactTo(ii, xa, xb, sink);
    Expression *e = &expr[ii];
    if (Assigns(e)) {
        DrawFunctionInOrder(ii, e, xa, xb, sink);
        return 0;
    }
    // The same evaluations a row of columns at a time: first the columns,
    // then the midpoints of the pairs of columns that both have a value.
    enum { kRow = 512 };
    double xs[kRow], ys[kRow], mids[kRow], yms[kRow];
    signed char rc[kRow], mid_rc[kRow];
    int have_prev = 0;
    double prev_x = 0, prev_y = 0, last_x = e->parameter['x' - 'a'];
    INT16 prev_px = 0, prev_py = 0;
    CLOSER_LOOK look = {e, 0};
    for (int c0 = xa; c0 < xb; c0 += kRow) {
        int n = xb - c0 < kRow ? xb - c0 : kRow;
        for (int i = 0; i < n; i++) xs[i] = XOfColumn(c0 + i);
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
            INT16 px = CurveColumnOf(x);
            INT16 py = CurveRowOf(y);
            last_x = x;
            if (have_prev) {
                look.last_x = mids[m];
                CURVE_LINK link = CurveLink(&look, prev_x, prev_y, prev_py, x, y, py, mids[m], yms[m], mid_rc[m] == 0);
                Line(sink, ii, link, prev_x, prev_y, prev_px, prev_py, mids[m], yms[m], x, y, px, py);
                last_x = look.last_x;
                m++;
            }
            have_prev = 1;
            prev_x = x;
            prev_y = y;
            prev_px = px;
            prev_py = py;
        }
    }
    // x as the evaluations one after the other leave it
    SetExprParameter(e, 'x', last_x);
    return 0;
}
