// A curve's parameters fitted to a data set: the expression as the model,
// its exact derivatives with respect to the parameters as the Jacobian.
#ifndef CURVIX_FIT_CURVE_H
#define CURVIX_FIT_CURVE_H

#include "calc.h"
#include "data_file.h"
#include "fit_params.h"

// Fits the variables letters[0 .. n-1] ('a' .. 'z') that e reads to the
// points of set, from their values start[0 .. n-1]; e's other variables keep
// their values. As FitParams: 1 when it converged, else 0 with the reason in
// result->message and start in result->value. e itself is not changed.
int FitCurveParams(const Expression &e, const char *letters, int n, const double *start, const DATA_SET &set,
                   FIT_RESULT *result);

struct PLOT_STATE;

// f's parameters (those of st's table that its first curve reads) fitted to
// the first data set, from their present values. When it converges the
// parameters take the values (their ends widened as needed) and keep their
// standard errors for the legend. letters gets the parameters fitted, in
// the table's order (at most MAX_PARAMS). As FitParams: 1 or 0; 0 too, with
// a message, when there is no data set or f reads no parameter.
int FitCurveToData(PLOT_STATE *st, FIT_RESULT *result, char *letters, int *n);

#endif
