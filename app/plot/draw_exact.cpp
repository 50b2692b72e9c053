// The exact drawing: each pixel column stands for the x interval around its
// x, and the curve's ink in it goes only where the function is proven to be:
// the rows of values computed at points of the column, and the rows of an
// enclosure (from the interval evaluator) over a piece of the column on
// which the function is defined and continuous, once the enclosure is tight
// (every value in it taken, as the evaluator can tell for sin(1/x), or
// within a quarter of a row of values computed on the piece). Between two
// values computed on such a piece the function takes every value in
// between, so those rows are proven too. A piece whose enclosure is not yet
// tight is halved and its halves evaluated again, down to 1/2^kDepth of a
// column; a piece defined nowhere is dropped at once.
//
// The work is bounded per drawing: a budget in proportion to the columns
// and to the cost of an evaluation of the program, shared by all columns.
// Every column first gets a few pieces; what is left goes, a round at a
// time, to the columns still undecided. A column whose share runs out keeps
// what is proven so far: the picture is then less complete, never wrong.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "calc_interval.h"
#include "draw_exact.h"
#include "plot.h"
#include "view.h"

namespace {

// How deep a column is split: a jump is narrowed down to 1/65536 of a column.
enum { kDepth = 16 };

// The budget of one drawing, per column, in units of about one code of the
// program evaluated at one point: an evaluation costs kCallUnits and a unit
// per code (ProgramCost), over an interval three per code. A taller plot gets more, as
// its finer rows need narrower pieces (and its pixels take longer to fill
// anyway). Every column first gets up to kFirstPieces pieces.
enum { kUnitsPerColumn = 140, kRowsPerUnit = 4, kCallUnits = 8, kFirstPieces = 8 };

// A value of the function at one x, as the point evaluator gives it.
struct Point {
    double x, y;
    bool ok;
};

// A piece of a column still to be looked at.
struct Piece {
    Point l, r;
    int depth;
};

// Ink of one piece: its rows and the values they stand for.
struct Ink {
    INT16 top, bottom;
    double lo, hi;
};

// What one column has: its ink, the rows with ink (a bit each), and the
// pieces still to look at, widest first.
struct Column {
    std::vector<Ink> ink;
    std::vector<Piece> pending;
    size_t next = 0;
};

struct ExactDrawing {
    const PLOT_VIEW *view;
    Expression *e;
    EXACT_PROOF *proof;
    int xa;                  // the first column drawn: column c of the drawing is xa + c
    double bottom_y, top_y;  // the plot's lower and upper edge in plot units
    int words;               // of one column's rows
    std::vector<std::uint64_t> rows;
    long budget;                     // units left
    long interval_cost, point_cost;  // units of one evaluation
    long intervals = 0, points = 0;  // evaluations made

    double Held(double y) const { return y < bottom_y ? bottom_y : y > top_y ? top_y : y; }
    INT16 Row(double y) const {
        const double r = PixelRowOf(*view, y);
        const INT16 hsize = view->hsize;
        return INT16(r < 0 ? 0 : r > hsize ? hsize : r);
    }
    std::uint64_t *RowsOf(int c) { return &rows[size_t(c) * words]; }

    // Every row of top .. bottom has ink in column c.
    bool Covered(int c, int top, int bottom) {
        const std::uint64_t *bits = RowsOf(c);
        for (int w = top >> 6; w <= bottom >> 6; w++) {
            const int a = w == top >> 6 ? top & 63 : 0, b = w == bottom >> 6 ? bottom & 63 : 63;
            const std::uint64_t mask = (b == 63 ? ~std::uint64_t(0) : (std::uint64_t(1) << (b + 1)) - 1) &
                                       ~((std::uint64_t(1) << a) - 1);
            if ((bits[w] & mask) != mask) return false;
        }
        return true;
    }
    bool Outside(double lo, double hi) const { return !(hi >= bottom_y && lo <= top_y && lo <= hi); }
    bool Covered(int c, double lo, double hi) { return Outside(lo, hi) || Covered(c, Row(Held(hi)), Row(Held(lo))); }

