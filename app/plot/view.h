// The view of the plot: the visible ranges, their scale in plot units per
// pixel, the aspect lock, and the one mapping between the plot's pixels and
// plot units. The window's callbacks change the view; the drawings read it.
#ifndef CURVIX_VIEW_H
#define CURVIX_VIEW_H

#include <cmath>

#include "calc.h"
#include "yalo.h"

// The view: the visible ranges, their scale and the plot's size. A member
// of the plot's state (plot_state.h); what needs only the view takes this.
struct PLOT_VIEW {
    double xmin, xmax, ymin, ymax;  // visible ranges, min < max
    INT16 wsize, hsize;             // last pixel column and row of the plot
    double dx, dy;                  // plot units per pixel column and row
    INT16 y_locked;                 // not 0: dy = dx is kept by moving one end of the y range
};

// The mapping. Column 0 is xmin and column wsize xmax; row 0 is ymax and
// row hsize ymin. The plot value at a column or row (fractions between):
inline double XOfColumn(const PLOT_VIEW &v, double c) { return c * v.dx + v.xmin; }
inline double YOfRow(const PLOT_VIEW &v, double r) { return (v.hsize - r) * v.dy + v.ymin; }
// Where a plot value falls, unrounded: column c covers c - 0.5 .. c + 0.5.
inline double ColumnAt(const PLOT_VIEW &v, double x) { return (x - v.xmin) / v.dx; }
inline double RowAt(const PLOT_VIEW &v, double y) { return v.hsize - (y - v.ymin) / v.dy; }
// The pixel column and row of a plot value, whole numbers as doubles: a
// far-away value may lie beyond any integer's range.
inline double PixelColumnOf(const PLOT_VIEW &v, double x) { return std::floor((x - v.xmin) / v.dx + 0.5); }
inline double PixelRowOf(const PLOT_VIEW &v, double y) { return v.hsize - std::floor((y - v.ymin) / v.dy + 0.5); }
// v kept within lo .. hi (NaN: hi), so that it converts to INT16 safely.
inline INT16 ClampPixel(double v, double lo, double hi) {
    if (!(v <= hi)) return INT16(hi);
    return INT16(v < lo ? lo : v);
}
// The pixel a point of a curve is drawn at: its row kept within one plot
// height above and below the plot, so that steep segments still leave it
// in the right direction.
inline INT16 CurveColumnOf(const PLOT_VIEW &v, double x) { return ClampPixel(PixelColumnOf(v, x), -32768, 32767); }
inline INT16 CurveRowOf(const PLOT_VIEW &v, double y) { return ClampPixel(PixelRowOf(v, y), -v.hsize, 2.0 * v.hsize); }
// The scale from the ranges and the plot's size: dx from the x range
// (ScaleX), dy from the y range (ScaleY), or both.
inline void ScaleX(PLOT_VIEW &v) { v.dx = (v.xmax - v.xmin) / v.wsize; }
inline void ScaleY(PLOT_VIEW &v) { v.dy = (v.ymax - v.ymin) / v.hsize; }
inline void ViewScale(PLOT_VIEW &v) {
    ScaleX(v);
    ScaleY(v);
}

// The plot's size becomes w x h pixels: the ranges stay, the scale follows
// them, and with the lock on the y range's top moves to keep dy = dx.
void ViewSetPlotSize(PLOT_VIEW &v, int w, int h);

// The view as the plot's pixels show it: what is worked out for one frame
// (points, a ring around one) stands while the frame is the same.
struct PLOT_FRAME {
    double xmin, xmax, ymin, ymax;
    INT16 wsize, hsize;
};
PLOT_FRAME PlotFrameOf(const PLOT_VIEW &v);
bool SamePlotFrame(const PLOT_FRAME &a, const PLOT_FRAME &b);

// 1 when doubles resolve the view: finite bounds and widths, min < max, and
// each pixel step at least 64 units in the last place of the bounds (the y
// range taken as the lock of v will make it, at the size of v); 0 otherwise.
int ViewResolvable(const PLOT_VIEW &v, double x_lo, double x_hi, double y_lo, double y_hi);
// The same for a plot of w + 1 columns and h + 1 rows, locked or not.
int ViewResolvableAt(double x_lo, double x_hi, double y_lo, double y_hi, int locked, int w, int h);

#endif
