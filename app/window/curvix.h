// CURVIX: the main window of the plotter.
#ifndef CURVIX_CURVIX_H
#define CURVIX_CURVIX_H

#include "fields.h"
#include "view.h"
#include "yalo.h"

// The window's objects, filled by YDCreatemainshell and used by the callbacks
// (the plot itself, drawa, is the view's: view.h).
extern YOBJECT mainshell;
extern YOBJECT func1_e, func2_e;          // f(x) and g(x) expression fields
extern YOBJECT x1_e, x2_e, y1_e, y2_e;    // x min, x max, y min, y max fields
extern YOBJECT y_x_tb;                    // the "Y/X=1" aspect lock
extern YOBJECT x_l, y_l, f_l, g_l;        // read-out labels

// Size of the plot area at creation; --size changes it before the window is built.
extern INT16 plot_width, plot_height;

// Builds the main window and stores the handles above; returns mainshell, not realized.
YOBJECT YDCreatemainshell();

// Everything YALOMain does before the main loop: colours, window, filters,
// validated colours, initial ranges, constants, realize. Returns mainshell.
YOBJECT CurvixSetUp();

#endif
