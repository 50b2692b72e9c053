// A curve of the plot: what it is (its kind, its text and compiled
// expression) and what tells it from the others (its name, caption and
// colours). Nothing of the window's widgets: the window keeps its own row of
// widgets for each curve, in the curves' order.
#ifndef CURVIX_CURVES_H
#define CURVIX_CURVES_H

#include <string>

#include "calc.h"
#include "yalo.h"

struct PLOT_STATE;
struct PLOT_CURVE;
struct CURVE_SINK;

// What a kind of curve does; what loops over curves asks this, never the kind.
struct CURVE_KIND {
    const char *name;  // "expression"
    // Its pieces over the plot's columns xa .. xb - 1 to sink, as the
    // state's view and drawing (sampled or exact) make them. The curve's
    // record reads at the x its evaluations left (a program that stores
    // into a variable sees them in order).
    void (*draw)(PLOT_STATE *st, int ii, int xa, int xb, const CURVE_SINK *sink);
    // Its value at x: 1 with *y; 0 where it has none. The curve is left
    // reading at x (the read-out's x, for a program that stores into a variable).
    int (*value_at)(PLOT_CURVE *c, double x, double *y);
    // Its values at xs[0 .. n - 1] into ys, rc[i] 0 where it has one, the
    // curve left as it was: what the fit and the points of interest start from.
    void (*values_at)(const PLOT_CURVE *c, const double *xs, int n, double *ys, signed char *rc);
    // The function of x behind the curve, which the points of interest
    // refine on and the line's joining rule looks closer at; null for none.
    const Expression *(*function)(const PLOT_CURVE *c);
};

// The kinds, one row each; a curve points at its row.
enum { CURVE_EXPRESSION = 0, CURVE_KIND_COUNT = 1 };
extern const CURVE_KIND curve_kinds[CURVE_KIND_COUNT];

struct PLOT_CURVE {
    const CURVE_KIND *kind;
    std::string name;     // "f", "g", "f3": in messages, options and a picture's ids
    std::string caption;  // "f(x)": beside its field and its read-out, in the legend
    std::string text;     // what was entered, as its field took it
    Expression expr;      // the text compiled, with the parameters' values
    CARD32 screen_rgb;    // its colour on screen, 0xRRGGBB
    CARD32 report_rgb;    // its colour in a picture for a report (paper style)
    YTColor screen;       // screen_rgb as the toolkit's colour (PlotStateColors); 0 before
    int shown;            // drawn: its text entered and compiled since it last changed
    unsigned param_letters;  // the parameters it reads (params.h), as its text was entered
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

// Curve ii, empty, of the kind: no text, not shown, p and e set.
PLOT_CURVE NewCurve(int ii, int kind);

#endif
