// CURVIX: the main window of the plotter.
#ifndef CURVIX_CURVIX_H
#define CURVIX_CURVIX_H

#include <string>
#include <vector>

#include "fields.h"
#include "plot_state.h"
#include "yalo.h"

// The state of the plot the window shows: its widgets write into it, its
// plot draws it (bound by CurvixSetUp).
extern PLOT_STATE *shown_plot;

// The window's objects, filled by YDCreatemainshell and used by the callbacks.
extern YOBJECT mainshell;
extern YOBJECT drawa;                     // the plot
extern YOBJECT func1_e, func2_e;          // f(x) and g(x) expression fields
extern YOBJECT x1_e, x2_e, y1_e, y2_e;    // x min, x max, y min, y max fields
extern YOBJECT y_x_tb;                    // the "Y/X=1" aspect lock
extern YOBJECT x_l, y_l, f_l, g_l;        // read-out labels
// Colours of the window's own: its validated fields' background (also the
// axes of the plot), allocated at set-up; white text on it.
extern YTColor bgc, white;

// The widgets of each curve, in the order of the state's curves.
struct CURVE_ROW {
    YOBJECT form;      // the row: mark, caption, field (and the "+" on the last)
    YOBJECT mark;      // a small box in the curve's colour
    YOBJECT caption;   // "f(x)", in the curve's colour
    YOBJECT field;     // its expression
    YOBJECT read_out;  // its read-out's caption
    YOBJECT label;     // its read-out
};
extern std::vector<CURVE_ROW> curve_rows;
// The curve whose field (or read-out label) obj is, or -1.
int CurveOfWidget(YOBJECT obj);

// A read-out's caption in form and, unless label is null, its label of
// 12 characters, which keeps that width for good; returns the caption.
YOBJECT ReadOutPair(YOBJECT form, const std::string &caption, YOBJECT *label, int align_left);

// Size of the plot area at creation; --size changes it before the window is built.
extern INT16 plot_width, plot_height;

// Builds the main window for the bound state and stores the handles above;
// returns mainshell, not realized.
YOBJECT YDCreatemainshell();

// Everything YALOMain does before the main loop: binds the window to st (a
// new state, PlotStateInit; the caller keeps it while the window lives),
// colours, window, filters, validated colours, initial ranges, realize.
// Returns mainshell.
YOBJECT CurvixSetUp(PLOT_STATE *st);
// CurvixSetUp without the realize and the start of the history: the window
// built and bound to st, not shown, drawing nothing until it is realized.
YOBJECT CurvixBuild(PLOT_STATE *st);

#endif
