// --integrate: the areas under the curves the command line gives, printed
// without a window.
#ifndef CURVIX_AREAS_H
#define CURVIX_AREAS_H

#include <cstdio>

#include "options.h"

// One line to out for each curve drawn in the plot the options make
// (CurvixPlotFromOptions, without a window) that is a function of x:
// "f: VALUE ± ERROR" or "f: no finite area: f is undefined near x = …".
// Returns 0 when some curve has a finite area, else 1.
int CurvixPrintAreas(const CURVIX_OPTIONS *opt, std::FILE *out);

#endif
