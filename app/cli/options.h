// The command line of curvix: reading and checking the options before any
// window exists, so that a bad value never opens (or draws) anything.
#ifndef CURVIX_OPTIONS_H
#define CURVIX_OPTIONS_H

#include <string>
#include <vector>

#include "fields.h"
#include "plot_state.h"

// The longest end of -x or -y: room for every digit a double needs (a copied
// view's "%.17g") and then some; the range fields themselves hold 11.
enum { RANGE_ARG_LENGTH = 40 };

// The curves with an option of their own name's letter: f and g (-f, -g).
enum { LETTER_CURVES = 2 };

// A parameter set from the command line (--set a=2 or --set a=2,-5:5).
struct OPTION_SET {
    char letter;     // 'a' .. 'z'
    double value;
    int has_ends;    // the slider's ends given
    double lo, hi;
};

// Data files the command line names at most (--data).
enum { MAX_DATA_OPTIONS = 16 };

// Units a --figure side is given in.
enum { FIGURE_PX = 0, FIGURE_CM = 1, FIGURE_IN = 2 };

// The whole picture's size asked for (--figure WxH): each side a number of
// pixels, or of cm or in (SVG and PDF only). Not given: width 0.
struct FIGURE_SIZE {
    double width, height;
    int width_unit, height_unit;  // FIGURE_PX, FIGURE_CM or FIGURE_IN
};

// What the command line asked for. Texts point into argv or into the record.
struct CURVIX_OPTIONS {
    // each curve's expression (-f, -g: the curve's name), in the curves'
    // order, as its field would hold it; "" when not given (f and g always
    // have one)
    std::vector<std::string> func;
    int has_x, has_y;            // -x / -y given
    char x1[RANGE_ARG_LENGTH + 1], x2[RANGE_ARG_LENGTH + 1];  // range texts, in the range fields' characters
    char y1[RANGE_ARG_LENGTH + 1], y2[RANGE_ARG_LENGTH + 1];
    int fit_y;                   // -y auto: the y range fitted to the curves
    int lock;                    // --lock
    int exact;                   // --exact: the exact drawing
    int derivative;              // --derivative: each curve's derivative drawn
    int integrate;               // --integrate A:B: the areas from A to B printed
    double integrate_a, integrate_b;
    int area;                    // --area A:B (and --integrate A:B with --screenshot): an area marked
    double area_a, area_b;
    int width, height;           // plot size; 0: the window's own
    FIGURE_SIZE figure;          // --figure: the whole picture of the plot alone (and of Ctrl+S)
    double font_size;            // --font-size: a figure's text in points (6 to 14), 0 when not given
    int scale;                   // --scale K (1 to 8), 0 when not given
    const char *screenshot;      // --screenshot FILE.png, .svg or .pdf, or null
    int picture_kind;            // PICTURE_PNG, PICTURE_SVG or PICTURE_PDF, by the suffix
    int grid;                    // --grid
    int plot_only;               // --plot-only
    int screen_style;            // --style screen: the plot alone in the window's look, not on paper
    const char *title, *xlabel, *ylabel;  // --title, --xlabel, --ylabel (UTF-8), or null
    int help, version;           // --help, --version
    OPTION_SET set[26];          // --set, one for each letter given, the last one given counting
    int n_set;
    const char *data[MAX_DATA_OPTIONS];  // --data FILE[:X:Y], in the order given (read after the options)
    int n_data;
    int fit;                     // --fit: f's parameters fitted to the first data set
    const char *batch;           // --batch FILE: a picture for each of its lines ("-": standard input), or null
};

// Kinds of picture --screenshot writes.
enum { PICTURE_PNG = 0, PICTURE_SVG = 1, PICTURE_PDF = 2 };

// Result of CurvixParseOptions and of an option's reading of its value.
enum { OPT_OK = 0, OPT_USAGE = 1, OPT_BAD_VALUE = 2 };

