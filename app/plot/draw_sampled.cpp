// The sampled drawing: one evaluation per pixel column, joined by segments
// where the function does not jump between columns.
#include <cmath>

#include "plot.h"
#include "view.h"

void DrawAxes() {
    // compared before any conversion: a far-away axis may be out of any integer's range
    double c = std::floor(-xmin / dx + 0.5);
    if (0 <= c && c < wsize) YDrawLine(drawa, INT16(c), 0, INT16(c), hsize, bgc);
    double r = std::floor(-ymin / dy + 0.5);
    if (0 <= r && r < hsize) YDrawLine(drawa, 0, INT16(hsize - r), wsize, INT16(hsize - r), bgc);
}

// v kept within lo .. hi (NaN: hi), so that it converts to INT16 safely.
static INT16 Clamp(double v, double lo, double hi) {
    if (!(v <= hi)) return INT16(hi);
    return INT16(v < lo ? lo : v);
}

// Row of plot value y, kept within one area height above and below the
// area so that steep segments still leave it in the right direction.
static inline INT16 RowOf(double y) {
    return Clamp(hsize - std::floor((y - ymin) / dy + 0.5), -hsize, 2.0 * hsize);
}

// Column of plot value x.
static inline INT16 ColumnOf(double x) { return Clamp(std::floor((x - xmin) / dx + 0.5), -32768, 32767); }

// Whether the program stores into a variable: its values then depend on the
// order of the evaluations.
static bool Assigns(const Expression *e) {
    for (int i = 0; i < 64 && e->operat[i] != CODE_END; i++)
        if ((e->operat[i] & 0xFF00) == CODE_ASSIGN) return true;
    return false;
}

// Whether a curve's line goes on between two columns, and how.
enum Link { kBreak, kJoin, kJoinThroughMiddle };

// v kept within one plot height above and below the plot, where the rows
// are kept too: beyond that a curve only leaves the plot, however far it goes.
static double Held(double v) {
    const double h = ymax - ymin;
    return v < ymin - h ? ymin - h : v > ymax + h ? ymax + h : v;
}

// Evaluations beyond the one per column and the one halfway, in the order
// they happen; `last_x` is the last x evaluated.
struct CloserLook {
    Expression *e;
    double last_x;
    bool At(double x, double *y) {
        last_x = x;
        SetExprParameter(e, 'x', x);
        return ComputeExpr(e, y) == 0 && !std::isnan(*y);
    }
};

// How many times the closer look halves the gap between two columns before
// it calls a change that will not shrink a jump: the last piece is then a
// few ten-millionths of a column wide.
enum { kHalvings = 24 };

// Whether the line between (a, fa) and (b, fb), whose value halfway at m
// is fm (fm_ok: that evaluation succeeded), goes on: it does unless the
// function jumps (a pole, a step) or fails in between.
//
// The rule. The line goes on at once when the value halfway lies between
// the ends and each half takes at least a quarter of the change, as a
// continuous function's change is spread over a gap (LinkBetween), or when
// the three values lie within one row, where no line could hide anything.
// Otherwise look closer: keep the half whose ends differ more, evaluate at
// its middle, and test again. A continuous function's change shrinks with
// the gap, so within a few halvings the test passes; a jump keeps its size
// however small the gap gets, and after kHalvings the line breaks, as it
// does at once where an evaluation fails. So flat curves, rounding noise and
// peaks between columns never break the line, and at a peak or trough the
// line goes through the value halfway, drawn at its height. Values count as
// the rows count them, within one plot height of the plot: a curve leaving
// it steeply is no jump, and a piece wholly above or below shows nothing.
static Link __attribute__((noinline)) LookCloser(CloserLook *look, double a, double fa, INT16 ra, double b, double fb,
                                                 INT16 rb, double m, double fm, bool fm_ok) {
    if (!fm_ok || std::isnan(fa) || std::isnan(fb) || std::isnan(fm)) return kBreak;
    const double top = ymax + dy / 2, bottom = ymin - dy / 2;
    // wholly above or below the plot: nothing of it would show
    if ((fa > top && fb > top && fm > top) || (fa < bottom && fb < bottom && fm < bottom)) return kBreak;
    double l = a, r = b, fl = Held(fa), fr = Held(fb), fmid = Held(fm), mid = m;
    for (int k = 0;; k++) {
        double lo = fl < fr ? fl : fr, hi = fl < fr ? fr : fl;
        double least = fmid < lo ? fmid : lo, most = fmid > hi ? fmid : hi;
        if (most - least <= dy) break;
        const double left = std::fabs(fmid - fl), right = std::fabs(fr - fmid);
        if (fmid > lo && fmid < hi && 4 * (left < right ? left : right) >= left + right) break;
        if (k == kHalvings) return kBreak;
        if (left >= right) {
            r = mid;
            fr = fmid;
        } else {
            l = mid;
            fl = fmid;
        }
        mid = l + (r - l) / 2;
        double y;
        if (mid <= l || mid >= r || !look->At(mid, &y)) return kBreak;
        fmid = Held(y);
    }
    // the line runs through the value halfway when its row lies beyond both ends'
    if ((fm <= fa || fm <= fb) && (fm >= fa || fm >= fb)) return kJoin;
    const INT16 rm = RowOf(fm);
    return (rm < ra && rm < rb) || (rm > ra && rm > rb) ? kJoinThroughMiddle : kJoin;
}

