// Vector pictures of the plot: SVG and PDF, with the curves as paths in the
// plot's own units and the numbers as text.
#ifndef CURVIX_VECTOR_PICTURE_H
#define CURVIX_VECTOR_PICTURE_H

#include "plot_picture.h"

// Writes the picture of st to path: PDF when pdf is not 0, else SVG; the
// plot alone as the figure asks (plot_picture.h) when figure is not null,
// else the window that holds area (st's plot on screen), whose plot is
// drawn as vectors over its pixels. svg_size: the size an SVG states (e.g.
// width="12cm" height="8cm"), null for its units. 1 when the whole file was
// written, 0 otherwise (errno may say why).
int WriteVectorPicture(PLOT_STATE *st, YOBJECT area, const char *path, int pdf, const PLOT_FIGURE *figure,
                       const char *svg_size);
// The figure of st as a PNG drawn as the PDF is (cairo), k pixels for each
// of the plot's: for the window on a display that keeps no pictures.
int WriteFigureRaster(PLOT_STATE *st, const char *path, const PLOT_FIGURE *figure, double k);

// The width of the legend's text in a vector picture, in its units rounded
// up (PLOT_FIGURE's text_width for SVG, PDF and the PNG drawn as the PDF is).
int VectorLegendWidth(const char *text);

#endif
