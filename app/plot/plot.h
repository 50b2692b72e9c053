// The drawing of the plot: axes, grid, numbers, curves, and for a picture
// of the plot alone its frame, numbers beside it and legend, drawn once for
// every output through one interface: pixels through the toolkit (the
// window's plot, a picture's off-screen plot) or vectors (SVG, PDF).
#ifndef CURVIX_PLOT_H
#define CURVIX_PLOT_H

#include <vector>

#include "grid.h"
#include "plot_state.h"
#include "yalo.h"

// Where a drawing puts its curves. The pixels take the columns and rows; a
// vector picture takes the same segments in plot units.
struct CURVE_SINK {
    // One segment of curve ii from (x0, y0) to (x1, y1) in plot units,
    // which is from column c0, row r0 to column c1, row r1 of the plot
    // (rows kept within one plot height above and below it).
    void (*segment)(void *ctx, int ii, double x0, double y0, double x1, double y1, INT16 c0, INT16 r0, INT16 c1,
                    INT16 r1);
    // Ink of curve ii over the whole of column c from row r_top down to row
    // r_bottom, standing for x_lo .. x_hi and y_lo .. y_hi in plot units: a
    // drawing that knows what the curve does inside a column says so this way.
    void (*run)(void *ctx, int ii, double x_lo, double x_hi, double y_lo, double y_hi, INT16 c, INT16 r_top,
                INT16 r_bottom);
    void *ctx;
    // Rows r_top .. r_bottom of column c that a drawing could neither prove
    // curve ii reaches nor prove it misses (y_lo .. y_hi: the rows' extent),
    // shown in a light shade of the curve's colour, never as its ink; null:
    // not shown.
    void (*undecided)(void *ctx, int ii, double x_lo, double x_hi, double y_lo, double y_hi, INT16 c, INT16 r_top,
                      INT16 r_bottom);
    // A point of curve ii (a data set's) at (x, y) in plot units, at
    // column c, row r (kept within a few pixels of the plot); null: points
    // are not taken.
    void (*mark)(void *ctx, int ii, INT16 c, INT16 r, double x, double y) = nullptr;
};

// A colour as each output takes it: the toolkit's, and as 0xRRGGBB.
struct PLOT_INK {
    YTColor color;
    CARD32 rgb;
};
// The toolkit's colour c as both.
PLOT_INK InkOf(YTColor c);

// The light shade of a curve's colour rgb on a background (both 0xRRGGBB):
// a quarter of the way from the background to the colour.
CARD32 LightShadeOf(CARD32 rgb, CARD32 background);

// UTF-8 text as the toolkit's fonts draw it: Latin-1, '?' for a character
// beyond it or a byte that is not UTF-8; cut to size - 1 bytes.
void Latin1Of(const char *utf8, char *out, int size);

// The area between curve ii and the x axis over the marks, to be shaded in
// ink, translucent: pieces where the curve is defined, each its samples in
// order of x (in plot units, and the column and row the pixels take for
// them, rows kept within the plot). A vector output takes the polygon
// through a piece's samples and back along the axis.
struct SHADE_PIECE {
    std::vector<double> x, y;
    std::vector<INT16> col, row;
};
struct PLOT_SHADE {
    int ii;
    PLOT_INK ink;
    std::vector<SHADE_PIECE> pieces;
};
// How much of a shaded area's colour covers what lies under it.
constexpr double SHADE_OPACITY = 0.3;

