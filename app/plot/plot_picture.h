// The picture of the plot alone (--plot-only): where the plot, its frame,
// the numbers beside it and the legend go, and their drawing, the same for
// the pixel and the vector pictures.
#ifndef CURVIX_PLOT_PICTURE_H
#define CURVIX_PLOT_PICTURE_H

#include "curves.h"
#include "grid.h"
#include "plot.h"

struct PLOT_PICTURE {
    int numbered;                   // the grid's numbers, frame and legend around the plot
    int width, height;              // the whole picture, in the plot's pixels
    int left, top;                  // the plot's top-left corner in the picture
    int plot_w, plot_h;             // the plot: wsize + 1 by hsize + 1
    GRID_AXIS gx, gy;               // the grid of the view (count 0: no grid)
    GRID_BOX bx[GRID_MAX_LINES];    // numbers of x below the frame, in picture coordinates
    GRID_BOX by[GRID_MAX_LINES];    // numbers of y left of the frame
    int tick;                       // length of the ticks outside the frame
    int legend_count;                   // lines of the legend, one for each curve shown
    int legend_ii[CURVE_COUNT];         // the curve of each line
    char legend[CURVE_COUNT][100];      // "f(x) = sin(x)"
    GRID_BOX legend_box;                // in the plot's coordinates
    GRID_BOX legend_text[CURVE_COUNT];  // each line's text, in the plot's coordinates
    int legend_sample;              // length of the line sample before each text
};

// The layout for the current view; numbered: the grid's numbers and the
// legend (--grid), else the plot alone, edge to edge.
void PlotPictureLayout(int numbered, PLOT_PICTURE *p);

// The frame, the ticks and the numbers around the plot, in the picture's
// coordinates.
void DrawPlotMargins(const PLOT_OUT *out, const PLOT_PICTURE *p);

// The background of the picture around the plot.
enum { PICTURE_MARGIN_RGB = 0xFFFFFF };

#endif
