// Points of interest of the curves in the view: roots, local minima and
// maxima, and where f and g cross. Found from the values at the plot's
// columns, then refined with the expressions themselves.
#ifndef CURVIX_POINTS_H
#define CURVIX_POINTS_H

#include "calc.h"

enum { POINT_ROOT = 0, POINT_MIN = 1, POINT_MAX = 2, POINT_CROSSING = 3 };

struct PLOT_POINT {
    double x, y;  // plot units; a root has y 0
    int curve;    // 0 f, 1 g; a crossing: 0
    int kind;     // POINT_...
};

// Most points kept for one view.
enum { MAX_PLOT_POINTS = 512 };

// Finds the points of f and g (a null expression has none) over the view's
// columns 0 .. wsize, at most max of them, in the order of their x. Points
// closer than 6 pixels to one found before are left out. Returns the count.
int FindPoints(const Expression *f, const Expression *g, PLOT_POINT *out, int max);

// The points of the curves shown (shown[ii] not 0 for expr[ii]), found once
// for each view and each pair of curves, when first asked for.
const PLOT_POINT *ViewPoints(const int shown[2], int *count);
// Forgets the points kept, so that the next ViewPoints finds them again.
void ForgetViewPoints();

#endif
