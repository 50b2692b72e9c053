// Pictures from the command line: --screenshot draws the window off screen
// and writes it to a file instead of running the window.
#ifndef CURVIX_PICTURE_H
#define CURVIX_PICTURE_H

#include <sys/types.h>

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

// The figure the command line asks for as a picture of kind (PICTURE_...):
// its style, title and labels, and with --figure its size in the kind's
// units (a length on paper in points, its text then in points too) and its
// room measured; asked (size bytes, may be null) gets --figure's value as
// given, for messages. Text pointers point into opt.
void FigureAsked(const CURVIX_OPTIONS *opt, int kind, PLOT_FIGURE *fig, char *asked, int size);
// The numbers' size of a figure in points when none is given.
enum { FIGURE_FONT_PT = 9 };
// Sets fig's texts in points, font_pt for the numbers, labels and legend,
// the title a step larger, and its lines in points (curves 1.25, frame
// 0.75, grid 0.5): for a figure whose units are points.
void FigureTextInPoints(double font_pt, PLOT_FIGURE *fig);
// Gives st the largest plot that figure (a size given) holds beside its
// margins, its view's ranges kept, and notes in figure where its legend
// went. 1 when done; 0 with message (for --figure asked) saying why not:
// too small, or a legend that cannot stand whole.
int FitFigurePlot(PLOT_STATE *st, PLOT_FIGURE *figure, const char *asked, char *message, int size);

// Writes the plot alone of st as figure asks, PICTURE_PNG, _SVG or _PDF, or
// FIGURE_PNG_DRAWN (a PNG drawn as the PDF is, at twice the plot's pixels,
// or at 300 to the inch for a figure in points), to target the safe way
// (picture_file.h). 1 when written; 0 with message saying why.
enum { FIGURE_PNG_DRAWN = 3 };
int WriteFigureFile(PLOT_STATE *st, const char *target, int kind, const PLOT_FIGURE *figure, char *message,
                    int size);
// The same through fd, a new empty file held open (WritePictureThrough),
// which then takes mode. 1 when written; 0 with errno saying why.
int WriteFigureThrough(PLOT_STATE *st, int fd, int kind, const PLOT_FIGURE *figure, mode_t mode);

#endif