// What the plot is drawn with. Each shape comes as the pixels show it
// (whole columns and rows) and, where a vector output places it more
// finely, exactly: pixel c covers c .. c + 1, so its centre is c + 0.5.
// Coordinates are the plot's own between begin_plot and end_plot, the
// picture's elsewhere.
struct PLOT_OUT {
    // The plot's area begins, on its background; what follows is clipped
    // to it, until end_plot.
    void (*begin_plot)(void *ctx, PLOT_INK background);
    void (*end_plot)(void *ctx);
    void (*fill)(void *ctx, INT16 x, INT16 y, INT16 w, INT16 h, PLOT_INK ink);
    // The outline of a box: its outermost pixels (exactly: through their centres).
    void (*box)(void *ctx, INT16 x, INT16 y, INT16 w, INT16 h, PLOT_INK ink);
    // A line from pixel (c0, r0) to pixel (c1, r1), both ends in it; exactly
    // from (x0, y0) to (x1, y1).
    void (*line)(void *ctx, INT16 c0, INT16 r0, INT16 c1, INT16 r1, double x0, double y0, double x1, double y1,
                 PLOT_INK ink);
    // A rule of one pixel across the whole plot: column c (vertical) or
    // row c; exactly at `at`.
    void (*rule)(void *ctx, int vertical, INT16 c, double at, PLOT_INK ink);
    // Text in the numbers' font, in box: align 0 left, 1 right, 2 centred.
    void (*text)(void *ctx, const GRID_BOX *box, const char *text, PLOT_INK ink, int align);
    // Text turned upright (read from the bottom up), centred in box, which
    // is as wide as the text is high.
    void (*text_up)(void *ctx, const GRID_BOX *box, const char *text, PLOT_INK ink);
    // A figure's title: centred in box, in font (larger than the numbers';
    // vectors take its size from its cell's height).
    void (*heading)(void *ctx, const GRID_BOX *box, const char *text, PLOT_INK ink, YTFont font);
    // A curve ii drawn as a line: curve_begin (its ink, and its width: in
    // pixels, and exactly for vectors), its pieces through `curve`, curve_end.
    void (*curve_begin)(void *ctx, int ii, PLOT_INK ink, int width, double exact_width);
    void (*curve_end)(void *ctx);
    // A curve ii drawn as marks (a data set's points): marks_begin with
    // their ink, a small disc for each point through mark (at pixel c, r;
    // exactly at x, y in plot units), marks_end.
    void (*marks_begin)(void *ctx, int ii, PLOT_INK ink);
    void (*mark)(void *ctx, INT16 c, INT16 r, double x, double y);
    void (*marks_end)(void *ctx);
    // The areas marked, before anything but the background: each over what
    // lies under it, translucent (the pixels blend the colours into the
    // background, from axis_row to each sample's row).
    void (*shade)(void *ctx, const std::vector<PLOT_SHADE> *shades, PLOT_INK background, INT16 axis_row);
    CURVE_SINK curve;
    void *ctx;
};

struct PLOT_PICTURE;

// The plot of st: grid lines under everything, the axes over them, the
// curves shown over columns xa .. xb - 1 (the axes and the grid whole), then
// the grid's numbers inside the plot, as the window shows it (alone null);
// or, for a picture of the plot alone (plot_picture.h), its legend, the
// numbers standing beside it (DrawPlotMargins).
void DrawPlot(PLOT_STATE *st, const PLOT_OUT *out, int xa, int xb, const PLOT_PICTURE *alone);
// How many plots DrawPlot has drawn in this process, to any output: what a
// picture costs, for the tests and the benchmarks.
long PlotDrawingsMade();

// The drawing of curve ii of st as its pieces, to sink, as its kind draws it.
void DrawFunctionTo(PLOT_STATE *st, int ii, int xa, int xb, const CURVE_SINK *sink);
// An expression's drawings. The sampled drawing of curve ii over columns
// xa .. xb - 1: a value at each column, joined by segments where the
// function does not jump between columns.
void DrawSampledTo(PLOT_STATE *st, int ii, int xa, int xb, const CURVE_SINK *sink);
// The exact drawing of curve ii over columns xa .. xb - 1: in each column
// ink on the rows the function is proven to reach in the x interval the
// column stands for (values computed there, enclosures of pieces where it
// is defined and continuous), apart where it jumps, on a budget of work in
// proportion to the columns; rows it could neither prove reached nor
// missed when the budget ran out go to the sink's `undecided`. The
// expression's record is left as it was.
void DrawExactTo(PLOT_STATE *st, int ii, int xa, int xb, const CURVE_SINK *sink);

// The drawing of derivative ii (a curve of kind derivative: the slope of
// its curve as a function of x) as dashed pieces to sink: sampled
// segments, or with the exact drawing runs over the rows its slope's
// enclosure reaches in each column. Its curve's record is left as it was.
void DrawDerivativeTo(PLOT_STATE *st, int ii, int xa, int xb, const CURVE_SINK *sink);

// The pixel output into the draw area `area` (during its expose): the
// plot's coordinates are the area's.
// A column's run of rows of a curve, top to bottom.
struct PLOT_RUN {
    INT16 c, top, bottom;
};
struct PLOT_PIXELS {
    PLOT_OUT out;
    const PLOT_VIEW *view;  // the plot's size
    YOBJECT area;
    YTColor curve_color;  // of the curve being drawn
    CARD32 curve_rgb, background;
    YTColor shade;        // its undecided rows' colour, once needed (0 before)
    int curve_width;
    YIMAGE upright;       // text_up draws this picture of the text (made beforehand), if any
    // the curve's runs so far, inked and undecided: the undecided are drawn
    // when the curve ends, the ink again over them
    std::vector<PLOT_RUN> inked, undecided;
    YTColor mark_color;   // of the points being drawn
    std::vector<unsigned char> marked;  // pixels of the plot a point's disc is centred on already
    // curves smooth (anti-aliased as text is), this many pixels across, at
    // their exact places; 0: whole pixels, as the window draws them
    double smooth;
    std::vector<double> path;  // the smooth curve's piece going on: x, y pairs
};
void PlotPixels(const PLOT_VIEW *view, YOBJECT area, PLOT_PIXELS *p);

#endif
