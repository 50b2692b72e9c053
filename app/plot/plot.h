// The drawings of the plot: the axes and the curves of the view.
#ifndef CURVIX_PLOT_H
#define CURVIX_PLOT_H

#include "yalo.h"

// Where a drawing puts its curves. The plot on screen takes the pixels; a
// vector picture takes the same segments in plot units.
struct CURVE_SINK {
    // One segment of curve ii (0 f, 1 g) from (x0, y0) to (x1, y1) in plot
    // units, which is from column c0, row r0 to column c1, row r1 of the
    // plot (rows kept within one plot height above and below it).
    void (*segment)(void *ctx, int ii, double x0, double y0, double x1, double y1, INT16 c0, INT16 r0, INT16 c1,
                    INT16 r1);
    // Ink of curve ii over the whole of column c from row r_top down to row
    // r_bottom, standing for x_lo .. x_hi and y_lo .. y_hi in plot units: a
    // drawing that knows what the curve does inside a column says so this way.
    void (*run)(void *ctx, int ii, double x_lo, double x_hi, double y_lo, double y_hi, INT16 c, INT16 r_top,
                INT16 r_bottom);
    void *ctx;
};

// Draws the axes where they fall inside the plot.
void DrawAxes();
// Draws expression ii (0 f in black, 1 g in white) over columns xa .. xb - 1,
// broken where the evaluation fails or the function jumps between columns.
void DrawFunction(int ii, int xa, int xb);
// The same drawing of expression ii, given to sink: the exact drawing's
// runs when exact_drawing is on (view.h), else the sampled drawing's segments.
void DrawFunctionTo(int ii, int xa, int xb, const CURVE_SINK *sink);
// The exact drawing of expression ii over columns xa .. xb - 1: in each
// column a run of ink over exactly the rows the function reaches in the x
// interval the column stands for, apart where it jumps. The expression's
// record is left as it was.
void DrawExactTo(int ii, int xa, int xb, const CURVE_SINK *sink);

#endif
