// The view of the plot: the visible ranges, their scale in plot units per
// pixel, the aspect lock, the two compiled expressions, the draw area the
// curves go to and the colours they are drawn in. The window's callbacks
// change the view; the drawings read it.
#ifndef CURVIX_VIEW_H
#define CURVIX_VIEW_H

#include "calc.h"
#include "yalo.h"

extern double xmin, xmax, ymin, ymax;  // visible ranges, min < max
extern INT16 wsize, hsize;             // last pixel column and row of the plot
extern double dx, dy;                  // plot units per pixel column and row
extern INT16 y_locked;                 // not 0: dy = dx is kept by moving one end of the y range
extern Expression expr[2];             // 0: f(x), 1: g(x)
// Not 0: the curves are drawn exactly, each column inked over the rows the
// function reaches between its neighbours' halfway points (draw_exact.cpp),
// instead of sampled once per column and joined by lines.
extern INT16 exact_drawing;

// The plot, made by the window's builder.
extern YOBJECT drawa;
// Colours of the plot: f curve, g curve, axes (allocated at set-up).
extern YTColor black, white, bgc;

// The view as the plot's pixels show it: what is worked out for one frame
// (points, a ring around one) stands while the frame is the same.
struct PLOT_FRAME {
    double xmin, xmax, ymin, ymax;
    INT16 wsize, hsize;
};
PLOT_FRAME PlotFrameNow();
bool SamePlotFrame(const PLOT_FRAME &a, const PLOT_FRAME &b);

// 1 when doubles resolve the view: finite bounds and widths, min < max, and
// each pixel step at least 64 units in the last place of the bounds (the y
// range taken as the lock will make it); 0 otherwise.
int ViewResolvable(double x_lo, double x_hi, double y_lo, double y_hi);

#endif
