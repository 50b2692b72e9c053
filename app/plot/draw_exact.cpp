// The exact drawing: each pixel column stands for the x interval around its
// x, and the curve's ink in it goes only on rows the graph is proven to pass
// through: the row of a value computed at a point of the column, every row
// between the values at the ends of a piece of the column on which the
// interval evaluator finds the function defined and continuous, and the rows
// of a piece's enclosure when the evaluator finds every value in it taken.
// An enclosure proves only where the function is not: a row outside the
// enclosures of all the column's pieces is left empty. A piece whose
// enclosure still reaches a row neither inked nor excluded is halved, with a
// value computed at its middle, down to pieces with no double inside, whose
// values are those at their ends.
//
// The work is bounded per drawing: a budget in proportion to the columns
// (at least an enclosure for each, however long the program), shared by
// all columns.
// Every column first gets its whole piece and a few halvings; what is left
// goes, a round at a time, to the columns still undecided. Rows still
// undecided when the budget runs out are handed to the sink as such (a
// light shade, never ink) and counted.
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

// The budget of one drawing, per column, in units of about one code of the
// program evaluated at one point: an evaluation costs kCallUnits and a unit
// per code (ProgramCost), over an interval three per code, and its
// derivative, when the enclosure is not enough, six more. A taller plot
// gets more, as its finer rows need narrower pieces (and its pixels take
// longer to fill anyway). Every column first gets up to kFirstSplits
// halvings.
enum { kUnitsPerColumn = 300, kRowsPerUnit = 4, kCallUnits = 8, kFirstSplits = 8 };

// A value of the function at one x, as the point evaluator gives it.
struct Point {
    double x, y;
    bool ok;
};

// A piece of a column and the rows of the plot its enclosure reaches
// (top > bottom: none).
struct Piece {
    Point l, r;
    int top, bottom;
    bool jumps;  // not proven defined and continuous all over
};

// Ink of one proof: its rows and the values they stand for.
struct Ink {
    INT16 top, bottom;
    double lo, hi;
};

// What one column has: its ink, and its pieces whose enclosures reach rows
// not yet inked, widest first.
struct Column {
    std::vector<Ink> ink;
    std::vector<Piece> open;
    size_t next = 0;
    bool Pending() const { return next < open.size(); }
};

// Where a piece l .. r (l < r, with a double inside) is halved: at 0 when
// it holds 0, where expressions such as x^2/x and 1/x are undefined; over
// several binades (an end at 0 among them), halfway in the doubles' order,
// so that a piece next to such a point narrows down to it in some sixty
// steps rather than a thousand; else halfway.
double Middle(double l, double r) {
    if (l < 0 && r > 0) return 0.0;
    const double near = std::min(std::fabs(l), std::fabs(r)), far = std::max(std::fabs(l), std::fabs(r));
    if (far <= 4 * near) return l + (r - l) / 2;
    std::int64_t a, b;
    std::memcpy(&a, &near, sizeof a);
    std::memcpy(&b, &far, sizeof b);
    const std::int64_t mid = a + (b - a) / 2;
    double m;
    std::memcpy(&m, &mid, sizeof m);
    if (l < 0) m = -m;
    return m > l && m < r ? m : l + (r - l) / 2;
}

// Where a piece that may jump is halved: at a number of few binary digits
// in its middle half when there is one (a step of floor(2*x), the pole of
// 1/(x-1), the hole of (x^2-1)/(x-1)), so that such a point becomes an end
// of two pieces without a jump; else as Middle.
double Simple(double l, double r) {
    const double w = r - l, a = l + w / 4, b = r - w / 4;
    if (a < 0 && b > 0) return 0.0;
    int e;
    std::frexp(std::max(std::fabs(a), std::fabs(b)), &e);
    // the coarsest step of which a multiple lies in a .. b
    for (double step = std::ldexp(1.0, e); step > 0; step /= 2) {
        const double s = std::ceil(a / step) * step;
        if (s <= b) {
            int digits;
            std::frexp(s / step, &digits);
            return digits <= 24 && s > l && s < r ? s : Middle(l, r);
        }
        if (step < w * 0x1p-30) break;
    }
    return Middle(l, r);
}

struct ExactDrawing {
    const PLOT_VIEW *view;
    Expression *e;
    EXACT_PROOF *proof;
    int xa;                  // the first column drawn: column c of the drawing is xa + c
    double bottom_y, top_y;  // the plot's lower and upper edge in plot units
    int words;               // of one column's rows
    std::vector<std::uint64_t> rows;  // the ink, a bit per row
    long budget;                      // units left
    long interval_cost, slope_cost, point_cost;  // units of one evaluation
    long reserve = 0;                            // units kept for the columns' first pieces
    long intervals = 0, points = 0;   // evaluations made

