// The exact drawing checked against the reasons it gives for its ink, each
// proven again here: a value is computed again at its x (the same bits), an
// enclosure is evaluated again over its piece and found defined and
// continuous over all of it, holding the rows given. Then every row the
// drawing inks must be one such a reason puts there. Shared by the tests
// and the fuzz target.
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
    using Rows = std::vector<std::pair<int, int>>;  // (top, bottom) spans of rows
    explicit ExactCheck(PLOT_STATE *state) : st(state) {}
    PLOT_STATE *st;  // whose curve is drawn, in its view
    int ii = 0;
    std::map<int, Rows> proven, drawn;  // by column
    int false_reasons = 0;              // reasons that do not hold
    int segments = 0;                   // the exact drawing draws none
    EXACT_PROOF proof = {Value, Enclosure, this, 0, 0, 0, 0};

    // The rows of y_lo .. y_hi as the drawing counts them: within the plot
    // and half a row beyond its edges. False when none.
    bool RowsOf(double lo, double hi, int *top, int *bottom) const {
        const PLOT_VIEW &v = *st;
        const double bottom_y = v.ymin - v.dy / 2, top_y = v.ymax + v.dy / 2;
        if (!(hi >= bottom_y && lo <= top_y && lo <= hi)) return false;
        auto row = [&v](double y) {
            const double r = PixelRowOf(v, y);
            return int(r < 0 ? 0 : r > v.hsize ? v.hsize : r);
        };
        *top = row(hi < top_y ? hi : top_y);
        *bottom = row(lo > bottom_y ? lo : bottom_y);
        return true;
    }
    bool InColumn(int c, double x) const { return x >= XOfColumn(*st, c - 0.5) && x <= XOfColumn(*st, c + 0.5); }

    Expression *Expr() const { return &st->curves[ii].expr; }
    void Prove(int c, double lo, double hi) {
        int top, bottom;
        if (RowsOf(lo, hi, &top, &bottom)) proven[c].push_back({top, bottom});
    }
    static void Value(void *ctx, int c, double x, double y) {
        ExactCheck *k = static_cast<ExactCheck *>(ctx);
        double again = 0;
        SetExprParameter(k->Expr(), 'x', x);
        if (!k->InColumn(c, x) || ComputeExpr(k->Expr(), &again) != 0 || std::memcmp(&again, &y, sizeof y) != 0) {
            k->false_reasons++;
            return;
        }
        k->Prove(c, y, y);
    }
    static void Enclosure(void *ctx, int c, double x_lo, double x_hi, double y_lo, double y_hi) {
        ExactCheck *k = static_cast<ExactCheck *>(ctx);
        CalcInterval v;
        ComputeExprInterval(k->Expr(), 'x', x_lo, x_hi, &v);
        if (!k->InColumn(c, x_lo) || !k->InColumn(c, x_hi) || !(x_lo <= x_hi) || !v.some || !v.whole || !v.cont ||
            !(v.lo <= y_lo && y_lo <= y_hi && y_hi <= v.hi)) {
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

    // The exact drawing of curve ii over columns xa .. xb - 1, on a budget
    // of units per column when above 0. The record's variables are left as
    // the drawing leaves them.
    void Draw(int curve, int xa, int xb, long units = 0) {
        ii = curve;
        double saved[26];
        std::memcpy(saved, Expr()->parameter, sizeof saved);
        proof.units_per_column = units;
        const CURVE_SINK sink = {Segment, Run, this};
        DrawExactProven(st, ii, xa, xb, &sink, &proof);
        std::memcpy(Expr()->parameter, saved, sizeof saved);
    }
    bool Proven(int c, int r) const {
        auto it = proven.find(c);
        if (it == proven.end()) return false;
        for (auto [top, bottom] : it->second)
            if (top <= r && r <= bottom) return true;
        return false;
    }
    // Rows drawn that no reason proven again puts there: (column, row).
    std::vector<std::pair<int, int>> Unproven() const {
        std::vector<std::pair<int, int>> out;
        for (const auto &[c, runs] : drawn)
            for (auto [top, bottom] : runs)
                for (int r = top; r <= bottom; r++)
                    if (!Proven(c, r)) out.push_back({c, r});
        return out;
    }
};

#endif