    void Mark(Column &col, int c, double lo, double hi) {
        if (Outside(lo, hi)) return;
        lo = Held(lo);
        hi = Held(hi);
        const Ink k = {Row(hi), Row(lo), lo, hi};
        if (Covered(c, k.top, k.bottom)) return;
        std::uint64_t *bits = RowsOf(c);
        for (int r = k.top; r <= k.bottom; r++) bits[r >> 6] |= std::uint64_t(1) << (r & 63);
        col.ink.push_back(k);
    }
    // Ink at a value computed at a point of column c.
    void Value(Column &col, int c, const Point &p) {
        if (!p.ok) return;
        if (proof && !Outside(p.y, p.y)) proof->value(proof->ctx, xa + c, p.x, p.y);
        Mark(col, c, p.y, p.y);
    }
    // Ink over lo .. hi, which the enclosure of the piece l .. r holds, the
    // function being defined and continuous over the whole piece.
    void Proven(Column &col, int c, double l, double r, double lo, double hi) {
        if (proof && !Outside(lo, hi)) proof->enclosure(proof->ctx, xa + c, l, r, lo, hi);
        Mark(col, c, lo, hi);
    }

    Point At(double x) {
        Point p = {x, 0, false};
        SetExprParameter(e, 'x', x);
        p.ok = ComputeExpr(e, &p.y) == 0 && !std::isnan(p.y);
        return p;
    }

    // The enclosure lies within a quarter of a row of the values at the
    // piece's ends (or is itself that thin), or the rows it inks reach at
    // most one row beyond theirs: the ink can stray from the rows the
    // function reaches by no more than that. The ends' rows are not held to
    // the plot: ends far beyond an edge do not make the edge's row theirs.
    bool Tight(const CalcInterval &v, const Point &l, const Point &r) const {
        const double tol = view->dy / 4;
        if (v.hi - v.lo <= tol) return true;
        if (!l.ok || !r.ok) return false;
        const double end_lo = std::min(l.y, r.y), end_hi = std::max(l.y, r.y);
        if (v.lo >= end_lo - tol && v.hi <= end_hi + tol) return true;
        return Row(Held(v.hi)) >= PixelRowOf(*view, end_hi) - 1 && Row(Held(v.lo)) <= PixelRowOf(*view, end_lo) + 1;
    }

    // Looks at the next piece of column c: inks what it proves, and halves
    // it when something is left to find there.
    void Step(Column &col, int c) {
        const Piece p = col.pending[col.next++];
        if (col.next == col.pending.size()) {
            col.pending.clear();
            col.next = 0;
        }
        budget -= interval_cost;
        intervals++;
        CalcInterval v;
        ComputeExprInterval(e, 'x', p.l.x, p.r.x, &v);
        if (!v.some || Covered(c, v.lo, v.hi)) return;
        if (v.whole && v.cont) {
            if (v.full || Tight(v, p.l, p.r)) {
                Proven(col, c, p.l.x, p.r.x, v.lo, v.hi);
                return;
            }
            // continuous: every value between those at the ends is taken
            if (p.l.ok && p.r.ok) {
                Proven(col, c, p.l.x, p.r.x, std::min(p.l.y, p.r.y), std::max(p.l.y, p.r.y));
                // those are all the rows the enclosure holds
                if (Covered(c, v.lo, v.hi)) return;
            }
        }
        const double m = p.l.x + (p.r.x - p.l.x) / 2;
        if (p.depth == kDepth || m <= p.l.x || m >= p.r.x) return;
        budget -= point_cost;
        points++;
        const Point pm = At(m);
        Value(col, c, pm);
        col.pending.push_back({p.l, pm, p.depth + 1});
        col.pending.push_back({pm, p.r, p.depth + 1});
    }
    bool Undecided(const Column &col) const { return col.next < col.pending.size(); }
};

// What one evaluation of the program costs, in units: a code each, a call
// of a library function (or the power) as much as four.
long ProgramCost(const Expression *e) {
    long cost = 1;
    for (int i = 0; i < EXPR_PROGRAM_LENGTH && e->operat[i] != CODE_END; i++) {
        const unsigned kind = e->operat[i] & 0xFF00;
        cost += kind == CODE_FUNC || kind == CODE_POW ? 4 : 1;
    }
    return cost;
}

}  // namespace

