// The curves of the plot, one row each of one table: everything that tells
// one curve from another. The drawing, the points of interest, the fit, the
// read-out, the legend and the window's builder read it; nothing else names
// a curve or picks its colour. A new curve is a new row here (and its place
// in the window's layout).
#ifndef CURVIX_CURVES_H
#define CURVIX_CURVES_H

#include "calc.h"
#include "yalo.h"

enum { CURVE_COUNT = 2 };

struct PLOT_CURVE {
    char letter;           // 'f': its name in messages
    const char *caption;   // "f(x)": beside its field and its read-out, in the legend
    Expression *expr;      // its compiled expression: expr[ii] of the view
    const YTColor *color;  // its colour on screen, one of the view's colours
    CARD32 report_rgb;     // its colour in a picture for a report (paper style), 0xRRGGBB
    YOBJECT field;         // its expression field, set by the window's builder
    YOBJECT label;         // its read-out label, likewise
};
extern PLOT_CURVE curve_table[CURVE_COUNT];

// Whether curve ii is drawn: its field holds an expression entered and
// compiled since the text last changed.
int CurveShown(int ii);
// shown[ii] = CurveShown(ii) for every curve.
void CurvesShown(int shown[CURVE_COUNT]);

#endif
