// What a data set's curve (curves.h) asks of its points: their colour, their
// y extent for the fit of the y range, the one nearest the pointer.
#ifndef CURVIX_DATA_SETS_H
#define CURVIX_DATA_SETS_H

#include <vector>

#include "data_file.h"

// The colour of data set k's points (0xRRGGBB) on the window's grey, or on
// paper: apart from the curves' and from each other, on paper for
// colour-blind eyes too.
unsigned DataSetRgb(int k, int paper);

// The lowest and highest y of the points with x_lo <= x <= x_hi into *lo
// and *hi, widened from what they hold; the number of such points.
long DataYExtent(const DATA_SET &set, double x_lo, double x_hi, double *lo, double *hi);

// The point nearest to (x, y) when it lies within radius pixels of it, the
// plot's pixels being x_unit wide and y_unit high in plot units; its index,
// or -1.
long DataNearest(const DATA_SET &set, double x, double y, double x_unit, double y_unit, double radius);

#endif
