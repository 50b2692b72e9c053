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
// Cheap proofs come first. The values at the columns' edges come from the
// row evaluator, all at once; one enclosure of the function and of its
// derivative serves a block of neighbouring columns: where the function is
// smooth over the block, the derivative's bounds keep it, in each column,
// near the values at the column's ends (the mean value theorem), which
// settles most columns of an ordinary curve without an evaluation of their
// own. Only the columns a block leaves open get their own enclosures.
//
// The work is bounded per drawing: a budget in proportion to the columns
// (at least a block's enclosure for each, however long the program),
// shared by all columns. Every column the blocks leave open first gets its
// whole piece and a few halvings; what is left goes, a round at a time, to
// the columns still undecided. Rows still undecided when the budget runs
// out are handed to the sink as such (a light shade, never ink) and counted.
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
// per code (ProgramCost), over an interval three per code, and with its
// derivative nine. A taller plot gets more, as its finer rows need narrower
// pieces (and its pixels take longer to fill anyway). Every column first
// gets up to kFirstSplits halvings. A block of kBlock neighbouring columns
// shares its first enclosure.
enum { kUnitsPerColumn = 180, kRowsPerUnit = 4, kCallUnits = 8, kFirstSplits = 8, kBlock = 16 };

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
    bool jumps;   // not proven defined and continuous all over
    bool smooth;  // proven defined and continuous, with a derivative of known bounds
};

// Ink of one proof: its rows, the values they stand for, and the column's
// ink before it (an index into the drawing's inks, -1: none).
struct Ink {
    INT16 top, bottom;
    double lo, hi;
    int next;
};

