// A curve of the plot: what it is (its kind, its text and compiled
// expression, or the curve it is the derivative of) and what tells it from
// the others (its name, caption and colours). Nothing of the window's
// widgets: the window keeps its own row of widgets for each expression
// curve, in the curves' order.
#ifndef CURVIX_CURVES_H
#define CURVIX_CURVES_H

#include <string>
#include <vector>

#include "calc.h"
#include "data_file.h"
#include "yalo.h"

struct PLOT_STATE;
struct PLOT_CURVE;
struct CURVE_SINK;

// How a kind of curve is drawn, and so the sample of it in a legend: a
// line, a dashed line (its pieces come dashed from its drawing), or marks
// at its points.
enum { CURVE_LINE = 0, CURVE_DASHED = 1, CURVE_MARKS = 2 };

// What a kind of curve does; what loops over curves asks this, never the
// kind. Curve ii of st is the one asked about.
struct CURVE_KIND {
    const char *name;  // "expression", "data", "derivative"
    int look;          // CURVE_LINE, CURVE_DASHED or CURVE_MARKS
    // Whether it is drawn now (an expression: entered and compiled; a data
    // set: always; a derivative: while its curve is drawn and has a
    // function of x).
    int (*drawn)(const PLOT_STATE &st, int ii);
    // Its pieces over the plot's columns xa .. xb - 1 to sink, as the
    // state's view and drawing (sampled or exact) make them, each handed
    // over as curve ii's (a data set: all its points, as marks). An
    // expression's record reads at the x its evaluations left (a program
    // that stores into a variable sees them in order).
    void (*draw)(PLOT_STATE *st, int ii, int xa, int xb, const CURVE_SINK *sink);
    // Its value at x: 1 with *y; 0 where it has none. The expression read
    // is left reading at x (the read-out's x, for a program that stores
    // into a variable). Null for a curve that is no function of x (a data set).
    int (*value_at)(PLOT_STATE *st, int ii, double x, double *y);
    // Its values at xs[0 .. n - 1] into ys, rc[i] 0 where it has one, the
    // records left as they were: what the fit of the y range, the areas and
    // the points of interest start from.
    void (*values_at)(const PLOT_STATE &st, int ii, const double *xs, int n, double *ys, signed char *rc);
    // The function of x behind the curve, which the points of interest
    // refine on, the areas integrate and the line's joining rule looks
    // closer at; null for none.
    const Expression *(*function)(const PLOT_STATE &st, int ii);
    // The curve whose slope it is, whose inflection points (the turns of
    // the slope) then count among the points of interest; -1 for none.
    int (*slope_of)(const PLOT_STATE &st, int ii);
    // Its point nearest to (x, y) within radius pixels, the plot's pixels
    // being x_unit wide and y_unit high: 1 with it in *px, *py (the read-out
    // shows it); 0 for none. Null for a curve without points of its own.
    int (*nearest)(const PLOT_STATE &st, int ii, double x, double y, double x_unit, double y_unit, double radius,
                   double *px, double *py);
    // Its line in a legend: "f(x) = sin(x)", "cooling.csv (kelvin)", "f'(x)".
    std::string (*legend)(const PLOT_STATE &st, int ii);
    // Its name in a picture (an SVG's id): "f", "data1", "f-prime".
    std::string (*picture_id)(const PLOT_STATE &st, int ii);
    // The fit of the y range (F): its values at the plot's columns count
    // (1) or not (0), as a sample whose outliers a pole may throw.
    int fits_by_values;
    // The fit of the y range: the lowest and highest y of its points with
    // x_lo <= x <= x_hi widen *lo and *hi, whatever they are (measured,
    // not thrown by a pole); how many there are. Null: none.
    long (*y_extent)(const PLOT_STATE &st, int ii, double x_lo, double x_hi, double *lo, double *hi);
    // What it writes to a copied command line: its words (unquoted) after
    // words; the parameter letters they read. Null: nothing. With
    // options_last its words come after the parameters' (--data), else
    // before them (-f, -g, --curve).
    unsigned (*options)(const PLOT_STATE &st, int ii, std::vector<std::string> *words);
    int options_last;
};

// The kinds, one row each; a curve points at its row. In the state the
// curves stand in the kinds' order (expressions first, then data sets in
// the order they came, then derivatives), which is the order they are
// drawn and listed in a legend.
enum { CURVE_EXPRESSION = 0, CURVE_DATA = 1, CURVE_DERIVATIVE = 2, CURVE_KIND_COUNT = 3 };
extern const CURVE_KIND curve_kinds[CURVE_KIND_COUNT];

struct PLOT_CURVE {
    const CURVE_KIND *kind;
    std::string name;     // "f", "g", "f3", "data1", "f'": in messages, options and a picture's ids
    std::string caption;  // "f(x)", "f'(x)", a data set's name: beside its field and its read-out, in the legend
    std::string text;     // what was entered, as its field took it
    Expression expr;      // the text compiled, with the parameters' values
    CARD32 screen_rgb;    // its colour on screen, 0xRRGGBB
    CARD32 report_rgb;    // its colour in a picture for a report (paper style)
    YTColor screen;       // screen_rgb as the toolkit's colour (PlotStateColors); 0 before
    int shown;            // an expression drawn: its text entered and compiled since it last changed
    unsigned param_letters;  // the parameters it reads (params.h), as its text was entered
    int source;           // a derivative: the expression curve it is the slope of; else -1
    DATA_SET data;        // a data set: its points, where they came from and its name
};

// How curve ii looks: f and g as the program always had them (black and
// white on screen; on paper a dark blue and a vermilion), then f3, f4 ... in
// a palette apart for colour-blind readers and from the plot's background,
// axes and grid, on screen and on paper alike; past the palette's end the
// colours come round again.
struct CURVE_LOOK {
    std::string name, caption;
    CARD32 screen_rgb, report_rgb;
};
CURVE_LOOK CurveLook(int ii);
// Curves that look apart from each other (CurveLook).
enum { DISTINCT_CURVES = 16 };

// Expression curve ii, empty, of the kind: no text, not shown, p and e set.
PLOT_CURVE NewCurve(int ii, int kind);
// The derivative of expression curve source, which it takes its colours
// from: named f', dashed.
PLOT_CURVE NewDerivative(const PLOT_CURVE &of, int source);
// Data set k (from 0) holding set's points: named data1, data2 ..., shown
// under set's name, in a colour of its own (data_sets.h).
PLOT_CURVE NewDataCurve(int k, DATA_SET set);

#endif
