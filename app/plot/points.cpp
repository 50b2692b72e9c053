// Points of interest: candidates from the values at the plot's columns (a
// sign change, a turn of the slope), each refined with the expression: a
// bracketing root finder down to neighbouring doubles for roots and
// crossings, and for minima and maxima the same on the slope, carried
// exactly along the expression (a bracketing minimiser where it has none).
// Inflection points, while the derivatives are drawn, are the turns of the
// slope: candidates from the slopes at the columns, refined by the same
// minimiser on the slope. A candidate across a pole, a step or a failed
// evaluation is dropped.
#include "points.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "join.h"
#include "plot_state.h"

namespace {

// A private copy of a curve's record: finding points leaves the record's
// variables as the drawing and the read-out left them.
struct Curve {
    Expression e;
    const PLOT_VIEW *v;
    bool Eval(double x, double *y) {
        SetExprParameter(&e, 'x', x);
        double v;
        if (ComputeExpr(&e, &v) != 0 || !std::isfinite(v)) return false;
        *y = v;
        return true;
    }
    // the derivative, carried along the program: false where it has none
    bool Slope(double x, double *s) {
        SetExprParameter(&e, 'x', x);
        double v, d;
        if (ComputeExprSlope(&e, 'x', &v, &d) != 0 || !std::isfinite(v) || !std::isfinite(d)) return false;
        *s = d;
        return true;
    }
};

// What a refinement looks at: one curve, the difference of two (a
// crossing), or a curve turned upside down (a maximum as a minimum).
struct Fn {
    Curve *a;
    Curve *b = nullptr;  // not null: a - b
    double sign = 1;
    bool Eval(double x, double *y) {
        double va, vb = 0;
        if (!a->Eval(x, &va)) return false;
        if (b && !b->Eval(x, &vb)) return false;
        *y = sign * (va - vb);
        return true;
    }
    bool Slope(double x, double *s) {
        double sa, sb = 0;
        if (!a->Slope(x, &sa)) return false;
        if (b && !b->Slope(x, &sb)) return false;
        *s = sign * (sa - sb);
        return true;
    }
};

// The values of one curve at the columns, and whether the drawing joins
// each pair of columns (0 not known yet, 1 joined, 2 not).
struct Columns {
    std::vector<double> y;
    std::vector<signed char> ok;
    std::vector<signed char> joined;
};

// Whether the drawing joins columns c and c + 1 of the curve, by its rule.
bool Joined(Curve *cv, Columns *col, const std::vector<double> &xs, int c) {
    if (!col->ok[c] || !col->ok[c + 1]) return false;
    if (col->joined[c] == 0) {
        const PLOT_VIEW &v = *cv->v;
        const double m = xs[c + 1] - v.dx / 2;
        double fm;
        SetExprParameter(&cv->e, 'x', m);
        const bool fm_ok = ComputeExpr(&cv->e, &fm) == 0;
        CLOSER_LOOK look = {&v, &cv->e, m};
        const double fa = col->y[c], fb = col->y[c + 1];
        const CURVE_LINK link =
            CurveLink(&look, xs[c], fa, CurveRowOf(v, fa), xs[c + 1], fb, CurveRowOf(v, fb), m, fm, fm_ok);
        col->joined[c] = link != LINK_BREAK ? 1 : 2;
    }
    return col->joined[c] == 1;
}

// Doubles in an order that integers keep, so that the halfway point of
// two neighbours in that order is one of them.
std::int64_t Ordered(double x) {
    std::int64_t i;
    std::memcpy(&i, &x, sizeof i);
    return i < 0 ? -(i & INT64_MAX) : i;
}

double FromOrdered(std::int64_t o) {
    std::int64_t i = o < 0 ? ((-o) | INT64_MIN) : o;
    double x;
    std::memcpy(&x, &i, sizeof x);
    return x;
}

bool Negative(double v) { return v < 0; }

// Narrows a bracket lo < hi whose values flo, fhi have opposite signs down
// to two neighbouring doubles, by halving the count of doubles between
// them; the end whose value is nearer zero is the root. False when an
// evaluation fails on the way.
template <class F>
bool HalveToNeighbours(F *fn, double lo, double flo, double hi, double fhi, double *root, double *froot) {
    for (int i = 0; i < 70; i++) {
        const std::int64_t a = Ordered(lo), b = Ordered(hi);
        const std::uint64_t gap = std::uint64_t(b) - std::uint64_t(a);
        if (gap <= 1) break;
        const double mid = FromOrdered(std::int64_t(std::uint64_t(a) + gap / 2));
        double fm;
        if (!fn->Eval(mid, &fm)) return false;
        if (fm == 0) {
            *root = mid;
            *froot = 0;
            return true;
        }
        if (Negative(fm) == Negative(flo)) {
            lo = mid;
            flo = fm;
        } else {
            hi = mid;
            fhi = fm;
        }
    }
    const bool take_lo = std::fabs(flo) <= std::fabs(fhi);
    *root = take_lo ? lo : hi;
    *froot = take_lo ? flo : fhi;
    return true;
}

// A root of fn in the bracket a .. b (values fa, fb of opposite signs, not
// 0): interpolation while it gains, halving where it does not (Brent's
// rule), until the bracket is a few doubles wide; then halving to
// neighbouring doubles.
template <class F>
bool Zero(F *fn, double a, double fa, double b, double fb, double *root, double *froot) {
    double c = a, fc = fa, d = b - a, e = d;
    for (int iter = 0; iter < 100; iter++) {
        if (Negative(fb) == Negative(fc)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tol = 2 * DBL_EPSILON * std::fabs(b) + DBL_MIN;
        const double m = 0.5 * (c - b);
        if (fb == 0) {
            *root = b;
            *froot = 0;
            return true;
        }
        if (std::fabs(m) <= 2 * tol) break;
        if (std::fabs(e) >= tol && std::fabs(fa) > std::fabs(fb)) {
            const double s = fb / fa;
            double p, q;
            if (a == c) {
                p = 2 * m * s;
                q = 1 - s;
            } else {
                const double q0 = fa / fc, r = fb / fc;
                p = s * (2 * m * q0 * (q0 - r) - (b - a) * (r - 1));
                q = (q0 - 1) * (r - 1) * (s - 1);
            }
            if (p > 0)
                q = -q;
            else
                p = -p;
            if (2 * p < std::min(3 * m * q - std::fabs(tol * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = e = m;
            }
        } else {
            d = e = m;
        }
        a = b;
        fa = fb;
        b += std::fabs(d) > tol ? d : (m > 0 ? tol : -tol);
        if (!fn->Eval(b, &fb)) return false;
    }
    if (fb == 0) {
        *root = b;
        *froot = 0;
        return true;
    }
    return b < c ? HalveToNeighbours(fn, b, fb, c, fc, root, froot)
                 : HalveToNeighbours(fn, c, fc, b, fb, root, froot);
}

// The lowest value of fn in a .. b, to about the square root of the
// doubles' precision: golden sections and parabolas through the best
// three points (Brent's rule).
template <class F>
bool LocalMin(F *fn, double a, double b, double abs_tol, double *xmin, double *fmin) {
    const double golden = 0.5 * (3 - std::sqrt(5.0));
    const double rel = std::sqrt(DBL_EPSILON);
    double x = a + golden * (b - a), w = x, v = x, d = 0, e = 0;
    double fx;
    if (!fn->Eval(x, &fx)) return false;
    double fw = fx, fv = fx;
    for (int iter = 0; iter < 100; iter++) {
        const double m = 0.5 * (a + b);
        const double tol = rel * std::fabs(x) + abs_tol, t2 = 2 * tol;
        if (std::fabs(x - m) <= t2 - 0.5 * (b - a)) break;
        double p = 0, q = 0, r = 0;
        if (std::fabs(e) > tol) {
            r = (x - w) * (fx - fv);
            q = (x - v) * (fx - fw);
            p = (x - v) * q - (x - w) * r;
            q = 2 * (q - r);
            if (q > 0)
                p = -p;
            else
                q = -q;
            r = e;
            e = d;
        }
        if (std::fabs(p) < std::fabs(0.5 * q * r) && p > q * (a - x) && p < q * (b - x)) {
            d = p / q;
            const double u = x + d;
            if (u - a < t2 || b - u < t2) d = x < m ? tol : -tol;
        } else {
            e = (x < m ? b : a) - x;
            d = golden * e;
        }
        const double u = std::fabs(d) >= tol ? x + d : (d > 0 ? x + tol : x - tol);
        double fu;
        if (!fn->Eval(u, &fu)) return false;
        if (fu <= fx) {
            (u < x ? b : a) = x;
            v = w;
            fv = fw;
            w = x;
            fw = fx;
            x = u;
            fx = fu;
        } else {
            (u < x ? a : b) = u;
            if (fu <= fw || w == x) {
                v = w;
                fv = fw;
                w = u;
                fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
    *xmin = x;
    *fmin = fx;
    return true;
}

// The slope of fn as a function whose root is the turn: exact, carried
// along the expressions (no difference of values), so its sign changes
// within a few doubles of the true turn.
struct Slope {
    Fn *fn;
    bool Eval(double x, double *s) { return fn->Slope(x, s); }
};

// A turn of the slope near x (found by the minimiser, good to about tol):
// where the slope's sign changes, in a bracket around x that grows until
// it holds the change or passes reach; false when it never does.
bool PolishTurn(Fn *fn, double x, double tol, double reach, double *turn) {
    Slope s{fn};
    double a = 0, b = 0, sa = 0, sb = 0;
    bool bracketed = false;
    for (double r = 4 * tol; r <= reach && !bracketed; r *= 8) {
        a = x - r;
        b = x + r;
        if (!s.Eval(a, &sa) || !s.Eval(b, &sb)) return false;
        bracketed = sa < 0 && sb > 0;
    }
    if (!bracketed) return false;
    // the slope's own root, to a few doubles: no need for the last one
    double lo = a, hi = b, slo = sa;
    for (int i = 0; i < 60 && hi - lo > 4 * DBL_EPSILON * std::fabs(lo) + DBL_MIN; i++) {
        // secant where it stays well inside, else halving
        double m = lo - slo * (hi - lo) / (sb - slo);
        if (!(m > lo + (hi - lo) / 8 && m < hi - (hi - lo) / 8)) m = lo + (hi - lo) / 2;
        double sm;
        if (!s.Eval(m, &sm)) return false;
        if (sm == 0) {
            lo = hi = m;
            break;
        }
        if (sm < 0) {
            lo = m;
            slo = sm;
        } else {
            hi = m;
            sb = sm;
        }
    }
    *turn = lo + (hi - lo) / 2;
    return true;
}

struct Candidate {
    double x;  // where it lies, about (for the order and the crowding)
    double y;
    int kind, curve, other;  // other: the second curve of a crossing
    int c;     // column (roots, crossings: the left one of the pair); run start for turns
    int r;     // turns: last column of the run of equal values
};

// Added to a turn candidate's kind (POINT_MIN, POINT_MAX): a turn of the
// slope, the curve's inflection point.
constexpr int kOfSlope = 0x100;

// The slope of a curve as a function to minimise: turned upside down (sign
// -1) for a maximum of the slope.
struct SlopeValue {
    Curve *cv;
    double sign;
    bool Eval(double x, double *s) {
        double d;
        if (!cv->Slope(x, &d)) return false;
        *s = sign * d;
        return true;
    }
};

bool Crowded(const PLOT_VIEW &v, const std::vector<PLOT_POINT> &kept, double x, double y, double reach) {
    const double pc = ColumnAt(v, x), pr = RowAt(v, y);
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        const double dc = ColumnAt(v, it->x) - pc, dr = RowAt(v, it->y) - pr;
        if (dc < -reach - 2) break;  // kept in the order of x, about
        if (dc * dc + dr * dr < reach * reach) return true;
    }
    return false;
}

// Collects the candidates of curve ii (or, with other, of its crossings
// with curve jj): sign changes and values of exactly zero.
void RootCandidates(Curve *cv, Columns *col, Curve *other, Columns *ocol, const std::vector<double> &xs, int ii,
                    int jj, std::vector<Candidate> *out) {
    const int n = int(xs.size());
    const int kind = other ? POINT_CROSSING : POINT_ROOT;
    auto ok = [&](int c) { return col->ok[c] && (!other || ocol->ok[c]); };
    auto val = [&](int c) { return other ? col->y[c] - ocol->y[c] : col->y[c]; };
    auto joined = [&](int c) {
        return Joined(cv, col, xs, c) && (!other || Joined(other, ocol, xs, c));
    };
    for (int c = 0; c < n; c++) {
        if (!ok(c)) continue;
        const double v = val(c);
        if (v == 0) {
            // a value of exactly zero is a root where it stands alone: a
            // flat stretch of zeros is none
            int sides = 0, zero_side = 0;
            if (c > 0 && ok(c - 1) && joined(c - 1)) sides++, zero_side += val(c - 1) == 0;
            if (c + 1 < n && ok(c + 1) && joined(c)) sides++, zero_side += val(c + 1) == 0;
            if (sides > 0 && zero_side == 0) out->push_back({xs[c], other ? col->y[c] : 0.0, kind, ii, jj, c, c});
            continue;
        }
        if (c + 1 >= n || !ok(c + 1)) continue;
        const double w = val(c + 1);
        if (w == 0 || Negative(v) == Negative(w)) continue;
        if (!joined(c)) continue;  // a pole or a step
        out->push_back({xs[c] + cv->v->dx / 2, other ? (col->y[c] + col->y[c + 1]) / 2 : 0.0, kind, ii, jj, c, c + 1});
    }
}

void TurnCandidates(const PLOT_VIEW &v, Columns *col, const std::vector<double> &xs, int ii, std::vector<Candidate> *out) {
    const int n = int(xs.size());
    const std::vector<double> &y = col->y;
    for (int c = 1; c + 1 < n;) {
        // a run of equal values, at most two columns long: longer is flat
        int r = c;
        while (r + 1 < n && col->ok[r + 1] && col->ok[c] && y[r + 1] == y[c]) r++;
        const int next = r + 1;
        if (r - c <= 1 && col->ok[c] && col->ok[c - 1] && r + 1 < n && col->ok[r + 1]) {
            const double l = y[c - 1], m = y[c], rr = y[r + 1];
            const double noise = 64 * DBL_EPSILON * std::max(std::fabs(m), std::max(std::fabs(l), std::fabs(rr)));
            if (m > l && m > rr && m - l > noise && m - rr > noise)
                out->push_back({xs[c] + (r - c) * v.dx / 2, m, POINT_MAX, ii, ii, c, r});
            else if (m < l && m < rr && l - m > noise && rr - m > noise)
                out->push_back({xs[c] + (r - c) * v.dx / 2, m, POINT_MIN, ii, ii, c, r});
        }
        c = next;
    }
}

bool RefineRoot(const Candidate &cd, Curve *curves, const std::vector<double> &xs, PLOT_POINT *p) {
    Fn fn{&curves[cd.curve]};
    if (cd.kind == POINT_CROSSING) fn = Fn{&curves[cd.curve], &curves[cd.other]};
    double x, fx;
    if (cd.c == cd.r) {
        x = xs[cd.c];
    } else {
        double fa, fb;
        if (!fn.Eval(xs[cd.c], &fa) || !fn.Eval(xs[cd.r], &fb)) return false;
        if (!Zero(&fn, xs[cd.c], fa, xs[cd.r], fb, &x, &fx)) return false;
        // across a pole the values grow towards the point; at a root they shrink
        if (std::fabs(fx) > std::max(std::fabs(fa), std::fabs(fb))) return false;
    }
    p->x = x;
    p->kind = cd.kind;
    p->curve = cd.curve;
    p->other = cd.other;
    if (cd.kind == POINT_ROOT) {
        p->y = 0;
        return true;
    }
    return curves[cd.curve].Eval(x, &p->y);
}

bool RefineTurn(const Candidate &cd, Curve *curves, Columns *cols, const std::vector<double> &xs, PLOT_POINT *p) {
    Curve *cv = &curves[cd.curve];
    const double dx = cv->v->dx;
    const std::vector<double> &y = cols[cd.curve].y;
    const double sign = cd.kind == POINT_MIN ? 1 : -1;
    Fn fn{cv, nullptr, sign};
    const double a = xs[cd.c - 1], b = xs[cd.r + 1];
    double x, fx;
    // the root of the slope between the columns around the turn, where it
    // changes sign there: to neighbouring doubles, in a few evaluations
    Slope slope{&fn};
    double sa, sb, s0;
    if (slope.Eval(a, &sa) && slope.Eval(b, &sb) && sa < 0 && sb > 0 && Zero(&slope, a, sa, b, sb, &x, &s0) &&
        fn.Eval(x, &fx)) {
        // found
    } else {
        // no slope everywhere there (a kink, a step): the lowest value, polished
        // on the slope's sign where it has one
        const double abs_tol = 1e-9 * dx;
        if (!LocalMin(&fn, a, b, abs_tol, &x, &fx)) return false;
        const double tol = std::sqrt(DBL_EPSILON) * std::fabs(x) + abs_tol;
        double turn;
        if (PolishTurn(&fn, x, tol, dx, &turn) && turn > a && turn < b) {
            double ft;
            if (fn.Eval(turn, &ft) && ft <= fx + 64 * DBL_EPSILON * std::fabs(fx)) {
                x = turn;
                fx = ft;
            }
        }
    }
    const double m = sign * y[cd.c];
    if (fx > m) {  // no better than the column itself
        x = xs[cd.c];
        fx = m;
    }
    // a pole or a step beside the turn: the curve jumps within a fraction of
    // a column, more than it falls over a whole one
    const double drop = (std::fabs(y[cd.c] - y[cd.c - 1]) + std::fabs(y[cd.r] - y[cd.r + 1])) / 2;
    for (double side : {-dx / 8, dx / 8}) {
        double fs;
        if (!fn.Eval(x + side, &fs) || std::fabs(fs - fx) > drop) return false;
    }
    p->x = x;
    p->y = sign * fx;
    p->kind = cd.kind;
    p->curve = cd.curve;
    p->other = cd.curve;
    return true;
}

// The slope of curve ii at the columns, where it has one.
void SlopeColumns(const Expression *f, const std::vector<double> &xs, Columns *slope) {
    const int n = int(xs.size());
    Expression e = *f;
    std::vector<double> ys(n);
    std::vector<signed char> rc(n);
    slope->y.assign(n, 0.0);
    slope->ok.assign(n, 0);
    slope->joined.assign(n, 0);
    ComputeExprSlopeRow(&e, 'x', xs.data(), n, ys.data(), slope->y.data(), rc.data());
    for (int c = 0; c < n; c++) slope->ok[c] = rc[c] == 0 && std::isfinite(slope->y[c]);
}

// A turn of the slope (a candidate of TurnCandidates on the slopes) as the
// inflection point of its curve: the slope's extremum by the minimiser on
// the slope, the curve's value there. False beside a pole or a kink: the
// slope jumps within a fraction of a column, more than it changes over one.
bool RefineInflection(const Candidate &cd, Curve *curves, Columns *slopes, const std::vector<double> &xs,
                      PLOT_POINT *p) {
    Curve *cv = &curves[cd.curve];
    const double dx = cv->v->dx;
    const std::vector<double> &s = slopes[cd.curve].y;
    SlopeValue fn{cv, cd.kind == POINT_MIN ? 1.0 : -1.0};
    const double a = xs[cd.c - 1], b = xs[cd.r + 1];
    double x, sx;
    if (!LocalMin(&fn, a, b, 1e-9 * dx, &x, &sx)) return false;
    const double drop = (std::fabs(s[cd.c] - s[cd.c - 1]) + std::fabs(s[cd.r] - s[cd.r + 1])) / 2;
    for (double side : {-dx / 8, dx / 8}) {
        double ss;
        if (!fn.Eval(x + side, &ss) || std::fabs(ss - sx) > drop) return false;
    }
    if (!cv->Eval(x, &p->y)) return false;
    p->x = x;
    p->kind = POINT_INFLECTION;
    p->curve = cd.curve;
    p->other = cd.curve;
    return true;
}

}  // namespace

std::vector<PLOT_POINT> FindPoints(const PLOT_STATE &st, const std::vector<int> &given, int max) {
    std::vector<PLOT_POINT> kept;
    const PLOT_VIEW &v = st;
    if (v.wsize <= 0 || v.hsize <= 0 || !(v.dx > 0) || !(v.dy > 0) || max <= 0) return kept;
    const int n = v.wsize + 1;
    std::vector<double> xs(n);
    for (int c = 0; c < n; c++) xs[c] = XOfColumn(v, c);
    // the curves that have a function of x to refine on
    const int count = int(st.curves.size());
    std::vector<int> in(count, 0);
    std::vector<Curve> curves(count);
    std::vector<Columns> cols(count);
    std::vector<signed char> rc(n);
    for (int ii = 0; ii < count; ii++) {
        const PLOT_CURVE &pc = st.curves[ii];
        const Expression *f = pc.kind->function(st, ii);
        if (ii >= int(given.size()) || !given[ii] || !f) continue;
        in[ii] = 1;
        std::memcpy(&curves[ii].e, f, sizeof(Expression));
        curves[ii].v = &v;
        Columns &col = cols[ii];
        col.y.assign(n, 0.0);
        col.ok.assign(n, 0);
        col.joined.assign(n, 0);
        pc.kind->values_at(st, ii, xs.data(), n, col.y.data(), rc.data());
        for (int c = 0; c < n; c++) col.ok[c] = rc[c] == 0 && std::isfinite(col.y[c]);
    }
    std::vector<Candidate> cands;
    for (int ii = 0; ii < count; ii++) {
        if (!in[ii]) continue;
        RootCandidates(&curves[ii], &cols[ii], nullptr, nullptr, xs, ii, ii, &cands);
        TurnCandidates(v, &cols[ii], xs, ii, &cands);
    }
    // the turns of the slopes drawn (of the curves they are the slopes
    // of), where the curve is there too
    std::vector<Columns> slopes(count);
    for (int d = 0; d < count; d++) {
        const int ii = st.curves[d].kind->slope_of(st, d);
        if (ii < 0 || !in[ii] || !slopes[ii].y.empty()) continue;
        SlopeColumns(&curves[ii].e, xs, &slopes[ii]);
        std::vector<Candidate> turns;
        TurnCandidates(v, &slopes[ii], xs, ii, &turns);
        for (Candidate cd : turns) {
            if (!cols[ii].ok[cd.c]) continue;
            cd.y = cols[ii].y[cd.c];
            cd.kind += kOfSlope;
            cands.push_back(cd);
        }
    }
    // where each pair crosses
    for (int ii = 0; ii < count; ii++)
        for (int jj = ii + 1; jj < count; jj++)
            if (in[ii] && in[jj]) RootCandidates(&curves[ii], &cols[ii], &curves[jj], &cols[jj], xs, ii, jj, &cands);
    std::stable_sort(cands.begin(), cands.end(), [](const Candidate &a, const Candidate &b) { return a.x < b.x; });

    const double reach = 6;
    for (const Candidate &cd : cands) {
        if (int(kept.size()) >= max) break;
        // only what can be pointed at: the rows of the plot and a ring around them
        const double row = RowAt(v, cd.y);
        if (!(row >= -reach && row <= v.hsize + reach)) continue;
        if (Crowded(v, kept, cd.x, cd.y, reach - 2)) continue;
        PLOT_POINT p;
        bool found;
        if (cd.kind >= kOfSlope) {
            Candidate turn = cd;
            turn.kind -= kOfSlope;
            found = RefineInflection(turn, curves.data(), slopes.data(), xs, &p);
        } else {
            found = cd.kind == POINT_MIN || cd.kind == POINT_MAX ? RefineTurn(cd, curves.data(), cols.data(), xs, &p)
                                                                 : RefineRoot(cd, curves.data(), xs, &p);
        }
        if (!found || Crowded(v, kept, p.x, p.y, reach)) continue;
        kept.push_back(p);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const PLOT_POINT &a, const PLOT_POINT &b) { return a.x < b.x; });
    return kept;
}

// ---------------------------------------------------------------- kept for the view

const std::vector<PLOT_POINT> &ViewPoints(PLOT_STATE *st) {
    const PLOT_FRAME frame = PlotFrameOf(*st);
    // the curves shown and their texts: what the points were found for
    std::vector<std::string> texts(st->curves.size());
    std::vector<int> shown = CurvesShown(*st);
    for (std::size_t ii = 0; ii < texts.size(); ii++)
        if (shown[ii]) texts[ii] = std::string(st->curves[ii].source >= 0 ? "'" : "=") + st->curves[ii].expr.buffer;
    KEPT_POINTS &k = st->kept;
    if (!k.have || !SamePlotFrame(frame, k.frame) || texts != k.texts) {
        k.points = FindPoints(*st, shown, MAX_PLOT_POINTS);
        k.frame = frame;
        k.texts = texts;
        k.have = true;
    }
    return k.points;
}

void ForgetViewPoints(PLOT_STATE *st) { st->kept.have = false; }
