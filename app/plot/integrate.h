// Areas: the integral of a curve over an interval of x, by Boost.Math's
// quadrature, with the error its estimate gives and a word of why where
// there is no finite area.
#ifndef CURVIX_INTEGRATE_H
#define CURVIX_INTEGRATE_H

#include "calc.h"

// What an integral came to.
enum { AREA_FINITE = 0, AREA_UNDEFINED = 1, AREA_NOT_CONVERGED = 2 };

struct PLOT_AREA {
    int kind;            // AREA_FINITE, AREA_UNDEFINED or AREA_NOT_CONVERGED
    double value;        // AREA_FINITE: the integral from a to b
    double error;        // and the bound of its error (the quadrature's estimate, at least the rounding)
    double undefined_x;  // AREA_UNDEFINED: a point near which the curve is undefined or unbounded
};

// The integral from a to b of the expression of e (compiled; its variables
// as they are) in the variable x: defined pieces are integrated between the
// points where it is undefined, unbounded or jumps (found by the interval
// evaluator), by tanh_sinh where an end is such a point and by adaptive
// Gauss–Kronrod otherwise. A piece undefined throughout, or one whose
// integral does not converge beside such a point, makes it AREA_UNDEFINED
// there; one that takes more than about half a second AREA_NOT_CONVERGED.
// b < a gives the negative of the integral from b to a. e is not changed.
void IntegrateExpr(const Expression *e, double a, double b, PLOT_AREA *area);

// The area as a line shows it, for the curve named name ("f"):
// "0.333333333 ± 2.1e-15" with as many significant digits as the error
// allows and no more, "no finite area: f is undefined near x = 0", or
// "no area: the integral of f did not converge".
void AreaText(const PLOT_AREA *area, const char *name, char *text, int size);

#endif