    std::uint64_t *RowsOf(int c) { return &rows[size_t(c) * words]; }

    // The rows of the plot holding some value of lo .. hi (lo <= hi): false
    // when none. Rows beyond the edges are -1 and hsize + 1, so that a value
    // beyond an edge never counts as the edge's row.
    bool RowSpan(double lo, double hi, int *top, int *bottom) const {
        const INT16 hsize = view->hsize;
        const auto row = [this, hsize](double y) {
            const double r = PixelRowOf(*view, y);
            return r < -1 ? -1 : r > hsize + 1 ? hsize + 1 : int(r);
        };
        if (!(lo <= hi)) return false;
        const int t = row(hi), b = row(lo);
        if (t > hsize || b < 0) return false;
        *top = std::max(t, 0);
        *bottom = std::min(b, int(hsize));
        return true;
    }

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
    bool Settled(int c, const Piece &p) { return p.top > p.bottom || Covered(c, p.top, p.bottom); }

    // Ink over the rows of lo .. hi, every value of which the graph takes in column c.
    void Mark(Column &col, int c, double lo, double hi) {
        int top, bottom;
        if (!RowSpan(lo, hi, &top, &bottom) || Covered(c, top, bottom)) return;
        std::uint64_t *bits = RowsOf(c);
        for (int r = top; r <= bottom; r++) bits[r >> 6] |= std::uint64_t(1) << (r & 63);
        col.ink.push_back({INT16(top), INT16(bottom), std::max(lo, bottom_y), std::min(hi, top_y)});
    }
    bool OnPlot(double lo, double hi) const {
        int top, bottom;
        return RowSpan(lo, hi, &top, &bottom);
    }
    // A value computed at a point of column c.
    void Value(Column &col, int c, const Point &p) {
        if (!p.ok) return;
        if (proof && OnPlot(p.y, p.y)) proof->value(proof->ctx, xa + c, p.x, p.y);
        Mark(col, c, p.y, p.y);
    }
    // The values at the ends of a piece on which the function is defined and
    // continuous: it takes every value between them.
    void Between(Column &col, int c, const Point &l, const Point &r) {
        const double lo = std::min(l.y, r.y), hi = std::max(l.y, r.y);
        if (proof && OnPlot(lo, hi)) proof->between(proof->ctx, xa + c, l.x, l.y, r.x, r.y);
        Mark(col, c, lo, hi);
    }
    // How far a bound of an enclosure may lie beyond the values for the
    // rounding alone: outwards by a few units in the last place of the
    // values met on the way, far less than this wherever doubles resolve the
    // view. A value at a row's edge (0 on a plot of an even number of rows)
    // thus does not make the row beyond it undecided. (An infinite bound
    // stands for no value.)
    double Slack(double bound) const {
        return view->dy * 0x1p-16 + (std::isfinite(bound) ? std::fabs(bound) * 0x1p-40 : 0);
    }
    // An enclosure in which every value is taken, but for the rounding of
    // its bounds: the rows inside it by more than that rounding.
    void Taken(Column &col, int c, double x_lo, double x_hi, const CalcInterval &v) {
        const double lo = v.lo + Slack(v.lo), hi = v.hi - Slack(v.hi);
        if (!(lo <= hi)) return;
        if (proof && OnPlot(lo, hi)) proof->taken(proof->ctx, xa + c, x_lo, x_hi, lo, hi);
        Mark(col, c, lo, hi);
    }

    Point At(double x) {
        Point p = {x, 0, false};
        SetExprParameter(e, 'x', x);
        p.ok = ComputeExpr(e, &p.y) == 0 && !std::isnan(p.y);
        return p;
    }

