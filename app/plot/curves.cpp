// The looks of the curves and their kinds: an expression, a data set, and
// the derivative of an expression.
#include "curves.h"

#include <cmath>
#include <cstring>

#include "data_sets.h"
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

// ---------------------------------------------------------------- an expression

// An expression, or a data set: its own flag.
int ShownFlag(const PLOT_STATE &st, int ii) { return st.curves[ii].shown; }

void DrawExpression(PLOT_STATE *st, int ii, int xa, int xb, const CURVE_SINK *sink) {
    if (st->exact_drawing)
        DrawExactTo(st, ii, xa, xb, sink);
    else
        DrawSampledTo(st, ii, xa, xb, sink);
}

int ExpressionValueAt(PLOT_STATE *st, int ii, double x, double *y) {
    Expression *e = &st->curves[ii].expr;
    SetExprParameter(e, 'x', x);
    return ComputeExpr(e, y) == 0 ? 1 : 0;
}

void ExpressionValuesAt(const PLOT_STATE &st, int ii, const double *xs, int n, double *ys, signed char *rc) {
    // a copy: these evaluations leave the record's variables alone
    Expression e;
    std::memcpy(&e, &st.curves[ii].expr, sizeof e);
    ComputeExprRow(&e, 'x', xs, n, ys, rc);
}

const Expression *ExpressionOf(const PLOT_STATE &st, int ii) { return &st.curves[ii].expr; }

int NoSlope(const PLOT_STATE &, int) { return -1; }

const Expression *NoFunction(const PLOT_STATE &, int) { return nullptr; }

std::string CaptionLegend(const PLOT_STATE &st, int ii) { return st.curves[ii].caption.substr(0, 99); }

int NoNearest(const PLOT_STATE &, int, double, double, double, double, double, double *, double *) { return 0; }

std::string ExpressionLegend(const PLOT_STATE &st, int ii) {
    const PLOT_CURVE &c = st.curves[ii];
    // as long as the lines always were
    return (c.caption + " = " + c.text).substr(0, 99);
}

std::string OwnName(const PLOT_STATE &st, int ii) { return st.curves[ii].name; }

// Whether an expression curve after ii is drawn.
bool DrawnAfter(const PLOT_STATE &st, int ii) {
    for (int k = ii + 1; k < int(st.curves.size()); k++)
        if (st.curves[k].kind == &curve_kinds[CURVE_EXPRESSION] && st.curves[k].shown) return true;
    return false;
}

// f and g by their letters; the others in order, each in its place (an
// empty one for a curve not drawn before one that is).
unsigned ExpressionOptions(const PLOT_STATE &st, int ii, std::vector<std::string> *words) {
    const PLOT_CURVE &c = st.curves[ii];
    if (!c.shown && !DrawnAfter(st, ii)) return 0;
    if (ii < 2) {
        if (!c.shown) return 0;
        words->push_back("-" + c.name);
    } else {
        words->push_back("--curve");
    }
    words->push_back(c.shown ? c.text : "");
    return c.shown ? c.param_letters : 0;
}

// ---------------------------------------------------------------- a data set

// Its points as marks, each at its pixel (a point far off the plot at one
// just beyond its edge, which shows none of its disc); all of them, as
// the output clips them.
void DrawDataSet(PLOT_STATE *st, int ii, int, int, const CURVE_SINK *sink) {
    if (!sink->mark) return;
    const PLOT_VIEW &v = *st;
    const DATA_SET &set = st->curves[ii].data;
    for (size_t i = 0; i < set.x.size(); i++) {
        const double x = set.x[i], y = set.y[i];
        sink->mark(sink->ctx, ii, ClampPixel(PixelColumnOf(v, x), -3, v.wsize + 3.0),
                   ClampPixel(PixelRowOf(v, y), -3, v.hsize + 3.0), x, y);
    }
}

void NoValues(const PLOT_STATE &, int, const double *, int n, double *, signed char *rc) {
    for (int i = 0; i < n; i++) rc[i] = 1;
}

int DataNearestAt(const PLOT_STATE &st, int ii, double x, double y, double x_unit, double y_unit, double radius,
                  double *px, double *py) {
    const DATA_SET &set = st.curves[ii].data;
    const long i = DataNearest(set, x, y, x_unit, y_unit, radius);
    if (i < 0) return 0;
    *px = set.x[size_t(i)];
    *py = set.y[size_t(i)];
    return 1;
}

long DataExtent(const PLOT_STATE &st, int ii, double x_lo, double x_hi, double *lo, double *hi) {
    return DataYExtent(st.curves[ii].data, x_lo, x_hi, lo, hi);
}

// The file and the columns asked for, as they were named.
unsigned DataOptions(const PLOT_STATE &st, int ii, std::vector<std::string> *words) {
    const DATA_SOURCE &s = st.curves[ii].data.source;
    words->push_back("--data");
    words->push_back(s.x_column.empty() && s.y_column.empty() ? s.file
                                                                : s.file + ":" + (s.x_column.empty() ? "1" : s.x_column) +
                                                                      ":" + (s.y_column.empty() ? "2" : s.y_column));
    return 0;
}

