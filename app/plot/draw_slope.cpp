// The derivative of a curve drawn: its slopes, carried exactly along the
// curve's expression (calc's slopes), sampled once per column and joined
// where the interval evaluator of slopes finds the slope defined and
// continuous between the two columns; or exactly, each column inked over
// the rows the enclosure of the slope reaches there. Always dashed: a
// derivative never passes for a curve of its own.
#include <algorithm>
#include <cmath>

#include "calc_interval.h"
#include "plot.h"
#include "plot_state.h"

namespace {

// Along a line, ink for kDash pixels, then a gap of kGap; in the exact
// drawing, ink in kDashColumns columns out of each kDashPeriod.
constexpr double kDash = 6, kGap = 4;
constexpr int kDashColumns = 4, kDashPeriod = 7;

// Segments of the derivative as dashes to the sink, the dashes' pattern
// going on from one segment to the next along a line.
struct Dashes {
    const PLOT_VIEW *v;
    const CURVE_SINK *sink;
    int ii;
    double along = 0;  // pixels into the pattern of the line drawn so far

    // y kept within a plot height above and below: far-off values are
    // where the line leaves the plot, as the pixels draw it
    double Kept(double y) const {
        const double h = v->ymax - v->ymin;
        return std::clamp(y, v->ymin - h, v->ymax + h);
    }
    void Segment(double x0, double y0, double x1, double y1) {
        y0 = Kept(y0);
        y1 = Kept(y1);
        const double len = std::hypot(ColumnAt(*v, x1) - ColumnAt(*v, x0), RowAt(*v, y1) - RowAt(*v, y0));
        if (!(len > 0)) return;
        for (double t = 0; t < len;) {
            const double in = std::fmod(along, kDash + kGap);
            const double step = std::min(len - t, in < kDash ? kDash - in : kDash + kGap - in);
            if (in < kDash) {
                const double a = t / len, b = (t + step) / len;
                const double xa = x0 + (x1 - x0) * a, ya = y0 + (y1 - y0) * a;
                const double xb = x0 + (x1 - x0) * b, yb = y0 + (y1 - y0) * b;
                sink->segment(sink->ctx, ii, xa, ya, xb, yb, CurveColumnOf(*v, xa), CurveRowOf(*v, ya),
                              CurveColumnOf(*v, xb), CurveRowOf(*v, yb));
            }
            t += step;
            along += step;
        }
    }
    void Break() { along = 0; }
};

// Whether the slope is proven defined and without a jump from xs[a] to
// xs[b], for each pair of neighbours in between: joined[i] for xs[i - 1] ..
// xs[i]. A whole stretch at once, halved only where the proof fails there.
void ProveStretch(const Expression *e, const double *xs, int a, int b, bool *joined) {
    CalcInterval value, slope;
    ComputeExprSlopeInterval(e, 'x', xs[a], xs[b], &value, &slope);
    if (slope.whole && slope.cont) {
        for (int i = a + 1; i <= b; i++) joined[i] = true;
        return;
    }
    if (b - a == 1) {
        joined[b] = false;
        return;
    }
    const int mid = a + (b - a) / 2;
    ProveStretch(e, xs, a, mid, joined);
    ProveStretch(e, xs, mid, b, joined);
}

void DrawSlopeSampled(PLOT_STATE *st, int ii, int xa, int xb, const CURVE_SINK *sink) {
    const PLOT_VIEW &v = *st;
    // its curve's record stays as the drawing left it
    Expression e = st->curves[st->curves[ii].source].expr;
    Dashes dashes{&v, sink, ii};
    enum { kRow = 512 };
    double xs[kRow], ys[kRow], slopes[kRow];
    signed char rc[kRow];
    bool joined[kRow];
    bool have_prev = false;
    double prev_x = 0, prev_s = 0;
    for (int c0 = xa; c0 < xb; c0 += kRow) {
        const int n = std::min(xb - c0, int(kRow));
        for (int i = 0; i < n; i++) xs[i] = XOfColumn(v, c0 + i);
        ComputeExprSlopeRow(&e, 'x', xs, n, ys, slopes, rc);
        if (n > 1) ProveStretch(&e, xs, 0, n - 1, joined);
        for (int i = 0; i < n; i++) {
            if (rc[i] != 0 || !std::isfinite(slopes[i])) {
                have_prev = false;
                dashes.Break();
                continue;
            }
            if (have_prev) {
                // joined only where the slope is proven defined and without a jump in between
                bool proven = i > 0 && joined[i];
                if (i == 0) {  // the pair across two rows of columns
                    CalcInterval value, slope;
                    ComputeExprSlopeInterval(&e, 'x', prev_x, xs[i], &value, &slope);
                    proven = slope.whole && slope.cont;
                }
                if (proven)
                    dashes.Segment(prev_x, prev_s, xs[i], slopes[i]);
                else
                    dashes.Break();
            }
            have_prev = true;
            prev_x = xs[i];
            prev_s = slopes[i];
        }
    }
}

// The rows the slope reaches over lo .. hi, inked in column c: pieces the
// enclosure finds defined and continuous, halved while it is wider than
// the column's rows tell apart (at most a few times).
void InkSlope(const PLOT_VIEW &v, const Expression *e, int ii, int c, double lo, double hi, int depth,
              const CURVE_SINK *sink) {
    CalcInterval value, slope;
    ComputeExprSlopeInterval(e, 'x', lo, hi, &value, &slope);
    if (!slope.some) return;
    const bool sound = slope.whole && slope.cont && std::isfinite(slope.lo) && std::isfinite(slope.hi);
    const double rows = (slope.hi - slope.lo) / v.dy;
    if (depth < 6 && (!sound || rows > 2)) {
        const double mid = lo + (hi - lo) / 2;
        if (mid > lo && mid < hi) {
            InkSlope(v, e, ii, c, lo, mid, depth + 1, sink);
            InkSlope(v, e, ii, c, mid, hi, depth + 1, sink);
            return;
        }
    }
    if (!sound) return;
    const INT16 top = CurveRowOf(v, slope.hi), bottom = CurveRowOf(v, slope.lo);
    if (bottom < 0 || top > v.hsize) return;
    sink->run(sink->ctx, ii, lo, hi, slope.lo, slope.hi, INT16(c), std::max<INT16>(top, 0),
              std::min<INT16>(bottom, v.hsize));
}

void DrawSlopeExact(PLOT_STATE *st, int ii, int xa, int xb, const CURVE_SINK *sink) {
    const PLOT_VIEW &v = *st;
    const Expression *e = &st->curves[st->curves[ii].source].expr;
    for (int c = xa; c < xb; c++) {
        if ((c % kDashPeriod + kDashPeriod) % kDashPeriod >= kDashColumns) continue;
        InkSlope(v, e, ii, c, XOfColumn(v, c - 0.5), XOfColumn(v, c + 0.5), 0, sink);
    }
}

}  // namespace

void DrawDerivativeTo(PLOT_STATE *st, int ii, int xa, int xb, const CURVE_SINK *sink) {
    if (st->exact_drawing)
        DrawSlopeExact(st, ii, xa, xb, sink);
    else
        DrawSlopeSampled(st, ii, xa, xb, sink);
}
