// --integrate: the areas under the curves the command line gives, printed
// without a window.
#ifndef CURVIX_AREAS_H
#define CURVIX_AREAS_H

#include <cstdio>

#include "options.h"

// One line to out for each curve the options give an expression,
// "f: VALUE ± ERROR" or "f: no finite area: f is undefined near x = …",
// its parameters as --set gives them (0 otherwise) and p and e as in the
// window. Returns 0 when some curve has a finite area, else 1.
int CurvixPrintAreas(const CURVIX_OPTIONS *opt, std::FILE *out);

#endif