    // The piece l .. r of column c: inks what its enclosure proves and keeps
    // it for halving while the enclosure reaches a row not yet inked.
    // The values at the piece's ends are inked too (by the caller unless
    // this returns true: the rows between them hold theirs).
    bool Add(Column &col, int c, const Point &l, const Point &r) {
        intervals++;
        budget -= interval_cost;
        CalcInterval v, slope;
        ComputeExprInterval(e, 'x', l.x, r.x, &v);
        if (!v.some) return false;  // defined nowhere on it
        const bool between = v.whole && v.cont && l.ok && r.ok;
        if (between) Between(col, c, l, r);
        if (v.whole && v.cont && v.full) Taken(col, c, l.x, r.x, v);
        // no double inside: its values are those at its ends
        if (std::nextafter(l.x, r.x) >= r.x) return between;
        Piece p = {l, r, 1, 0, !(v.whole && v.cont)};
        if (!Reach(v.lo, v.hi, &p) || Settled(c, p)) return between;
        if (p.jumps && budget - interval_cost >= reserve) {
            // the values at the ends are computed: a jump at an end (ceil(2*x)
            // at 0, from the right) leaves the inside without one
            const double in_l = std::nextafter(l.x, r.x), in_r = std::nextafter(r.x, l.x);
            if (in_l <= in_r) {
                budget -= interval_cost;
                intervals++;
                CalcInterval inside;
                ComputeExprInterval(e, 'x', in_l, in_r, &inside);
                if (!inside.some || !Reach(inside.lo, inside.hi, &p) || Settled(c, p)) return between;
                p.jumps = !(inside.whole && inside.cont);
                v = inside;
            }
        }
        // the enclosure is not enough: the derivative's, where it may help
        // (over a piece that is continuous, or where a quotient has no bound)
        const bool bounded = std::isfinite(v.lo) && std::isfinite(v.hi);
        if ((p.jumps && bounded) || budget - slope_cost < reserve) {
            col.open.push_back(p);
            return between;
        }
        budget -= slope_cost;
        ComputeExprSlopeInterval(e, 'x', l.x, r.x, &v, &slope);
        double v_lo = v.lo, v_hi = v.hi;
        if (v.whole && v.cont && l.ok && r.ok && slope.some && slope.whole && std::isfinite(slope.lo) &&
            std::isfinite(slope.hi)) {
            // monotone: the values at the ends are its least and greatest
            if (slope.lo > 0 || slope.hi < 0) return between;
            // within what the derivative lets the function move away from
            // each end (the mean value theorem), which narrows far faster
            // than the enclosure
            const double w = r.x - l.x, down = std::min(0.0, slope.lo * w), up = std::max(0.0, slope.hi * w);
            v_lo = std::max(v_lo, std::max(l.y + down, r.y - up));
            v_hi = std::min(v_hi, std::min(l.y + up, r.y - down));
        }
        if (Reach(v_lo, v_hi, &p) && !Settled(c, p)) col.open.push_back(p);
        return between;
    }
    // The rows of the plot that values within lo .. hi (bounds of an
    // enclosure) reach by more than the rounding: false when none.
    bool Reach(double lo, double hi, Piece *p) const {
        const double a = lo + Slack(lo), b = hi - Slack(hi), mid = lo + (hi - lo) / 2;
        return a <= b ? RowSpan(a, b, &p->top, &p->bottom) : RowSpan(mid, mid, &p->top, &p->bottom);
    }

    // Halves the next piece of column c that still reaches a row not inked.
    void Split(Column &col, int c) {
        while (col.Pending()) {
            const Piece p = col.open[col.next++];
            if (Settled(c, p)) continue;
            const double m = p.jumps ? Simple(p.l.x, p.r.x) : Middle(p.l.x, p.r.x);
            budget -= point_cost;
            points++;
            const Point pm = At(m);
            const bool left = Add(col, c, p.l, pm), right = Add(col, c, pm, p.r);
            if (!left && !right) Value(col, c, pm);
            break;
        }
        // the pieces looked at are dropped now and then, not one at a time
        if (!col.Pending() || (col.next >= 64 && 2 * col.next >= col.open.size())) {
            col.open.erase(col.open.begin(), col.open.begin() + long(col.next));
            col.next = 0;
        }
    }
    // Drops the settled pieces at the front: whether the column is undecided.
    bool Undecided(Column &col, int c) {
        while (col.Pending() && Settled(c, col.open[col.next])) col.next++;
        return col.Pending();
    }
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

// Column c's ink to the sink as runs, those sharing a row joined, top to bottom.
void InkRuns(const PLOT_VIEW &v, std::vector<Ink> &ink, int ii, int c, const CURVE_SINK *sink) {
    std::sort(ink.begin(), ink.end(), [](const Ink &a, const Ink &b) { return a.top < b.top; });
    const double x_lo = XOfColumn(v, c - 0.5), x_hi = XOfColumn(v, c + 0.5);
    for (size_t i = 0; i < ink.size();) {
        Ink run = ink[i++];
        while (i < ink.size() && ink[i].top <= run.bottom) {
            run.bottom = std::max(run.bottom, ink[i].bottom);
            run.lo = std::min(run.lo, ink[i].lo);
            run.hi = std::max(run.hi, ink[i].hi);
            i++;
        }
        sink->run(sink->ctx, ii, x_lo, x_hi, run.lo, run.hi, INT16(c), run.top, run.bottom);
    }
}

// The rows of column c that its open pieces reach and no ink covers, to
// the sink as undecided runs: how many.
long UndecidedRuns(ExactDrawing &d, Column &col, int c, int ii, const CURVE_SINK *sink) {
    if (!d.Undecided(col, c)) return 0;
    const PLOT_VIEW &v = *d.view;
    const INT16 hsize = v.hsize;
    std::vector<char> open(size_t(hsize) + 1, 0);
    for (size_t i = col.next; i < col.open.size(); i++)
        for (int r = col.open[i].top; r <= col.open[i].bottom; r++) open[r] = 1;
    const std::uint64_t *bits = d.RowsOf(c);
    long count = 0;
    const int x = d.xa + c;
    for (int r = 0; r <= hsize;) {
        if (!open[r] || (bits[r >> 6] >> (r & 63) & 1)) {
            r++;
            continue;
        }
        int b = r;
        while (b < hsize && open[b + 1] && !(bits[(b + 1) >> 6] >> ((b + 1) & 63) & 1)) b++;
        count += b - r + 1;
        if (sink->undecided)
            sink->undecided(sink->ctx, ii, XOfColumn(v, x - 0.5), XOfColumn(v, x + 0.5), YOfRow(v, b + 0.5),
                            YOfRow(v, r - 0.5), INT16(x), INT16(r), INT16(b));
        r = b + 1;
    }
    return count;
}

}  // namespace

