// The pixel output of the plot: the toolkit's drawing calls into a draw
// area, during its expose (its background is painted by then).
#include "plot.h"
#include "view.h"

static YOBJECT Area(void *ctx) { return static_cast<PLOT_PIXELS *>(ctx)->area; }

static void BeginPlot(void *, PLOT_INK) {}
static void EndPlot(void *) {}

static void Fill(void *ctx, INT16 x, INT16 y, INT16 w, INT16 h, PLOT_INK ink) {
    YDrawFilledBox(Area(ctx), x, y, w, h, ink.color);
}

static void Box(void *ctx, INT16 x, INT16 y, INT16 w, INT16 h, PLOT_INK ink) {
    YDrawBox(Area(ctx), x, y, w, h, ink.color);
}

static void Line(void *ctx, INT16 c0, INT16 r0, INT16 c1, INT16 r1, double, double, double, double, PLOT_INK ink) {
    YDrawLine(Area(ctx), c0, r0, c1, r1, ink.color);
}

// As a one-pixel box, which fills by rows, rather than as a line, which
// goes pixel by pixel: the same pixels at every scale.
static void Rule(void *ctx, int vertical, INT16 c, double, PLOT_INK ink) {
    if (vertical)
        YDrawFilledBox(Area(ctx), c, 0, 1, INT16(hsize + 1), ink.color);
    else
        YDrawFilledBox(Area(ctx), 0, c, INT16(wsize + 1), 1, ink.color);
}

static void Text(void *ctx, const GRID_BOX *b, const char *text, PLOT_INK ink, int align) {
    YDrawText(Area(ctx), b->x, b->y, b->width, b->height, text, GRID_FONT, ink.color, INT16(align));
}

static void CurveBegin(void *, int) {}
static void CurveEnd(void *) {}

static void Segment(void *ctx, int ii, double, double, double, double, INT16 c0, INT16 r0, INT16 c1, INT16 r1) {
    YDrawLine(Area(ctx), c0, r0, c1, r1, *curve_table[ii].color);
}

static void Run(void *ctx, int ii, double, double, double, double, INT16 c, INT16 r_top, INT16 r_bottom) {
    YDrawLine(Area(ctx), c, r_top, c, r_bottom, *curve_table[ii].color);
}

void PlotPixels(YOBJECT area, PLOT_PIXELS *p) {
    p->area = area;
    p->out = PLOT_OUT{BeginPlot, EndPlot, Fill, Box, Line, Rule, Text, CurveBegin, CurveEnd, {Segment, Run, p}, p};
}
