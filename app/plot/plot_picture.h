// The picture of the plot alone (--plot-only): where the plot, its frame,
// the numbers beside it and the legend go, and their drawing, the same for
// the pixel and the vector pictures.
#ifndef CURVIX_PLOT_PICTURE_H
#define CURVIX_PLOT_PICTURE_H

#include <string>
#include <vector>

#include "grid.h"
#include "params.h"
#include "plot.h"

enum { LEGEND_BESIDE = 1, LEGEND_BELOW = 2 };

// How a picture of the plot alone looks: in the window's colours (screen),
// or on white paper with black ink, a light grey grid, mid grey zero axes
// and curves in their report colours (curves.h), a little heavier.
struct PLOT_STYLE {
    PLOT_INK background;           // the plot's
    PLOT_INK ink;                  // frame, ticks, numbers, legend's box, texts
    PLOT_INK grid, axes;
    std::vector<PLOT_INK> curve;        // one for each curve of the state
    std::vector<PLOT_INK> legend_text;  // the legend's text of each curve
    int curve_width;               // pixels across a curve (at scale 1)
    double vector_width;           // a curve's width in a vector picture (1 unit: 1 pt)
    // in a vector picture, the frame's and ticks' width and the grid's and
    // axes' (0: one unit)
    double frame_width, grid_width;
    int owned;                     // colours allocated for it (PlotFigureFree gives them back)
    int paper;                     // on white paper (else the window's colours)
};

// The window's colours (the state's), in which it draws its plot and the
// plot alone always looked.
void PlotScreenStyle(const PLOT_STATE *state, PLOT_STYLE *st);

// What a picture of the plot alone is asked to be.
struct PLOT_FIGURE {
    // paper style; else the window's look, as before (with the grid, numbers,
    // frame and legend around the plot)
    int paper;
    const char *title, *xlabel, *ylabel;  // UTF-8, null or "" for none
    // The whole picture's size in its units, exactly (0: what the plot and
    // its margins take). The layout fills the whole units of it: the plot
    // must have been given its size for it (PlotFigurePlotSize); what is
    // left over lies right of and below the margins.
    double width, height;
    // The legend outside the frame, wherever the curves leave room (a
    // figure whose plot was made smaller for it): LEGEND_BESIDE or
    // LEGEND_BELOW; 0: inside where it covers no curve.
    int legend_outside;
    // The width of a text (the legend's) in the output's own font and
    // units, rounded up; null: as the toolkit's font draws it (pixels).
    int (*text_width)(const char *text);
    // The room beside the plot measured from the numbers this view writes
    // and the figure's whole size shared out around it (--figure); 0: the
    // same margins for every view of a plot size (--size).
    int measured = 0;
    // Texts in the output's own font at a size of its own (a figure in cm
    // or in, whose units are points): the numbers' text cell cell units
    // high, the title's title_cell, a text's width measure(utf8, cell);
    // the grid spaced for them. cell 0: the toolkit's fonts.
    double cell = 0, title_cell = 0;
    double (*measure)(const char *utf8, double cell) = nullptr;
    // Line widths in its units (0: as the style has them): curves, frame
    // and ticks, grid and axes.
    double curve_width = 0, frame_width = 0, grid_width = 0;
};

