// CURVIX: the main window of the plotter.
#ifndef CURVIX_CURVIX_H
#define CURVIX_CURVIX_H

#include "view.h"
#include "yalo.h"

// The window's objects, filled by YDCreatemainshell and used by the callbacks
// (the plot itself, drawa, is the view's: view.h).
extern YOBJECT mainshell;
extern YOBJECT func1_e, func2_e;          // f(x) and g(x) expression fields
extern YOBJECT x1_e, x2_e, y1_e, y2_e;    // x min, x max, y min, y max fields
extern YOBJECT y_x_tb;                    // the "Y/X=1" aspect lock
extern YOBJECT x_l, y_l, f_l, g_l;        // read-out labels

// What the fields take: an expression field holds 80 characters, letters
// (typed in lower case), digits and FUNC_FIELD_CHARS; a range field 11,
// digits and RANGE_FIELD_CHARS, where each of these may stand being judged
// as it is typed (a sign at the start or right after the exponent's e, one
// decimal point, one exponent after a digit).
enum { FUNC_FIELD_LENGTH = 80, RANGE_FIELD_LENGTH = 11 };
constexpr INT16 FUNC_FIELD_FILTER = EDIT_FILTER_LETTERS | EDIT_FILTER_DIGITS | EDIT_FILTER_LOWER;
constexpr INT16 RANGE_FIELD_FILTER = EDIT_FILTER_DIGITS;
inline constexpr char RANGE_FIELD_CHARS[] = "+-.eE";
inline constexpr char FUNC_FIELD_CHARS[] = "()[]{}+-*/^.=";

// Size of the plot area at creation; --size changes it before the window is built.
extern INT16 plot_width, plot_height;

// Builds the main window and stores the handles above; returns mainshell, not realized.
YOBJECT YDCreatemainshell();

// Everything YALOMain does before the main loop: colours, window, filters,
// validated colours, initial ranges, constants, realize. Returns mainshell.
YOBJECT CurvixSetUp();

#endif