// The common case of the rule above without a call.
static inline Link LinkBetween(CloserLook *look, double a, double fa, INT16 ra, double b, double fb, INT16 rb,
                               double m, double fm, bool fm_ok) {
    if (fm_ok) {
        const double lo = fa < fb ? fa : fb, hi = fa < fb ? fb : fa;
        if (fm > lo && fm < hi) {
            const double down = fm - lo, up = hi - fm;
            if (hi - lo <= dy || 4 * (down < up ? down : up) >= hi - lo) return kJoin;
        }
    }
    return LookCloser(look, a, fa, ra, b, fb, rb, m, fm, fm_ok);
}

// The line from the previous point to (x, y) as the link says.
static inline void Line(const CURVE_SINK *sink, int ii, Link link, double x0, double y0, INT16 c0, INT16 r0,
                        double xm, double ym, double x, double y, INT16 c, INT16 r) {
    if (link == kJoin) {
        sink->segment(sink->ctx, ii, x0, y0, x, y, c0, r0, c, r);
    } else if (link == kJoinThroughMiddle) {
        INT16 cm = ColumnOf(xm), rm = RowOf(ym);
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
    CloserLook look = {e, 0};
    for (int c = xa; c < xb; c++) {
        double x = c * dx + xmin, y;
        SetExprParameter(e, 'x', x);
        if (ComputeExpr(e, &y) != 0) {
            have_prev = 0;
            continue;
        }
        INT16 px = ColumnOf(x);
        INT16 py = RowOf(y);
        if (have_prev) {
            double ym, xm = x - dx / 2;
            SetExprParameter(e, 'x', xm);
            bool ok = ComputeExpr(e, &ym) == 0;
            Link link = LinkBetween(&look, prev_x, prev_y, prev_py, x, y, py, xm, ym, ok);
            Line(sink, ii, link, prev_x, prev_y, prev_px, prev_py, xm, ym, x, y, px, py);
        }
        have_prev = 1;
        prev_x = x;
        prev_y = y;
        prev_px = px;
        prev_py = py;
    }
}

void DrawFunctionTo(int ii, int xa, int xb, const CURVE_SINK *sink) {
    if (exact_drawing) {
        DrawExactTo(ii, xa, xb, sink);
        return;
    }
    Expression *e = &expr[ii];
    if (Assigns(e)) {
        DrawFunctionInOrder(ii, e, xa, xb, sink);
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
    CloserLook look = {e, 0};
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
            INT16 px = ColumnOf(x);
            INT16 py = RowOf(y);
            last_x = x;
            if (have_prev) {
                look.last_x = mids[m];
                Link link = LinkBetween(&look, prev_x, prev_y, prev_py, x, y, py, mids[m], yms[m], mid_rc[m] == 0);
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
}

// The plot on screen: the pixels of each segment in the curve's colour.
static void PixelSegment(void *, int ii, double, double, double, double, INT16 c0, INT16 r0, INT16 c1, INT16 r1) {
    YDrawLine(drawa, c0, r0, c1, r1, ii == 0 ? black : white);
}

static void PixelRun(void *, int ii, double, double, double, double, INT16 c, INT16 r_top, INT16 r_bottom) {
    YDrawLine(drawa, c, r_top, c, r_bottom, ii == 0 ? black : white);
}

void DrawFunction(int ii, int xa, int xb) {
    static const CURVE_SINK pixels = {PixelSegment, PixelRun, nullptr};
    DrawFunctionTo(ii, xa, xb, &pixels);
}
