// The numbered grid of the plot: lines at steps of 1, 2 or 5 times a power
// of ten, each axis on its own, and their numbers as exact decimals.
#ifndef CURVIX_GRID_H
#define CURVIX_GRID_H

#include "view.h"
#include "yalo.h"

// Font of the numbers.
enum { GRID_FONT = 6, GRID_MAX_LINES = 64, GRID_TEXT = 32 };

// The lines of one axis inside the view.
struct GRID_AXIS {
    int count;                            // 1 .. GRID_MAX_LINES, or 0 when none fits
    int mantissa, exponent;               // the step: mantissa (1, 2, 5) times 10^exponent
    double value[GRID_MAX_LINES];         // plot value of each line, ascending
    double pixel[GRID_MAX_LINES];         // its column (x) or row (y), unrounded
    char text[GRID_MAX_LINES][GRID_TEXT]; // its number
    INT16 extent[GRID_MAX_LINES];         // the number's width (x) or height (y) in pixels
};

// The lines of an axis from lo to hi shown over pixels 0 .. last (columns
// left to right for x, rows bottom to top for y): the smallest step whose
// numbers keep apart at their place along the bottom (x) or the left edge
// (y) of the plot. Their pixels count from lo: pixel = (v - lo) / (hi - lo) * last.
void GridChooseAxis(double lo, double hi, int last, int vertical, GRID_AXIS *axis);

// How a figure measures its numbers: in a font whose text cell is cell
// units high, a text width(text, cell) units wide (the picture's units,
// not the toolkit's pixels). The room around the numbers and between the
// lines is in proportion to the cell, as a printed figure's ticks are to
// its text.
struct GRID_METRICS {
    double cell;
    double (*width)(const char *text, double cell);
};
// GridChooseAxis for numbers measured by m; m null: the toolkit's font,
// as GridChooseAxis. An extent is the number's width rounded up.
void GridChooseAxisIn(double lo, double hi, int last, int vertical, const GRID_METRICS *m, GRID_AXIS *axis);

// The numbers of the values n[i] * 10^exponent, i < count, in one format
// for all: fixed decimals, or exponent form (2E+06) when one of them would
// need more than 7 characters; as few digits as keep them exact.
void GridFormat(const long long *n, int count, int exponent, char (*text)[GRID_TEXT]);

// Both axes of the view (m as GridChooseAxisIn: null for the toolkit's font).
void GridForView(const PLOT_VIEW &v, GRID_AXIS *gx, GRID_AXIS *gy, const GRID_METRICS *m = nullptr);

// Where a number stands in the plot (inside it, clear of the edges): the
// box of number i of an axis, in the plot's pixels.
struct GRID_BOX {
    INT16 x, y, width, height;
};
// The boxes of the numbers along the bottom (gx) and the left edge (gy) of
// the plot of v;
// a number that would hide another one near the corner is dropped
// (shown[i] = 0).
void GridNumberBoxes(const PLOT_VIEW &v, const GRID_AXIS *gx, const GRID_AXIS *gy, GRID_BOX *bx, GRID_BOX *by, char *shown_x,
                     char *shown_y);

// Colour of the grid lines (allocated on first use).
YTColor GridColor();

#endif
