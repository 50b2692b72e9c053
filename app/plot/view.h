// The view of the plot: the visible ranges, their scale in plot units per
// pixel, the aspect lock, the compiled expressions of the curves, the draw
// area and the colours, and the one mapping between the plot's pixels and
// plot units. The window's callbacks change the view; the drawings read it.
#ifndef CURVIX_VIEW_H
#define CURVIX_VIEW_H

#include <cmath>

#include "calc.h"
#include "curves.h"
#include "yalo.h"

extern double xmin, xmax, ymin, ymax;  // visible ranges, min < max
extern INT16 wsize, hsize;             // last pixel column and row of the plot
extern double dx, dy;                  // plot units per pixel column and row
extern INT16 y_locked;                 // not 0: dy = dx is kept by moving one end of the y range
extern Expression expr[CURVE_COUNT];  // 0: f(x), 1: g(x) (curves.h)
// Not 0: the curves are drawn exactly, each column inked over the rows the
// function reaches between its neighbours' halfway points (draw_exact.cpp),
// instead of sampled once per column and joined by lines.
extern INT16 exact_drawing;

// The plot, made by the window's builder.
extern YOBJECT drawa;
// Colours of the plot: f curve, g curve, axes (allocated at set-up).
extern YTColor black, white, bgc;

// The mapping. Column 0 is xmin and column wsize xmax; row 0 is ymax and
// row hsize ymin. The plot value at a column or row (fractions between):
inline double XOfColumn(double c) { return c * dx + xmin; }
inline double YOfRow(double r) { return (hsize - r) * dy + ymin; }
// Where a plot value falls, unrounded: column c covers c - 0.5 .. c + 0.5.
inline double ColumnAt(double x) { return (x - xmin) / dx; }
inline double RowAt(double y) { return hsize - (y - ymin) / dy; }
// The pixel column and row of a plot value, whole numbers as doubles: a
// far-away value may lie beyond any integer's range.
inline double PixelColumnOf(double x) { return std::floor((x - xmin) / dx + 0.5); }
inline double PixelRowOf(double y) { return hsize - std::floor((y - ymin) / dy + 0.5); }
// v kept within lo .. hi (NaN: hi), so that it converts to INT16 safely.
inline INT16 ClampPixel(double v, double lo, double hi) {
    if (!(v <= hi)) return INT16(hi);
    return INT16(v < lo ? lo : v);
}
// The pixel a point of a curve is drawn at: its row kept within one plot
// height above and below the plot, so that steep segments still leave it
// in the right direction.
inline INT16 CurveColumnOf(double x) { return ClampPixel(PixelColumnOf(x), -32768, 32767); }
inline INT16 CurveRowOf(double y) { return ClampPixel(PixelRowOf(y), -hsize, 2.0 * hsize); }
// The scale from the ranges and the plot's size: dx from the x range
// (ScaleX), dy from the y range (ScaleY), or both.
inline void ScaleX() { dx = (xmax - xmin) / wsize; }
inline void ScaleY() { dy = (ymax - ymin) / hsize; }
inline void ViewScale() {
    ScaleX();
    ScaleY();
}

// The plot's size becomes w x h pixels: the ranges stay, the scale follows
// them, and with the lock on the y range's top moves to keep dy = dx.
void ViewSetPlotSize(int w, int h);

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
// The same for a plot of w + 1 columns and h + 1 rows, locked or not.
int ViewResolvableAt(double x_lo, double x_hi, double y_lo, double y_hi, int locked, int w, int h);

#endif
