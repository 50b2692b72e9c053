// The sampled drawing: one evaluation per pixel column, joined by segments
// where the function does not jump between columns.
#include <cmath>

#include "join.h"
#include "plot.h"

// Whether the program stores into a variable: its values then depend on the
// order of the evaluations.
static bool Assigns(const Expression *e) {
    for (int i = 0; i < EXPR_PROGRAM_LENGTH && e->operat[i] != CODE_END; i++)
        if ((e->operat[i] & 0xFF00) == CODE_ASSIGN) return true;
    return false;
}

// The line from the previous point to (x, y) as the link says.
static inline void Line(const PLOT_VIEW &v, const CURVE_SINK *sink, int ii, CURVE_LINK link, double x0, double y0, INT16 c0, INT16 r0,
                        double xm, double ym, double x, double y, INT16 c, INT16 r) {
    if (link == LINK_JOIN) {
        sink->segment(sink->ctx, ii, x0, y0, x, y, c0, r0, c, r);
    } else if (link == LINK_JOIN_THROUGH_MIDDLE) {
        INT16 cm = CurveColumnOf(v, xm), rm = CurveRowOf(v, ym);
        sink->segment(sink->ctx, ii, x0, y0, xm, ym, c0, r0, cm, rm);
        sink->segment(sink->ctx, ii, xm, ym, x, y, cm, rm, c, r);
    }
}

// One evaluation after the other, column and midpoint in turn: the order a
// program with an assignment sees.
static void DrawFunctionInOrder(const PLOT_VIEW &v, int ii, Expression *e, int xa, int xb, const CURVE_SINK *sink) {
    int have_prev = 0;
    double prev_x = 0, prev_y = 0;
    INT16 prev_px = 0, prev_py = 0;
    CLOSER_LOOK look = {&v, e, 0};
    for (int c = xa; c < xb; c++) {
        double x = XOfColumn(v, c), y;
        SetExprParameter(e, 'x', x);
        if (ComputeExpr(e, &y) != 0) {
            have_prev = 0;
            continue;
        }
        INT16 px = CurveColumnOf(v, x);
        INT16 py = CurveRowOf(v, y);
        if (have_prev) {
            double ym, xm = x - v.dx / 2;
            SetExprParameter(e, 'x', xm);
            bool ok = ComputeExpr(e, &ym) == 0;
            CURVE_LINK link = CurveLink(&look, prev_x, prev_y, prev_py, x, y, py, xm, ym, ok);
            Line(v, sink, ii, link, prev_x, prev_y, prev_px, prev_py, xm, ym, x, y, px, py);
        }
        have_prev = 1;
        prev_x = x;
        prev_y = y;
        prev_px = px;
        prev_py = py;
    }
}

void DrawFunctionTo(PLOT_STATE *st, int ii, int xa, int xb, const CURVE_SINK *sink) {
    st->curves[ii].kind->draw(st, ii, xa, xb, sink);
}

void DrawSampledTo(PLOT_STATE *st, int ii, int xa, int xb, const CURVE_SINK *sink) {
    const PLOT_VIEW &v = *st;
    Expression *e = &st->curves[ii].expr;
    if (Assigns(e)) {
        DrawFunctionInOrder(v, ii, e, xa, xb, sink);
        return;
    }
    // The same evaluations a row of columns at a time: first the columns,
    // then the midpoints of the pairs of columns that both have a value.
    enum { kRow = 512 };
    double xs[kRow], ys[kRow], mids[kRow], yms[kRow];
    signed char rc[kRow], mid_rc[kRow];
    int have_prev = 0;
    double prev_x = 0, prev_y = 0, last_x = e->parameter['x' - 'a'];
    INT16 prev_px = 0, prev_py = 0;
    CLOSER_LOOK look = {&v, e, 0};
    for (int c0 = xa; c0 < xb; c0 += kRow) {
        int n = xb - c0 < kRow ? xb - c0 : kRow;
        for (int i = 0; i < n; i++) xs[i] = XOfColumn(v, c0 + i);
        ComputeExprRow(e, 'x', xs, n, ys, rc);
        int m = 0;
        for (int i = 0; i < n; i++) {
            bool prev_ok = i == 0 ? have_prev != 0 : rc[i - 1] == 0;
            if (rc[i] == 0 && prev_ok) mids[m++] = xs[i] - v.dx / 2;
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
            INT16 px = CurveColumnOf(v, x);
            INT16 py = CurveRowOf(v, y);
            last_x = x;
            if (have_prev) {
                look.last_x = mids[m];
                CURVE_LINK link = CurveLink(&look, prev_x, prev_y, prev_py, x, y, py, mids[m], yms[m], mid_rc[m] == 0);
                Line(v, sink, ii, link, prev_x, prev_y, prev_px, prev_py, mids[m], yms[m], x, y, px, py);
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
}
