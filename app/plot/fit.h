// The y range that fits the curves shown over the visible x range.
#ifndef CURVIX_FIT_H
#define CURVIX_FIT_H

#include "plot_state.h"

// The y range of what the curves st shows do at the view's columns, leaving
// out the few values a pole throws far away, and of every point of the data
// sets within the visible x range, with 5 % room above and below. 0 when
// there is nothing to fit: no curve shown or no finite value, and no point.
int FitYRange(const PLOT_STATE &st, double *lo, double *hi);

#endif
