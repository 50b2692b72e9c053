// The view of the plot and the test that doubles can show a view.
#include "view.h"

#include <cfloat>
#include <cmath>


void ViewSetPlotSize(PLOT_VIEW &v, int w, int h) {
    v.wsize = INT16(w - 1);
    v.hsize = INT16(h - 1);
    ViewScale(v);
    if (v.y_locked) {
        v.ymax = v.ymin + v.hsize * v.dx;
        ScaleY(v);
    }
}

PLOT_FRAME PlotFrameOf(const PLOT_VIEW &v) { return PLOT_FRAME{v.xmin, v.xmax, v.ymin, v.ymax, v.wsize, v.hsize}; }

bool SamePlotFrame(const PLOT_FRAME &a, const PLOT_FRAME &b) {
    return a.xmin == b.xmin && a.xmax == b.xmax && a.ymin == b.ymin && a.ymax == b.ymax && a.wsize == b.wsize &&
           a.hsize == b.hsize;
}

// A range is kept apart from the precision of doubles: each pixel step must
// be at least 64 units in the last place of the bounds' magnitude, or the
// pixels would map onto the same few values (or onto one, which leaves
// nothing to divide by).
static bool RangeResolvable(double lo, double hi, int steps) {
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(lo < hi) || steps <= 0) return false;
    const double width = hi - lo;
    if (!std::isfinite(width)) return false;
    const double step = width / steps;
    const double m = std::fmax(std::fabs(lo), std::fabs(hi));
    const double ulp = std::nextafter(m, INFINITY) - m;
    return step >= DBL_MIN && step >= 64 * ulp;
}

int ViewResolvableAt(double x_lo, double x_hi, double y_lo, double y_hi, int locked, int w, int h) {
    if (!RangeResolvable(x_lo, x_hi, w)) return 0;
    // the lock will make the y range as tall as the x scale demands
    if (locked) y_hi = y_lo + h * ((x_hi - x_lo) / w);
    return RangeResolvable(y_lo, y_hi, h) ? 1 : 0;
}

int ViewResolvable(const PLOT_VIEW &v, double x_lo, double x_hi, double y_lo, double y_hi) {
    return ViewResolvableAt(x_lo, x_hi, y_lo, y_hi, v.y_locked, v.wsize, v.hsize);
}