// ---------------------------------------------------------------- a derivative

const Expression *SourceFunction(const PLOT_STATE &st, int ii) {
    const int s = st.curves[ii].source;
    return st.curves[s].kind->function(st, s);
}

int DerivativeDrawn(const PLOT_STATE &st, int ii) {
    const int s = st.curves[ii].source;
    return st.curves[s].kind->drawn(st, s) && SourceFunction(st, ii) ? 1 : 0;
}

// The exact slope of its curve at x, from a copy of the curve's record as
// the read-out left it.
int SlopeValueAt(PLOT_STATE *st, int ii, double x, double *y) {
    const Expression *f = SourceFunction(*st, ii);
    if (!f) return 0;
    Expression e = *f;
    SetExprParameter(&e, 'x', x);
    double v, d;
    if (ComputeExprSlope(&e, 'x', &v, &d) != 0 || !std::isfinite(d)) return 0;
    *y = d;
    return 1;
}

void SlopeValuesAt(const PLOT_STATE &st, int ii, const double *xs, int n, double *ys, signed char *rc) {
    const Expression *f = SourceFunction(st, ii);
    if (!f) {
        for (int i = 0; i < n; i++) rc[i] = 1;
        return;
    }
    Expression e = *f;
    std::vector<double> values(n);
    ComputeExprSlopeRow(&e, 'x', xs, n, values.data(), ys, rc);
}

int SourceOf(const PLOT_STATE &st, int ii) { return st.curves[ii].source; }

// Named after its curve: f-prime.
std::string PrimeName(const PLOT_STATE &st, int ii) { return st.curves[st.curves[ii].source].name + "-prime"; }

}  // namespace

const CURVE_KIND curve_kinds[CURVE_KIND_COUNT] = {
    {"expression", CURVE_LINE, ShownFlag, DrawExpression, ExpressionValueAt, ExpressionValuesAt, ExpressionOf,
     NoSlope, NoNearest, ExpressionLegend, OwnName, 1, nullptr, ExpressionOptions, 0},
    {"data", CURVE_MARKS, ShownFlag, DrawDataSet, nullptr, NoValues, NoFunction, NoSlope, DataNearestAt,
     CaptionLegend, OwnName, 0, DataExtent, DataOptions, 1},
    {"derivative", CURVE_DASHED, DerivativeDrawn, DrawDerivativeTo, SlopeValueAt, SlopeValuesAt, NoFunction, SourceOf,
     NoNearest, CaptionLegend, PrimeName, 0, nullptr, nullptr, 0},
};

CURVE_LOOK CurveLook(int ii) {
    if (ii == 0) return {"f", "f(x)", 0x000000, 0x0B3C8C};
    if (ii == 1) return {"g", "g(x)", 0xFFFFFF, 0xD55E00};
    const std::string name = "f" + std::to_string(ii + 1);
    const CARD32 rgb = kPalette[(ii - 2) % kPaletteSize];
    return {name, name + "(x)", rgb, rgb};
}

namespace {

// A curve of the kind with its name, caption and colours, nothing entered,
// not shown, tied to no other curve.
PLOT_CURVE BlankCurve(int kind, std::string name, std::string caption, CARD32 screen_rgb, CARD32 report_rgb) {
    PLOT_CURVE c;
    c.kind = &curve_kinds[kind];
    c.name = std::move(name);
    c.caption = std::move(caption);
    std::memset(&c.expr, 0, sizeof c.expr);
    c.screen_rgb = screen_rgb;
    c.report_rgb = report_rgb;
    c.screen = 0;
    c.shown = 0;
    c.param_letters = 0;
    c.source = -1;
    return c;
}

}  // namespace

PLOT_CURVE NewCurve(int ii, int kind) {
    const CURVE_LOOK look = CurveLook(ii);
    PLOT_CURVE c = BlankCurve(kind, look.name, look.caption, look.screen_rgb, look.report_rgb);
    SetExprParameter(&c.expr, 'p', 2 * std::asin(1.0));
    SetExprParameter(&c.expr, 'e', std::exp(1.0));
    return c;
}

PLOT_CURVE NewDerivative(const PLOT_CURVE &of, int source) {
    // in plain letters every output has: f'(x)
    PLOT_CURVE c = BlankCurve(CURVE_DERIVATIVE, of.name + "'", of.name + "'(x)", of.screen_rgb, of.report_rgb);
    c.source = source;
    return c;
}

PLOT_CURVE NewDataCurve(int k, DATA_SET set) {
    PLOT_CURVE c = BlankCurve(CURVE_DATA, "data" + std::to_string(k + 1), set.name, DataSetRgb(k, 0), DataSetRgb(k, 1));
    c.shown = 1;
    c.data = std::move(set);
    return c;
}