// The line of the usage's synopsis an option is shown on.
enum { OPTION_LINE_PLOT = 0, OPTION_LINE_OUTPUT = 1, OPTION_LINE_INFO = 2 };

// One option: a row of the table the parser and the usage text read.
struct OPTION_ROW {
    const char *name;       // "-x", "--lock"
    const char *argument;   // its value as the usage names it ("MIN:MAX"); null: a switch
    const char *help;       // its line(s) in the usage ('\n' between lines); null: the
                            // next row's text describes both ("-f EXPR, -g EXPR")
    int synopsis_line;      // OPTION_LINE_...
    // What it sets: a switch sets this member to 1; an option with a value
    // reads it through take (OPT_OK, or OPT_USAGE / OPT_BAD_VALUE with one
    // line in message saying why).
    int CURVIX_OPTIONS::*flag;
    int (*take)(const OPTION_ROW *row, const char *value, CURVIX_OPTIONS *opt, char *message, int size);
};

// The options, in the order the usage shows them: first one for each curve
// named by a letter (-f, -g), then the others; *count gets their number.
const OPTION_ROW *CurvixOptionTable(int *count);

// Reads argv[1 .. argc - 1] into *opt. OPT_USAGE for an unknown option or a
// missing argument, OPT_BAD_VALUE when an expression or range would be
// refused by its field; message (size bytes) then holds one line saying why.
// Changes nothing but *opt and message: what the display needs from the
// options is the caller's to hand on.
int CurvixParseOptions(int argc, char **argv, CURVIX_OPTIONS *opt, char *message, int size);

// The usage text made from the table, ending in a line break.
const char *CurvixUsage();

// Why a range is refused: the view's pixels must map onto numbers apart.
inline constexpr char RANGE_NOT_SHOWN[] =
    "the plot cannot show this range (too wide, or too narrow for its pixels to differ)";

// After the window is built and shown: enters the ranges (-x, -y), switches
// the lock on (--lock), the grid (--grid) and the exact drawing (--exact), and enters the expressions (-f, -g) as a person would,
// through the fields' own validation, fits f's parameters to the first data
// set (--fit, printing the result), then fits the y range (-y auto). The
// view then is the start view. The values must have passed
// CurvixParseOptions. 1, or 0 when the fit did not converge (said on
// standard error; the parameters keep their values).
int CurvixApplyOptions(const CURVIX_OPTIONS *opt);

// Every curve the options give (--curve) added to st, empty, so that a
// window built on st has a row for each.
void CurvixAddOptionCurves(const CURVIX_OPTIONS *opt, PLOT_STATE *st);

// The plot the options ask for, made into st without any window (a new
// state; PlotStateColors before it is drawn): the ranges, the lock, the grid
// and the exact drawing, the curves and their parameters, the fitted y
// range, as entering them into the window leaves its plot, on a plot of
// --size, else of plot_w x plot_h (the window's plot, when known), else of
// the window's start size. The values must have passed CurvixParseOptions.
void CurvixPlotFromOptions(const CURVIX_OPTIONS *opt, PLOT_STATE *st, int plot_w = 0, int plot_h = 0);

// --screenshot: the window built on st (a new state, PlotStateInit, with
// the data sets the options read) and the options
// entered into it with nothing drawn, then the picture drawn once and
// written. The program's status: 0 when written; 2 for options the window
// refused or a figure with no room (said on standard error); 1 when the file
// could not be written or the fit did not converge (after the picture).
int CurvixScreenshot(const CURVIX_OPTIONS *opt, PLOT_STATE *st);

// After CurvixApplyOptions: 1 when the window took every range and the lock
// the options ask for; else 0, and message says what it refused (a plot
// wider than asked, for its fields, has finer pixels than the command line
// reckoned with).
int CurvixOptionsTaken(const CURVIX_OPTIONS *opt, char *message, int size);

#endif