struct PLOT_PICTURE {
    PLOT_STATE *state;              // what it shows
    PLOT_VIEW view;                 // the view it was laid out for
    PLOT_STYLE style;
    int numbered;                   // the grid's numbers, frame and legend around the plot
    int width, height;              // the whole picture, in the plot's pixels
    int left, top;                  // the plot's top-left corner in the picture
    int plot_w, plot_h;             // the plot: wsize + 1 by hsize + 1
    GRID_AXIS gx, gy;               // the grid of the view (count 0: no grid)
    GRID_BOX bx[GRID_MAX_LINES];    // numbers of x below the frame, in picture coordinates
    GRID_BOX by[GRID_MAX_LINES];    // numbers of y left of the frame
    int tick;                       // length of the ticks outside the frame
    // lines of the legend: one for each curve shown, in the curves' order,
    // its sample as its kind is drawn (a line, dashed, a point), then one
    // for each parameter ("a = 2"), which has no curve (-1) and so no sample
    int legend_count;
    std::vector<int> legend_ii;           // the curve of each line, or -1
    std::vector<std::string> legend;      // "f(x) = sin(x)"
    GRID_BOX legend_box;                  // in the plot's coordinates
    std::vector<GRID_BOX> legend_text;    // each line's text, in the plot's coordinates
    int legend_sample;              // length of the line sample before each text
    // the legend stands outside the frame (LEGEND_BESIDE: right of it; LEGEND_BELOW: under
    // the numbers and the x label, in a figure of given size whose legend beside the plot
    // would be cut): wherever it could stand inside it covered a curve
    int legend_outside;
    // paper style: title above the plot, x label below the numbers, y label
    // upright left of them (centred in these boxes, the y label's box upright)
    const char *title, *xlabel, *ylabel;
    GRID_BOX title_box, xlabel_box, ylabel_box;
    int (*text_width)(const char *text);  // the figure's (null: the toolkit's font)
    YTFont title_font;                    // the title's: a little larger than the numbers'
    // A figure of given size: what its plot and margins leave free right of
    // and below them (the plot could be that much larger).
    int spare_w, spare_h;
    // Room between the frame, its numbers and texts, and around the whole.
    int gap, outer;
    // The figure's own font (PLOT_FIGURE's cell, title_cell, measure; cell 0:
    // the toolkit's), and the grid measured in it.
    double cell, title_cell;
    double (*measure)(const char *utf8, double cell);
    GRID_METRICS metrics;
    // A measured figure's legend could not stand whole in it: a line wider
    // than the figure (nothing of it is cut; the figure is refused).
    int legend_refused;
};

// The layout for the state's view; numbered: the grid's numbers and the
// legend (--grid), else the plot alone, edge to edge (the window's look).
void PlotPictureLayout(PLOT_STATE *state, int numbered, PLOT_PICTURE *p);
// The layout of a figure. In paper style the margins are the same for
// every view of a plot size (room for the widest numbers the grid writes,
// the texts asked for, and the legend when it must stand outside), the
// numbers and the frame are always there and the legend goes into a
// corner of the plot where it covers no curve, else right of the frame.
// A measured figure (fig->measured) keeps room for the numbers it writes,
// centres what it holds in its size, and puts a legend that finds no free
// place inside under the plot in rows, never shortened (legend_refused
// where a line is wider than the figure).
void PlotFigureLayout(PLOT_STATE *state, const PLOT_FIGURE *fig, PLOT_PICTURE *p);
// The plot's size, w x h pixels, that fills a figure of fig->width x
// fig->height with the margins any view of it takes (numbers as wide as the
// grid usually writes them, the texts asked for); 0 when less than 2 x 2
// would be left. A view with wider numbers, or a legend that must stand
// outside, needs a smaller plot: the layout is then wider or taller than
// the figure by what it lacks.
int PlotFigurePlotSize(const PLOT_STATE *state, const PLOT_FIGURE *fig, int *w, int *h);
// Gives back the colours a layout took.
void PlotFigureFree(PLOT_PICTURE *p);
// Paper style's colours, 0xRRGGBB.
enum { PAPER_INK_RGB = 0x000000, PAPER_GRID_RGB = 0xDDDDDD, PAPER_AXES_RGB = 0x888888 };

// The frame, the ticks and the numbers around the plot, in the picture's
// coordinates.
void DrawPlotMargins(const PLOT_OUT *out, const PLOT_PICTURE *p);

// The background of the picture around the plot.
enum { PICTURE_MARGIN_RGB = 0xFFFFFF };

#endif
