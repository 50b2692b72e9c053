// The state of a plot, in one place: its view, its curves, their
// parameters, how it is drawn (grid, exact drawing) and its colours on
// screen. The drawing, the points of interest, the fit, the pictures and the
// read-out take it as an argument; the window binds its widgets to one and
// writes into it, the command line can make one without any window, and two
// of them never share anything.
#ifndef CURVIX_PLOT_STATE_H
#define CURVIX_PLOT_STATE_H

#include <vector>

#include "curves.h"
#include "data_file.h"
#include "integrate.h"
#include "params.h"
#include "points.h"
#include "view.h"

// The points of interest found for one frame and one set of curves (points.h).
struct KEPT_POINTS {
    bool have = false;
    PLOT_FRAME frame{};
    std::vector<std::string> texts;  // of the curves shown ("" for one not shown)
    std::vector<PLOT_POINT> points;
};

// The areas found for one interval and one set of curves (marked_areas.h).
struct KEPT_AREAS {
    bool have = false;
    double a = 0, b = 0;
    std::vector<std::string> keys;  // of the curves with an area ("" for one without)
    std::vector<PLOT_AREA> areas;
};

struct PLOT_STATE : PLOT_VIEW {
    // the curves in the kinds' order: the expressions, f and g first, then
    // the data sets in the order they came, then the derivatives (while D
    // is on: one for each expression, in their order); where two cross, the
    // later lies on top
    std::vector<PLOT_CURVE> curves;
    // the parameters in alphabetical order: one value for all curves
    PLOT_PARAM params[MAX_PARAMS];
    int n_params = 0;
    int grid_on = 0;        // the numbered grid (G on the plot, --grid)
    int derivatives = 0;    // each expression's derivative a curve beside it (D on the plot, --derivative; SetDerivatives)
    // not 0: the curves are drawn exactly, each column inked over the rows
    // the function reaches between its neighbours' halfway points
    // (draw_exact.cpp), instead of sampled once per column and joined by lines
    INT16 exact_drawing = 0;
    // the plot's colours on screen: its background and the axes (0 until
    // PlotStateColors; the window sets its own)
    YTColor background = 0, axes = 0;
    int owns_colors = 0;    // background and axes allocated by PlotStateColors
    KEPT_POINTS kept;
    // an interval of x marked (Ctrl with a drag on the plot, --area): the
    // area between each curve drawn and the x axis over it is shaded and
    // read out; part of the view
    int area_on = 0;
    double area_a = 0, area_b = 0;  // a < b
    KEPT_AREAS kept_areas;
};

// A new state: the start view on a plot of START_PLOT_WIDTH x
// START_PLOT_HEIGHT (fields.h), curves f and g empty, no parameter, no grid.
void PlotStateInit(PLOT_STATE *st);
// Colours for whatever of the state has none yet: the default background
// and the axes' colour (PlotStateColors), each curve's screen colour (both).
// Need the toolkit.
void PlotStateColors(PLOT_STATE *st);
void PlotStateCurveColors(PLOT_STATE *st);
// Gives back the colours the state allocated (the window's own stay).
void PlotStateFree(PLOT_STATE *st);

// Adds an expression curve after the last one (f3, f4 ...), empty, and
// its derivative while D is on; its index.
int AddCurve(PLOT_STATE *st, int kind);
// Takes expression curve ii away with its derivative (f and g stay: 0 for
// them); the later ones move up, taking the names and colours of their new
// places. 1 when taken away.
int RemoveCurve(PLOT_STATE *st, int ii);
// D: each expression curve's derivative a curve of the state (on), or none.
void SetDerivatives(PLOT_STATE *st, int on);
// How many expression curves there are: the first ones of the state.
int ExpressionCurves(const PLOT_STATE &st);
// Adds a data set holding set's points after the others (data1, data2 ...);
// its index among the curves.
int AddDataSet(PLOT_STATE *st, DATA_SET set);
// How many data sets there are, and data set k's points (from 0; null past the last).
int DataSets(const PLOT_STATE &st);
const DATA_SET *DataSetOf(const PLOT_STATE &st, int k);
// Sets curve ii's text and compiles it: 1 when it compiled (it is then
// shown, with the letters it reads as parameters; UpdateParams then makes
// the table anew), else 0 and the curve is not shown (the compiler's
// message in serror). An empty text shows nothing and is 1.
int SetCurveText(PLOT_STATE *st, int ii, const char *text);

// Whether curve ii is drawn (as its kind decides).
inline int CurveShown(const PLOT_STATE &st, int ii) {
    return ii >= 0 && ii < int(st.curves.size()) && st.curves[ii].kind->drawn(st, ii);
}
// The curves drawn, one flag each, in the curves' order.
std::vector<int> CurvesShown(const PLOT_STATE &st);
int AnyCurveShown(const PLOT_STATE &st);

#endif