int DrawExactProven(PLOT_STATE *st, int ii, int xa, int xb, const CURVE_SINK *sink, EXACT_PROOF *proof) {
    if (xb <= xa) return 0;
    const PLOT_VIEW &v = *st;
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
    d.bottom_y = YOfRow(v, hsize + 0.5);
    d.top_y = YOfRow(v, -0.5);
    d.words = hsize / 64 + 1;
    d.rows.assign(size_t(n) * d.words, 0);
    const long cost = ProgramCost(e);
    d.interval_cost = kCallUnits + 3 * cost;
    d.slope_cost = kCallUnits + 6 * cost;
    d.point_cost = kCallUnits + cost;
    const long split = 2 * (d.interval_cost + d.slope_cost) + d.point_cost;
    // (at least the values at the edges and an enclosure for every column,
    // however long the program)
    const long units = proof && proof->units_per_column > 0
                           ? proof->units_per_column
                           : std::max(long(kUnitsPerColumn + (hsize + 1) / kRowsPerUnit), 2 * d.point_cost + d.interval_cost);
    // the values at the columns' edges come first
    d.budget = units * n - (n + 1) * d.point_cost;
    // every column its whole piece, as far as the budget goes (spread evenly
    // over the columns when it does not), then halvings up to half the budget
    const long first = d.interval_cost;
    const long firsts = std::min(long(n), std::max(d.budget / first, 0L));
    const long first_splits =
        std::clamp((d.budget / 2 - firsts * first) / std::max(firsts, 1L) / split, 0L, long(kFirstSplits));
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
            // the columns c with a whole piece: where c * firsts / n steps up;
            // in the others nothing is excluded, every row is undecided
            if ((long(c) + 1) * firsts / n == long(c) * firsts / n) {
                d.Value(col, c, l);
                d.Value(col, c, r);
                const Piece whole = {l, r, 0, hsize, true};
                if (!d.Settled(c, whole)) col.open.push_back(whole);
                continue;
            }
            // what the columns after this one need for their whole pieces
            d.reserve = (firsts - (long(c) + 1) * firsts / n) * first;
            if (!d.Add(col, c, l, r)) {
                d.Value(col, c, l);
                d.Value(col, c, r);
            }
            for (long k = 0; k < first_splits && d.budget - split >= d.reserve && d.Undecided(col, c); k++)
                d.Split(col, c);
            if (d.Undecided(col, c)) undecided.push_back(c);
        }
    }
    // what is left, a round at a time, to the columns still undecided
    d.reserve = 0;
    while (!undecided.empty() && d.budget >= split) {
        const long share = std::max(1L, d.budget / long(undecided.size()) / split);
        size_t kept = 0;
        for (int c : undecided) {
            Column &col = cols[c];
            for (long k = 0; k < share && d.budget >= split && d.Undecided(col, c); k++) d.Split(col, c);
            if (d.Undecided(col, c)) undecided[kept++] = c;
        }
        undecided.resize(kept);
    }

    long left = 0;
    for (int c = 0; c < n; c++) {
        InkRuns(v, cols[c].ink, ii, xa + c, sink);
        left += UndecidedRuns(d, cols[c], c, ii, sink);
    }
    std::memcpy(e->parameter, saved, sizeof saved);
    if (proof) {
        proof->interval_evaluations += d.intervals;
        proof->point_evaluations += d.points + n + 1;
        proof->units = units * n - d.budget;
        proof->undecided += left;
    }
    return int(std::min(left, long(INT32_MAX)));
}

void DrawExactTo(PLOT_STATE *st, int ii, int xa, int xb, const CURVE_SINK *sink) {
    DrawExactProven(st, ii, xa, xb, sink, nullptr);
}
