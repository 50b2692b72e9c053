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
static void DrawFunctionInOrder(int ii, Expression *e, int xa, int xb, const CURVE_SINK *sink) {
    int have_prev = 0;
    double prev_x = 0, prev_y = 0;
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
            if (ComputeExpr(e, &ym) == 0 && Joins(prev_y, y, ym))
                sink->segment(sink->ctx, ii, prev_x, prev_y, x, y, prev_px, prev_py, px, py);
        }
        have_prev = 1;
        prev_x = x;
        prev_y = y;
        prev_px = px;
        prev_py = py;
    }
}

void DrawFunctionTo(int ii, int xa, int xb, const CURVE_SINK *sink) {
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
                if (mid_rc[m] == 0 && Joins(prev_y, y, yms[m]))
                    sink->segment(sink->ctx, ii, prev_x, prev_y, x, y, prev_px, prev_py, px, py);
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
