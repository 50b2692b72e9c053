// Points of interest of the curves in the view: roots, local minima and
// maxima, where f and g cross, and while the derivatives are drawn the
// inflection points (where a derivative has a local minimum or maximum). Found from the values at the plot's
// columns, then refined with the expressions themselves.
#ifndef CURVIX_POINTS_H
#define CURVIX_POINTS_H

#include <vector>

#include "calc.h"

struct PLOT_STATE;

enum { POINT_ROOT = 0, POINT_MIN = 1, POINT_MAX = 2, POINT_CROSSING = 3, POINT_INFLECTION = 4 };

struct PLOT_POINT {
    double x, y;  // plot units; a root has y 0
    int curve;    // its curve (the state's); a crossing: the first of the two
    int other;    // a crossing: the second curve; else the same as curve
    int kind;     // POINT_...
};

// Most points kept for one view.
enum { MAX_PLOT_POINTS = 512 };

// Finds the points of the state's curves given (given[ii] not 0), and where
// each two of them cross (and with the state's derivatives on, the
// inflection points of each), over the view's columns 0 .. wsize, at most max of
// them, in the order of their x. Points closer than 6 pixels to one found
// before are left out. given has one flag for each curve.
std::vector<PLOT_POINT> FindPoints(const PLOT_STATE &st, const std::vector<int> &given, int max);

// The points of the curves shown, found once for each view and each set of
// curves, when first asked for, and kept in the state.
const std::vector<PLOT_POINT> &ViewPoints(PLOT_STATE *st);
// Forgets the points kept, so that the next ViewPoints finds them again.
void ForgetViewPoints(PLOT_STATE *st);

#endif