// What one column has: its last ink, and its pieces whose enclosures reach
// rows not yet inked, widest first.
struct Column {
    int ink = -1;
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

// A derivative that bounds the function's moves: defined over the whole
// range, within bounds that are numbers.
bool KnownSlope(const CalcInterval &d) { return d.some && d.whole && std::isfinite(d.lo) && std::isfinite(d.hi); }

// How high a function can rise over a piece w wide, continuous there with
// a derivative of at most `up` (>= 0) and at least -`down` (<= 0), from the
// values y_l and y_r at its ends: below the line up from the left end at
// that slope and below the line from the right end back at `down`, so no
// higher than where the two meet (the mean value theorem). The value where
// they meet is taken along the line from the left end: the error of where
// they meet, times that line's slope, stays within the rounding of the
// values met on the way, by which the result is widened.
double Peak(double w, double y_l, double y_r, double up, double down) {
    const double t = (y_r - y_l + down * w) / (up + down);
    double p;
    if (!(t > 0))
        p = y_r + down * w;  // they meet left of the piece: the right end's line is the lower all over
    else if (!(t < w))
        p = y_l + up * w;
    else
        p = y_l + up * t;
    return p + (std::fabs(y_l) + std::fabs(y_r) + std::min(up, down) * w) * 0x1p-48;
}

// The least and the greatest value the function can take over l .. r, being
// continuous there with its derivative within s_lo .. s_hi.
void SlopeBounds(const Point &l, const Point &r, double s_lo, double s_hi, double *lo, double *hi) {
    const double w = r.x - l.x, up = std::max(s_hi, 0.0), down = std::max(-s_lo, 0.0);
    *hi = Peak(w, l.y, r.y, up, down);
    *lo = -Peak(w, -l.y, -r.y, down, up);
}

// The bits of rows top .. bottom in word w of a column's rows.
std::uint64_t RangeMask(int w, int top, int bottom) {
    const int a = w == top >> 6 ? top & 63 : 0, b = w == bottom >> 6 ? bottom & 63 : 63;
    return (b == 63 ? ~std::uint64_t(0) : (std::uint64_t(1) << (b + 1)) - 1) & ~((std::uint64_t(1) << a) - 1);
}

// The first row from r on (up to `end`) whose bit is `set` in bits.
int NextRow(const std::uint64_t *bits, int r, int end, bool set) {
    while (r < end) {
        const std::uint64_t word = (set ? bits[r >> 6] : ~bits[r >> 6]) >> (r & 63);
        if (word) return std::min(end, r + __builtin_ctzll(word));
        r = (r | 63) + 1;
    }
    return end;
}

struct ExactDrawing {
    const PLOT_VIEW *view;
    Expression *e;
    EXACT_PROOF *proof;
    int xa;                  // the first column drawn: column c of the drawing is xa + c
    double bottom_y, top_y;  // the plot's lower and upper edge in plot units
    int words;               // of one column's rows
    std::vector<std::uint64_t> rows;  // the ink, a bit per row
    std::vector<Ink> inks;            // every column's, each column's a list from its Column::ink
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
            const std::uint64_t mask = RangeMask(w, top, bottom);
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
        inks.push_back({INT16(top), INT16(bottom), std::max(lo, bottom_y), std::min(hi, top_y), col.ink});
        col.ink = int(inks.size() - 1);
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
    // continuous (as it is found over x_from .. x_to, which holds the piece):
    // it takes every value between them.
    void Between(Column &col, int c, const Point &l, const Point &r, double x_from, double x_to) {
        const double lo = std::min(l.y, r.y), hi = std::max(l.y, r.y);
        if (proof && OnPlot(lo, hi)) proof->between(proof->ctx, xa + c, l.x, l.y, r.x, r.y, x_from, x_to);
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

    // One enclosure of the function and its derivative over the columns c0
    // .. c1 - 1 together, the values at whose edges are at[0] .. at[c1 - c0]:
    // the columns it settles (settled[c - c0]). Where the function is smooth
    // over the block, each column is inked between the values at its ends
    // and is settled when the derivative's bounds keep it within rows so
    // inked. Returns whether the function is smooth over the block, as it is
    // then over each column the block leaves open.
    bool Block(std::vector<Column> &cols, int c0, int c1, const Point *at, bool *settled) {
        intervals++;
        budget -= slope_cost;
        CalcInterval v, slope;
        ComputeExprSlopeInterval(e, 'x', at[0].x, at[c1 - c0].x, &v, &slope);
        Piece reach;
        if (!v.some || !Reach(v.lo, v.hi, &reach)) {
            // defined nowhere here, or nowhere on the plot: the values at the
            // edges are all there is
            for (int c = c0; c < c1; c++) {
                Value(cols[c], c, at[c - c0]);
                Value(cols[c], c, at[c - c0 + 1]);
                settled[c - c0] = true;
            }
            return false;
        }
        if (!v.whole || !v.cont || !KnownSlope(slope)) return false;
        const bool monotone = slope.lo > 0 || slope.hi < 0;
        for (int c = c0; c < c1; c++) {
            const Point &l = at[c - c0], &r = at[c - c0 + 1];
            if (!l.ok || !r.ok) continue;
            Between(cols[c], c, l, r, at[0].x, at[c1 - c0].x);
            if (monotone) {  // the values at the ends are its least and greatest
                settled[c - c0] = true;
                continue;
            }
            double lo, hi;
            SlopeBounds(l, r, slope.lo, slope.hi, &lo, &hi);
            Piece p = {l, r, 1, 0, false, true};
            settled[c - c0] = !Reach(std::max(lo, v.lo), std::min(hi, v.hi), &p) || Settled(c, p);
        }
        return true;
    }

    // The piece l .. r of column c: inks what its enclosure proves and keeps
    // it for halving while the enclosure reaches a row not yet inked. A
    // piece known to be smooth gets the enclosure of its derivative at once.
    // The values at the piece's ends are inked too (by the caller unless
    // this returns true: the rows between them hold theirs).
    bool Add(Column &col, int c, const Point &l, const Point &r, bool smooth = false) {
        CalcInterval v, slope;
        bool have_slope = smooth && budget - slope_cost >= reserve;
        intervals++;
        if (have_slope) {
            budget -= slope_cost;
            ComputeExprSlopeInterval(e, 'x', l.x, r.x, &v, &slope);
        } else {
            budget -= interval_cost;
            ComputeExprInterval(e, 'x', l.x, r.x, &v);
        }
        if (!v.some) return false;  // defined nowhere on it
        const bool between = v.whole && v.cont && l.ok && r.ok;
        if (between) Between(col, c, l, r, l.x, r.x);
        if (v.whole && v.cont && v.full) Taken(col, c, l.x, r.x, v);
        // no double inside: its values are those at its ends
        if (std::nextafter(l.x, r.x) >= r.x) return between;
        Piece p = {l, r, 1, 0, !(v.whole && v.cont), false};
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
                have_slope = false;  // (that of the whole piece, taken before)
            }
        }
        // the enclosure is not enough: the derivative's, where it may help
        // (over a piece that is continuous, or where a quotient has no bound)
        const bool bounded = std::isfinite(v.lo) && std::isfinite(v.hi);
        if (!have_slope) {
            if ((p.jumps && bounded) || budget - slope_cost < reserve) {
                col.open.push_back(p);
                return between;
            }
            budget -= slope_cost;
            ComputeExprSlopeInterval(e, 'x', l.x, r.x, &v, &slope);
        }
        double v_lo = v.lo, v_hi = v.hi;
        if (v.whole && v.cont && l.ok && r.ok && KnownSlope(slope)) {
            // monotone: the values at the ends are its least and greatest
            if (slope.lo > 0 || slope.hi < 0) return between;
            // within what the derivative lets the function move away from
            // the ends (the mean value theorem), which narrows far faster
            // than the enclosure
            double lo, hi;
            SlopeBounds(l, r, slope.lo, slope.hi, &lo, &hi);
            v_lo = std::max(v_lo, lo);
            v_hi = std::min(v_hi, hi);
            p.smooth = true;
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
            const bool left = Add(col, c, p.l, pm, p.smooth), right = Add(col, c, pm, p.r, p.smooth);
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

// Column c's ink to the sink as runs, those sharing a row joined, top to
// bottom (ink: a list to gather it in).
void InkRuns(const ExactDrawing &d, const Column &col, std::vector<Ink> &ink, int ii, int c, const CURVE_SINK *sink) {
    ink.clear();
    for (int i = col.ink; i >= 0; i = d.inks[size_t(i)].next) ink.push_back(d.inks[size_t(i)]);
    if (ink.empty()) return;
    std::sort(ink.begin(), ink.end(), [](const Ink &a, const Ink &b) { return a.top < b.top; });
    const PLOT_VIEW &v = *d.view;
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
// the sink as undecided runs: how many. (open: a column's words, left zero.)
long UndecidedRuns(ExactDrawing &d, Column &col, int c, int ii, const CURVE_SINK *sink, std::vector<std::uint64_t> &open) {
    if (!d.Undecided(col, c)) return 0;
    const PLOT_VIEW &v = *d.view;
    for (size_t i = col.next; i < col.open.size(); i++) {
        const int top = col.open[i].top, bottom = col.open[i].bottom;
        for (int w = top >> 6; top <= bottom && w <= bottom >> 6; w++) open[size_t(w)] |= RangeMask(w, top, bottom);
    }
    const std::uint64_t *bits = d.RowsOf(c);
    for (int w = 0; w < d.words; w++) open[size_t(w)] &= ~bits[w];
    long count = 0;
    const int x = d.xa + c, end = v.hsize + 1;
    for (int top = NextRow(open.data(), 0, end, true); top < end; top = NextRow(open.data(), top, end, true)) {
        const int past = NextRow(open.data(), top, end, false);
        count += past - top;
        if (sink->undecided)
            sink->undecided(sink->ctx, ii, XOfColumn(v, x - 0.5), XOfColumn(v, x + 0.5), YOfRow(v, past - 0.5),
                            YOfRow(v, top - 0.5), INT16(x), INT16(top), INT16(past - 1));
        top = past;
    }
    std::fill(open.begin(), open.end(), 0);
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
    d.inks.reserve(size_t(n) * 2);
    const long cost = ProgramCost(e);
    d.interval_cost = kCallUnits + 3 * cost;
    d.slope_cost = kCallUnits + 9 * cost;
    d.point_cost = kCallUnits + cost;
    const long split = 2 * (d.interval_cost + d.slope_cost) + d.point_cost;
    // (at least the values at the edges and a block's enclosure for every
    // column, however long the program)
    const long units = proof && proof->units_per_column > 0
                           ? proof->units_per_column
                           : std::max(long(kUnitsPerColumn + (hsize + 1) / kRowsPerUnit),
                                      2 * d.point_cost + (d.slope_cost + kBlock - 1) / kBlock);
    // the values at the columns' edges come first, all at once
    d.budget = units * n - (n + 1) * d.point_cost;
    std::vector<Point> at(size_t(n) + 1);
    {
        enum { kRow = 512 };
        double edges[kRow], values[kRow];
        signed char rc[kRow];
        for (int c0 = 0; c0 <= n; c0 += kRow) {
            const int m = std::min(n + 1 - c0, int(kRow));
            for (int i = 0; i < m; i++) edges[i] = XOfColumn(v, xa + c0 + i - 0.5);
            ComputeExprRow(e, 'x', edges, m, values, rc);
            for (int i = 0; i < m; i++) at[size_t(c0 + i)] = {edges[i], values[i], rc[i] == 0 && !std::isnan(values[i])};
        }
    }
    std::vector<Column> cols(n);
    // then an enclosure for each block of columns, as far as the budget goes
    std::vector<char> settled(size_t(n), 0), smooth(size_t(n), 0);
    for (int c0 = 0; c0 < n && d.budget >= d.slope_cost; c0 += kBlock) {
        const int c1 = std::min(n, c0 + int(kBlock));
        if (c1 - c0 < 2) break;
        bool done[kBlock] = {};
        const bool smooth_here = d.Block(cols, c0, c1, &at[size_t(c0)], done);
        for (int c = c0; c < c1; c++) {
            settled[size_t(c)] = done[c - c0];
            smooth[size_t(c)] = smooth_here;
        }
    }
    // every column the blocks left open its whole piece, as far as the
    // budget goes (spread evenly over them when it does not), then halvings
    // up to half the budget
    std::vector<int> open;
    for (int c = 0; c < n; c++)
        if (!settled[size_t(c)]) open.push_back(c);
    const long first = d.interval_cost, n_open = long(open.size());
    const long firsts = std::min(n_open, std::max(d.budget / first, 0L));
    const long first_splits =
        std::clamp((d.budget / 2 - firsts * first) / std::max(firsts, 1L) / split, 0L, long(kFirstSplits));
    std::vector<int> undecided;
    for (long k = 0; k < n_open; k++) {
        const int c = open[size_t(k)];
        Column &col = cols[c];
        const Point &l = at[size_t(c)], &r = at[size_t(c) + 1];
        // the columns with a whole piece: where k * firsts / n_open steps up;
        // in the others nothing is excluded, every row is undecided
        if ((k + 1) * firsts / n_open == k * firsts / n_open) {
            d.Value(col, c, l);
            d.Value(col, c, r);
            const Piece whole = {l, r, 0, hsize, true, false};
            if (!d.Settled(c, whole)) col.open.push_back(whole);
            continue;
        }
        // what the columns after this one need for their whole pieces
        d.reserve = (firsts - (k + 1) * firsts / n_open) * first;
        if (!d.Add(col, c, l, r, smooth[size_t(c)])) {
            d.Value(col, c, l);
            d.Value(col, c, r);
        }
        for (long s = 0; s < first_splits && d.budget - split >= d.reserve && d.Undecided(col, c); s++) d.Split(col, c);
        if (d.Undecided(col, c)) undecided.push_back(c);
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
    std::vector<Ink> ink;
    std::vector<std::uint64_t> rows(size_t(d.words), 0);
    for (int c = 0; c < n; c++) {
        InkRuns(d, cols[c], ink, ii, xa + c, sink);
        left += UndecidedRuns(d, cols[c], c, ii, sink, rows);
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
