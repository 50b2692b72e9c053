// The looks of the curves and the kind every curve is today: an expression.
#include "curves.h"

#include <cmath>
#include <cstring>

#include "draw_exact.h"
#include "plot.h"
#include "plot_state.h"

namespace {

// f3 onwards: Okabe and Ito's colours, then Tol's muted ones, each dark or
// strong enough to stand on the grey plot and on white paper.
constexpr CARD32 kPalette[] = {0xE69F00, 0x009E73, 0xCC79A7, 0x56B4E9, 0x0072B2, 0x882255, 0x117733,
                               0x332288, 0xAA4499, 0x999933, 0x44AA99, 0xCC6677, 0x661100, 0xDDCC77};
constexpr int kPaletteSize = int(sizeof kPalette / sizeof kPalette[0]);
static_assert(2 + kPaletteSize == DISTINCT_CURVES, "f, g and the palette look apart");

void DrawExpression(PLOT_STATE *st, int ii, int xa, int xb, const CURVE_SINK *sink) {
    if (st->exact_drawing)
        DrawExactTo(st, ii, xa, xb, sink);
    else
        DrawSampledTo(st, ii, xa, xb, sink);
}

int ExpressionValueAt(PLOT_CURVE *c, double x, double *y) {
    SetExprParameter(&c->expr, 'x', x);
    return ComputeExpr(&c->expr, y) == 0 ? 1 : 0;
}

void ExpressionValuesAt(const PLOT_CURVE *c, const double *xs, int n, double *ys, signed char *rc) {
    // a copy: these evaluations leave the record's variables alone
    Expression e;
    std::memcpy(&e, &c->expr, sizeof e);
    ComputeExprRow(&e, 'x', xs, n, ys, rc);
}

const Expression *ExpressionOf(const PLOT_CURVE *c) { return &c->expr; }

}  // namespace

const CURVE_KIND curve_kinds[CURVE_KIND_COUNT] = {
    {"expression", DrawExpression, ExpressionValueAt, ExpressionValuesAt, ExpressionOf},
};

CURVE_LOOK CurveLook(int ii) {
    if (ii == 0) return {"f", "f(x)", 0x000000, 0x0B3C8C};
    if (ii == 1) return {"g", "g(x)", 0xFFFFFF, 0xD55E00};
    const std::string name = "f" + std::to_string(ii + 1);
    const CARD32 rgb = kPalette[(ii - 2) % kPaletteSize];
    return {name, name + "(x)", rgb, rgb};
}

PLOT_CURVE NewCurve(int ii, int kind) {
    PLOT_CURVE c;
    const CURVE_LOOK look = CurveLook(ii);
    c.kind = &curve_kinds[kind];
    c.name = look.name;
    c.caption = look.caption;
    std::memset(&c.expr, 0, sizeof c.expr);
    c.screen_rgb = look.screen_rgb;
    c.report_rgb = look.report_rgb;
    c.screen = 0;
    c.shown = 0;
    c.param_letters = 0;
    SetExprParameter(&c.expr, 'p', 2 * std::asin(1.0));
    SetExprParameter(&c.expr, 'e', std::exp(1.0));
    return c;
}
