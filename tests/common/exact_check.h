// The exact drawing checked against the reasons it gives for its ink, each
// proven again here: a value is computed again at its x (the same bits); the
// values at the ends of a piece are computed again and the piece, or the
// stretch of x given as holding it, is found defined and continuous all
// over; an enclosure in which every value is
// taken is evaluated again and holds the values given strictly inside. Then
// every row the drawing inks must be one such a reason puts there, and none
// of them shaded as undecided. Shared by the tests and the fuzz target.
#ifndef CURVIX_EXACT_CHECK_H
#define CURVIX_EXACT_CHECK_H

#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "calc_interval.h"
#include "draw_exact.h"
#include "plot_state.h"

struct ExactCheck {
    explicit ExactCheck(PLOT_STATE *state) : st(state) {}
    PLOT_STATE *st;  // whose curve is drawn, in its view
    using Rows = std::vector<std::pair<int, int>>;  // (top, bottom) spans of rows
    int ii = 0;
    std::map<int, Rows> proven, drawn, shaded;  // by column
    int false_reasons = 0;                      // reasons that do not hold
    int segments = 0;                           // the exact drawing draws none
    long shaded_count = 0;                      // undecided pixels handed over
    int returned = 0;                           // what the drawing said it left undecided
    EXACT_PROOF proof = {Value, Between, Taken, this, 0, 0, 0, 0, 0};

    // The rows of the plot holding a value of y_lo .. y_hi: a value beyond
    // an edge is no row of the plot. False when none.
    bool RowsOf(double lo, double hi, int *top, int *bottom) const {
        if (!(lo <= hi)) return false;
        const PLOT_VIEW &v = *st;
        auto row = [&v](double y) {
            const double r = PixelRowOf(v, y);
            return r < -1 ? -1 : r > v.hsize + 1 ? v.hsize + 1 : int(r);
        };
        const int t = row(hi), b = row(lo);
        if (t > v.hsize || b < 0) return false;
        *top = t < 0 ? 0 : t;
        *bottom = b > v.hsize ? v.hsize : b;
        return true;
    }
    bool InColumn(int c, double x) const { return x >= XOfColumn(*st, c - 0.5) && x <= XOfColumn(*st, c + 0.5); }

    Expression *Expr() const { return &st->curves[ii].expr; }
    void Prove(int c, double lo, double hi) {
        int top, bottom;
        if (RowsOf(lo, hi, &top, &bottom)) proven[c].push_back({top, bottom});
    }
    // The value at x again, bit for bit y.
    bool Again(int c, double x, double y) const {
        double again = 0;
        SetExprParameter(Expr(), 'x', x);
        return InColumn(c, x) && ComputeExpr(Expr(), &again) == 0 && std::memcmp(&again, &y, sizeof y) == 0;
    }
    static void Value(void *ctx, int c, double x, double y) {
        ExactCheck *k = static_cast<ExactCheck *>(ctx);
        if (!k->Again(c, x, y)) {
            k->false_reasons++;
            return;
        }
        k->Prove(c, y, y);
    }
    static void Between(void *ctx, int c, double x_l, double y_l, double x_r, double y_r, double x_from, double x_to) {
        ExactCheck *k = static_cast<ExactCheck *>(ctx);
        CalcInterval v;
        ComputeExprInterval(k->Expr(), 'x', x_from, x_to, &v);
        if (!(x_from <= x_l && x_l < x_r && x_r <= x_to) || !k->Again(c, x_l, y_l) || !k->Again(c, x_r, y_r) ||
            !v.some || !v.whole || !v.cont) {
            k->false_reasons++;
            return;
        }
        k->Prove(c, y_l < y_r ? y_l : y_r, y_l < y_r ? y_r : y_l);
    }
    static void Taken(void *ctx, int c, double x_lo, double x_hi, double y_lo, double y_hi) {
        ExactCheck *k = static_cast<ExactCheck *>(ctx);
        CalcInterval v;
        ComputeExprInterval(k->Expr(), 'x', x_lo, x_hi, &v);
        if (!k->InColumn(c, x_lo) || !k->InColumn(c, x_hi) || !(x_lo <= x_hi) || !v.full ||
            !(v.lo < y_lo && y_lo <= y_hi && y_hi < v.hi)) {
            k->false_reasons++;
            return;
        }
        k->Prove(c, y_lo, y_hi);
    }
    static void Segment(void *ctx, int, double, double, double, double, INT16, INT16, INT16, INT16) {
        static_cast<ExactCheck *>(ctx)->segments++;
    }
    static void Run(void *ctx, int, double, double, double, double, INT16 c, INT16 top, INT16 bottom) {
        static_cast<ExactCheck *>(ctx)->drawn[c].push_back({top, bottom});
    }
    static void Shade(void *ctx, int, double, double, double, double, INT16 c, INT16 top, INT16 bottom) {
        ExactCheck *k = static_cast<ExactCheck *>(ctx);
        k->shaded[c].push_back({top, bottom});
        k->shaded_count += bottom - top + 1;
    }

    // The exact drawing of curve ii over columns xa .. xb - 1, on a budget
    // of units per column when above 0. The record's variables are left as
    // the drawing leaves them.
    void Draw(int curve, int xa, int xb, long units = 0) {
        ii = curve;
        double saved[26];
        std::memcpy(saved, Expr()->parameter, sizeof saved);
        proof.units_per_column = units;
        const CURVE_SINK sink = {Segment, Run, this, Shade};
        returned = DrawExactProven(st, ii, xa, xb, &sink, &proof);
        std::memcpy(Expr()->parameter, saved, sizeof saved);
    }
    static bool In(const std::map<int, Rows> &spans, int c, int r) {
        auto it = spans.find(c);
        if (it == spans.end()) return false;
        for (auto [top, bottom] : it->second)
            if (top <= r && r <= bottom) return true;
        return false;
    }
    bool Proven(int c, int r) const { return In(proven, c, r); }
    bool Shaded(int c, int r) const { return In(shaded, c, r); }
    // Rows drawn that no reason proven again puts there, and rows both
    // inked and shaded: (column, row).
    std::vector<std::pair<int, int>> Unproven() const {
        std::vector<std::pair<int, int>> out;
        for (const auto &[c, runs] : drawn)
            for (auto [top, bottom] : runs)
                for (int r = top; r <= bottom; r++)
                    if (!Proven(c, r) || Shaded(c, r)) out.push_back({c, r});
        return out;
    }
    // The drawing counts what it shades.
    bool CountsItsShade() const { return returned == shaded_count && proof.undecided == shaded_count; }
};

#endif
