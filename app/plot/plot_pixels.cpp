// The pixel output of the plot: the toolkit's drawing calls into a draw
// area, during its expose (its background is painted by then).
#include "plot.h"
#include "view.h"

static YOBJECT Area(void *ctx) { return static_cast<PLOT_PIXELS *>(ctx)->area; }

static void BeginPlot(void *ctx, PLOT_INK background) { static_cast<PLOT_PIXELS *>(ctx)->background = background.rgb; }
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
    const PLOT_VIEW &v = *static_cast<PLOT_PIXELS *>(ctx)->view;
    const INT16 wsize = v.wsize, hsize = v.hsize;
    if (vertical)
        YDrawFilledBox(Area(ctx), c, 0, 1, INT16(hsize + 1), ink.color);
    else
        YDrawFilledBox(Area(ctx), 0, c, INT16(wsize + 1), 1, ink.color);
}

static void Text(void *ctx, const GRID_BOX *b, const char *text, PLOT_INK ink, int align) {
    char latin1[512];
    Latin1Of(text, latin1, sizeof latin1);
    YDrawText(Area(ctx), b->x, b->y, b->width, b->height, latin1, GRID_FONT, ink.color, INT16(align));
}

static void TextUp(void *ctx, const GRID_BOX *b, const char *, PLOT_INK) {
    const PLOT_PIXELS *p = static_cast<PLOT_PIXELS *>(ctx);
    if (!p->upright) return;
    INT16 w, h;
    YImageGetInfo(p->upright, &w, &h, nullptr);
    YDrawImage(p->area, p->upright, 0, 0, w, h, INT16(b->x + (b->width - w) / 2), INT16(b->y + (b->height - h) / 2));
}

static void Heading(void *ctx, const GRID_BOX *b, const char *text, PLOT_INK ink, YTFont font) {
    char latin1[512];
    Latin1Of(text, latin1, sizeof latin1);
    YDrawText(Area(ctx), b->x, b->y, b->width, b->height, latin1, font, ink.color, 2);
}

static void CurveBegin(void *ctx, int, PLOT_INK ink, int width, double) {
    PLOT_PIXELS *p = static_cast<PLOT_PIXELS *>(ctx);
    p->curve_color = ink.color;
    p->curve_rgb = ink.rgb;
    p->curve_width = width;
}
static void CurveEnd(void *ctx) {
    PLOT_PIXELS *p = static_cast<PLOT_PIXELS *>(ctx);
    if (p->shade) YFreeColor(p->shade);
    p->shade = 0;
}

// A curve's line; a heavier one is laid again one pixel across its run
// (below a flat line, right of a steep one).
static void Segment(void *ctx, int, double, double, double, double, INT16 c0, INT16 r0, INT16 c1, INT16 r1) {
    const PLOT_PIXELS *p = static_cast<PLOT_PIXELS *>(ctx);
    YDrawLine(p->area, c0, r0, c1, r1, p->curve_color);
    if (p->curve_width < 2) return;
    const bool flat = (c1 > c0 ? c1 - c0 : c0 - c1) >= (r1 > r0 ? r1 - r0 : r0 - r1);
    const INT16 dc = flat ? 0 : 1, dr = flat ? 1 : 0;
    YDrawLine(p->area, INT16(c0 + dc), INT16(r0 + dr), INT16(c1 + dc), INT16(r1 + dr), p->curve_color);
}

static void Run(void *ctx, int, double, double, double, double, INT16 c, INT16 r_top, INT16 r_bottom) {
    const PLOT_PIXELS *p = static_cast<PLOT_PIXELS *>(ctx);
    YDrawLine(p->area, c, r_top, c, r_bottom, p->curve_color);
    if (p->curve_width >= 2) YDrawLine(p->area, INT16(c + 1), r_top, INT16(c + 1), r_bottom, p->curve_color);
}

// Rows the drawing left undecided: a light shade of the curve's colour,
// allocated the first time a curve needs it (normally never).
static void Undecided(void *ctx, int, double, double, double, double, INT16 c, INT16 r_top, INT16 r_bottom) {
    PLOT_PIXELS *p = static_cast<PLOT_PIXELS *>(ctx);
    if (!p->shade) {
        const CARD32 rgb = LightShadeOf(p->curve_rgb, p->background);
        p->shade = YAllocColor(CARD8(rgb >> 16), CARD8(rgb >> 8), CARD8(rgb));
    }
    YDrawLine(p->area, c, r_top, c, r_bottom, p->shade);
}

void PlotPixels(const PLOT_VIEW *view, YOBJECT area, PLOT_PIXELS *p) {
    p->view = view;
    p->area = area;
    p->curve_color = 0;
    p->curve_rgb = 0;
    p->background = 0xFFFFFF;
    p->shade = 0;
    p->curve_width = 1;
    p->upright = nullptr;
    p->out = PLOT_OUT{BeginPlot, EndPlot,    Fill,     Box,               Line, Rule, Text,
                      TextUp,    Heading,    CurveBegin, CurveEnd, {Segment, Run, p, Undecided}, p};
}
