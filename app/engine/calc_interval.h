// calc: the interval evaluator. Runs a compiled program over a whole range
// of one variable at once and gives an enclosure of every value the
// expression takes there, with whether it is defined and continuous on the
// whole range. Every bound is rounded outwards and the results of library
// functions are widened by more than the library's documented error, so the
// true values always lie inside.
#ifndef CURVIX_CALC_INTERVAL_H
#define CURVIX_CALC_INTERVAL_H

#include "calc.h"

// What an expression does over a range of its variable.
struct CalcInterval {
    double lo, hi;        // every value taken where defined lies in lo .. hi (may be infinite)
    unsigned char some;   // defined somewhere in the range: lo .. hi mean something
    unsigned char whole;  // defined on the whole range
    unsigned char cont;   // no jump: continuous where defined, and where it is not, the values on
                          // either side run off to the same infinity (1/x^2 at 0, not 1/x)
    unsigned char full;   // defined and continuous on the whole range, and every value from lo to hi
                          // is taken there (but for the rounding of the bounds): lo .. hi is no
                          // wider than the values themselves
};

// Evaluates the program of pexpr (last compile succeeded) for every value of
// variable p ('a'..'z') from lo to hi (lo <= hi; lo == hi is one value). The
// other variables hold their values in the record; an assignment holds its
// range for the rest of this evaluation only: the record is not changed.
void ComputeExprInterval(const Expression *pexpr, int p, double lo, double hi, CalcInterval *result);

// ComputeExprInterval, and *slope the same for the derivative with respect
// to p, by the slopes' rules of the table of operations on enclosures: it
// is `some` and `whole` only where the value is, and a jump of the value or
// a point with no derivative (floor's steps, fabs at 0, sqrt at 0) is a
// point where the slope is not defined. The derivatives also bound a
// quotient whose two sides are 0 exactly at an end of the range (x^2/x and
// sin(x)/x at 0, (x^2-1)/(x-1) at 1), where the quotient of the enclosures
// has none: by Cauchy's mean value theorem it lies within the quotient of
// their derivatives.
void ComputeExprSlopeInterval(const Expression *pexpr, int p, double lo, double hi, CalcInterval *value,
                              CalcInterval *slope);

#endif
