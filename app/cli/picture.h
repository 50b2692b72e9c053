// Pictures from the command line: --screenshot draws the window off screen
// and writes it to a file instead of running the window.
#ifndef CURVIX_PICTURE_H
#define CURVIX_PICTURE_H

#include "options.h"
#include "plot_picture.h"

// Writes the picture of st that opt->screenshot asks for: the window that
// holds area (st's plot on screen), or the plot alone at the size --size or
// --figure asks (the window's plot keeps its own). Returns 0 when it was
// written; else, after
// saying on standard error why not, the program's status: 2 when the
// command line asks for what cannot be (a figure with no room for its
// plot), 1 when the file could not be written.
int CurvixPicture(const CURVIX_OPTIONS *opt, PLOT_STATE *st, YOBJECT area);
// The same: 1 when written, 0 when not.
int CurvixWritePicture(const CURVIX_OPTIONS *opt, PLOT_STATE *st, YOBJECT area);

// Writes the plot alone of st as figure asks, PICTURE_PNG, _SVG or _PDF, or
// FIGURE_PNG_DRAWN (a PNG drawn as the PDF is, at twice the plot's pixels,
// for a display that keeps no pictures), to target the safe way
// (picture_file.h). 1 when written; 0 with message saying why.
enum { FIGURE_PNG_DRAWN = 3 };
int WriteFigureFile(PLOT_STATE *st, const char *target, int kind, const PLOT_FIGURE *figure, char *message,
                    int size);

#endif
