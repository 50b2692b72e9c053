// Pictures from the command line: --screenshot draws the window off screen
// and writes it to a file instead of running the window.
#ifndef CURVIX_PICTURE_H
#define CURVIX_PICTURE_H

#include "options.h"

// Writes the picture that opt->screenshot asks for. Returns 1 when it was
// written; 0 after saying on standard error why it was not.
int CurvixWritePicture(const CURVIX_OPTIONS *opt);

#endif
