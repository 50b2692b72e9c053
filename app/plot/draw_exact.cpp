// The exact drawing: each pixel column stands for the x interval around its
// x, and the curve's ink in it goes on exactly the rows the function reaches
// there. The interval evaluator gives an enclosure of every value over a
// piece of the column; a piece whose enclosure may hold rows the function
// does not reach is halved and its halves evaluated again, down to
// 1/2^kDepth of a column. Rows reached by pieces where the function is
// continuous are joined into one run (between two values it takes every
// value in between); where it jumps, the runs stay apart.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "calc_interval.h"
#include "plot.h"
#include "view.h"

namespace {

// How deep a column is split: a jump is narrowed down to 1/65536 of a
// column. At most kBudget pieces of one column are evaluated: beyond that
// (a function that jumps all over a column without filling it) a piece is
// inked over its whole enclosure, which holds its values all the same.
enum { kDepth = 16, kBudget = 1024 };

// A value of the function at one x, as the point evaluator gives it.
struct Point {
    double y;
    bool ok;
};

// Ink of one piece: its rows and the values they stand for.
struct Ink {
    INT16 top, bottom;
    double lo, hi;
};

struct ExactColumn {
    Expression *e;
    int ii;
    double bottom_y, top_y;           // the plot's lower and upper edge in plot units
    std::vector<std::uint64_t> rows;  // rows of this column with ink
    std::vector<Ink> ink;
    int evaluations = 0;  // of this column's pieces

    double Held(double y) const { return y < bottom_y ? bottom_y : y > top_y ? top_y : y; }
    INT16 Row(double y) const {
        const double r = PixelRowOf(y);
        return INT16(r < 0 ? 0 : r > hsize ? hsize : r);
    }
    bool Inked(int r) const { return rows[r >> 6] >> (r & 63) & 1; }

    // Every row of lo .. hi (within the plot) has ink already.
    bool Covered(double lo, double hi) const {
        for (int r = Row(Held(hi)), bottom = Row(Held(lo)); r <= bottom; r++)
            if (!Inked(r)) return false;
        return true;
    }
    void Mark(double lo, double hi) {
        if (!(hi >= bottom_y && lo <= top_y && lo <= hi)) return;
        lo = Held(lo);
        hi = Held(hi);
        Ink k = {Row(hi), Row(lo), lo, hi};
        for (int r = k.top; r <= k.bottom; r++) rows[r >> 6] |= std::uint64_t(1) << (r & 63);
        ink.push_back(k);
    }

    // The enclosure lies within a quarter of a row of the values at the
    // piece's ends (or is itself that thin): the ink can stray from the rows
    // the function reaches by no more than that.
    bool Tight(const CalcInterval &v, Point l, Point r) const {
        const double tol = dy / 4, lo = Held(v.lo), hi = Held(v.hi);
        if (hi - lo <= tol) return true;
        if (!l.ok || !r.ok) return false;
        const double end_lo = Held(std::min(l.y, r.y)), end_hi = Held(std::max(l.y, r.y));
        return lo >= end_lo - tol && hi <= end_hi + tol;
    }

    Point At(double x) {
        Point p;
        SetExprParameter(e, 'x', x);
        p.ok = ComputeExpr(e, &p.y) == 0 && !std::isnan(p.y);
        return p;
    }

    void Piece(double l, double r, Point pl, Point pr, int depth) {
        CalcInterval v;
        ComputeExprInterval(e, 'x', l, r, &v);
        if (!v.some || !(v.hi >= bottom_y && v.lo <= top_y) || Covered(v.lo, v.hi)) return;
        if ((v.whole && v.cont && Tight(v, pl, pr)) || ++evaluations > kBudget) {
            Mark(v.lo, v.hi);
            return;
        }
        const double m = l + (r - l) / 2;
        if (depth == kDepth || m <= l || m >= r) {
            if (v.cont) {
                // defined on part of the piece only, but without a jump there
                Mark(v.lo, v.hi);
            } else {
                // a jump inside a piece this narrow: the values on either
                // side of it, at the ends where the function is defined (an
                // end on a pole holds everything and nothing)
                for (double x : {l, r}) {
                    CalcInterval w;
                    ComputeExprInterval(e, 'x', x, x, &w);
                    if (w.whole) Mark(w.lo, w.hi);
                }
            }
            return;
        }
        const Point pm = At(m);
        Piece(l, m, pl, pm, depth + 1);
        Piece(m, r, pm, pr, depth + 1);
    }

    // The column's ink as runs, those sharing a row joined, top to bottom.
    void Emit(const CURVE_SINK *sink, INT16 c, double x_lo, double x_hi) {
        std::sort(ink.begin(), ink.end(), [](const Ink &a, const Ink &b) { return a.top < b.top; });
        for (size_t i = 0; i < ink.size();) {
            Ink run = ink[i++];
            while (i < ink.size() && ink[i].top <= run.bottom) {
                run.bottom = std::max(run.bottom, ink[i].bottom);
                run.lo = std::min(run.lo, ink[i].lo);
                run.hi = std::max(run.hi, ink[i].hi);
                i++;
            }
            sink->run(sink->ctx, ii, x_lo, x_hi, run.lo, run.hi, c, run.top, run.bottom);
        }
        ink.clear();
        std::fill(rows.begin(), rows.end(), 0);
        evaluations = 0;
    }
};

}  // namespace

void DrawExactTo(int ii, int xa, int xb, const CURVE_SINK *sink) {
    Expression *e = &expr[ii];
    // the record is left as it was: only the drawing's own evaluations set x
    double saved[26];
    std::memcpy(saved, e->parameter, sizeof saved);
    ExactColumn col;
    col.e = e;
    col.ii = ii;
    col.bottom_y = ymin - dy / 2;
    col.top_y = ymax + dy / 2;
    col.rows.assign(hsize / 64 + 1, 0);
    // the values at the columns' edges, a row of columns at a time
    enum { kRow = 512 };
    double edges[kRow + 1], values[kRow + 1];
    signed char rc[kRow + 1];
    for (int c0 = xa; c0 < xb; c0 += kRow) {
        const int n = std::min(xb - c0, int(kRow));
        for (int i = 0; i <= n; i++) edges[i] = XOfColumn(c0 + i - 0.5);
        ComputeExprRow(e, 'x', edges, n + 1, values, rc);
        for (int i = 0; i < n; i++) {
            const Point l = {values[i], rc[i] == 0 && !std::isnan(values[i])};
            const Point r = {values[i + 1], rc[i + 1] == 0 && !std::isnan(values[i + 1])};
            col.Piece(edges[i], edges[i + 1], l, r, 0);
            col.Emit(sink, INT16(c0 + i), edges[i], edges[i + 1]);
        }
    }
    std::memcpy(e->parameter, saved, sizeof saved);
}