void DrawExactProven(PLOT_STATE *st, int ii, int xa, int xb, const CURVE_SINK *sink, EXACT_PROOF *proof) {
    if (xb <= xa) return;
    const PLOT_VIEW &v = *st;
    const double ymin = v.ymin, ymax = v.ymax, dy = v.dy;
    const INT16 hsize = v.hsize;
    Expression *e = &st->curves[ii].expr;
    // the record is left as it was: only the drawing's own evaluations set x
    double saved[26];
    std::memcpy(saved, e->parameter, sizeof saved);
    const int n = xb - xa;
    ExactDrawing d;
    d.view = &v;
    d.e = e;
    d.proof = proof;
    d.xa = xa;
    d.bottom_y = ymin - dy / 2;
    d.top_y = ymax + dy / 2;
    d.words = hsize / 64 + 1;
    d.rows.assign(size_t(n) * d.words, 0);
    const long cost = ProgramCost(e);
    d.interval_cost = kCallUnits + 3 * cost;
    d.point_cost = kCallUnits + cost;
    const long piece = d.interval_cost + d.point_cost;
    const long units = proof && proof->units_per_column > 0 ? proof->units_per_column
                                                             : kUnitsPerColumn + (hsize + 1) / kRowsPerUnit;
    // the values at the columns' edges come first
    d.budget = units * n - (n + 1) * d.point_cost;
    // pieces each column gets first: up to half the budget; when that is not
    // one each, every column still gets a first piece as far as the whole
    // budget goes, spread evenly over the columns
    const long first = std::min(d.budget / 2 / n / piece, long(kFirstPieces));
    const long firsts = first > 0 ? n : std::max(d.budget / piece, 0L);
    std::vector<Column> cols(n);
    std::vector<int> undecided;

    enum { kRow = 512 };
    double edges[kRow + 1], values[kRow + 1];
    signed char rc[kRow + 1];
    for (int c0 = 0; c0 < n; c0 += kRow) {
        const int m = std::min(n - c0, int(kRow));
        for (int i = 0; i <= m; i++) edges[i] = XOfColumn(v, xa + c0 + i - 0.5);
        ComputeExprRow(e, 'x', edges, m + 1, values, rc);
        for (int i = 0; i < m; i++) {
            const int c = c0 + i;
            Column &col = cols[c];
            const Point l = {edges[i], values[i], rc[i] == 0 && !std::isnan(values[i])};
            const Point r = {edges[i + 1], values[i + 1], rc[i + 1] == 0 && !std::isnan(values[i + 1])};
            d.Value(col, c, l);
            d.Value(col, c, r);
            // the columns c with a first piece: where c * firsts / n steps up
            if (firsts < n && (long(c) + 1) * firsts / n == long(c) * firsts / n) continue;
            col.pending.push_back({l, r, 0});
            for (long k = 0; k < std::max(first, 1L) && d.Undecided(col); k++) d.Step(col, c);
            if (d.Undecided(col)) undecided.push_back(c);
        }
    }
    // what is left, a round at a time, to the columns still undecided
    while (!undecided.empty() && d.budget >= piece) {
        const long share = std::max(1L, d.budget / long(undecided.size()) / piece);
        size_t kept = 0;
        for (int c : undecided) {
            Column &col = cols[c];
            for (long k = 0; k < share && d.budget >= piece && d.Undecided(col); k++) d.Step(col, c);
            if (d.Undecided(col)) undecided[kept++] = c;
        }
        undecided.resize(kept);
    }

    // each column's ink as runs, those sharing a row joined, top to bottom
    for (int c = 0; c < n; c++) {
        std::vector<Ink> &ink = cols[c].ink;
        std::sort(ink.begin(), ink.end(), [](const Ink &a, const Ink &b) { return a.top < b.top; });
        const double x_lo = XOfColumn(v, xa + c - 0.5), x_hi = XOfColumn(v, xa + c + 0.5);
        for (size_t i = 0; i < ink.size();) {
            Ink run = ink[i++];
            while (i < ink.size() && ink[i].top <= run.bottom) {
                run.bottom = std::max(run.bottom, ink[i].bottom);
                run.lo = std::min(run.lo, ink[i].lo);
                run.hi = std::max(run.hi, ink[i].hi);
                i++;
            }
            sink->run(sink->ctx, ii, x_lo, x_hi, run.lo, run.hi, INT16(xa + c), run.top, run.bottom);
        }
    }
    std::memcpy(e->parameter, saved, sizeof saved);
    if (proof) {
        proof->interval_evaluations += d.intervals;
        proof->point_evaluations += d.points + n + 1;
        proof->units = units * n - d.budget;
    }
}

void DrawExactTo(PLOT_STATE *st, int ii, int xa, int xb, const CURVE_SINK *sink) {
    DrawExactProven(st, ii, xa, xb, sink, nullptr);
}
