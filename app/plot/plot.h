// The drawings of the plot: the axes and the curves of the view.
#ifndef CURVIX_PLOT_H
#define CURVIX_PLOT_H

// Draws the axes where they fall inside the plot.
void DrawAxes();
// Draws expression ii (0 f in black, 1 g in white) over columns xa .. xb - 1,
// broken where the evaluation fails or the function jumps between columns.
void DrawFunction(int ii, int xa, int xb);

#endif
