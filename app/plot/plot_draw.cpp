// The plot drawn once for every output: grid, axes, curves and numbers; for
// the plot alone its legend, frame, ticks and the numbers beside it.
#include <cmath>
#include <cstdio>

#include "plot.h"
#include "plot_picture.h"
#include "view.h"

PLOT_INK InkOf(YTColor c) {
    CARD16 r, g, b;
    YQueryColor(c, &r, &g, &b);
    return PLOT_INK{c, CARD32(r & 255) << 16 | CARD32(g & 255) << 8 | CARD32(b & 255)};
}

CARD32 LightShadeOf(CARD32 rgb, CARD32 background) {
    CARD32 out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int c = int(rgb >> shift & 255), b = int(background >> shift & 255);
        out |= CARD32(b + (c - b) / 4) << shift;
    }
    return out;
}

void Latin1Of(const char *utf8, char *out, int size) {
    int n = 0;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(utf8);
    while (*p && n + 1 < size) {
        unsigned c = *p++;
        int more = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : c >= 0x80 ? -1 : 0;
        if (more > 0) {
            c &= 0x3F >> more;
            for (int i = 0; i < more; i++) {
                if ((*p & 0xC0) != 0x80) {
                    more = -1;
                    break;
                }
                c = c << 6 | (*p++ & 0x3F);
            }
        }
        out[n++] = more < 0 || c > 0xFF ? '?' : char(c);
    }
    out[n] = '\0';
}

// Where a plot value lies exactly, in the plot's coordinates (pixel c
// covers c .. c + 1).
static double ExactX(double x) { return 0.5 + ColumnAt(x); }
static double ExactY(double y) { return 0.5 + RowAt(y); }

// Pixel of a grid line from its unrounded place along its axis.
static int GridPixel(double pixel) { return int(std::floor(pixel + 0.5)); }

static void DrawGridLines(const PLOT_OUT *out, const GRID_AXIS *gx, const GRID_AXIS *gy, PLOT_INK ink) {
    for (int i = 0; i < gx->count; i++) out->rule(out->ctx, 1, INT16(GridPixel(gx->pixel[i])), ExactX(gx->value[i]), ink);
    for (int i = 0; i < gy->count; i++)
        out->rule(out->ctx, 0, INT16(hsize - GridPixel(gy->pixel[i])), ExactY(gy->value[i]), ink);
}

// The axes where they fall inside the plot: x = 0 short of the last
// column, y = 0 short of the top row.
static void DrawAxes(const PLOT_OUT *out, PLOT_INK ink) {
    const double w = wsize + 1, h = hsize + 1;
    // compared before any conversion: a far-away axis may be out of any integer's range
    const double c = PixelColumnOf(0), r = PixelRowOf(0);
    if (0 <= c && c < wsize) out->line(out->ctx, INT16(c), 0, INT16(c), hsize, ExactX(0), 0, ExactX(0), h, ink);
    if (0 < r && r <= hsize) out->line(out->ctx, 0, INT16(r), wsize, INT16(r), 0, ExactY(0), w, ExactY(0), ink);
}

// The numbers inside the plot, each on a box of the plot's background bg.
static void DrawGridNumbers(const PLOT_OUT *out, const GRID_AXIS *gx, const GRID_AXIS *gy, PLOT_INK bg,
                            PLOT_INK fg) {
    GRID_BOX bx[GRID_MAX_LINES], by[GRID_MAX_LINES];
    char sx[GRID_MAX_LINES], sy[GRID_MAX_LINES];
    GridNumberBoxes(gx, gy, bx, by, sx, sy);
    const GRID_AXIS *axes[2] = {gx, gy};
    const GRID_BOX *boxes[2] = {bx, by};
    const char *shown[2] = {sx, sy};
    for (int a = 0; a < 2; a++)
        for (int i = 0; i < axes[a]->count; i++) {
            if (!shown[a][i]) continue;
            const GRID_BOX &b = boxes[a][i];
            out->fill(out->ctx, b.x, b.y, b.width, b.height, bg);
            out->text(out->ctx, &b, axes[a]->text[i], fg, 2);
        }
}

static void DrawPlotLegend(const PLOT_OUT *out, const PLOT_PICTURE *p, int ox, int oy);
static void DrawUndecidedNote(const PLOT_OUT *out, long count, PLOT_INK bg, PLOT_INK fg);

void DrawPlot(const PLOT_OUT *out, int xa, int xb, const PLOT_PICTURE *alone) {
    GRID_AXIS gx, gy;
    // the window's look, or the picture's style
    PLOT_STYLE window;
    if (!alone) PlotScreenStyle(&window);
    const PLOT_STYLE &st = alone ? alone->style : window;
    out->begin_plot(out->ctx, st.background);
    if (grid_on) {
        GridForView(&gx, &gy);
        DrawGridLines(out, &gx, &gy, st.grid);
    }
    DrawAxes(out, st.axes);
    // in the table's order: where curves cross, the later lies on top
    long undecided = 0;
    for (int ii = 0; ii < CURVE_COUNT; ii++) {
        if (!CurveShown(ii)) continue;
        out->curve_begin(out->ctx, ii, st.curve[ii], st.curve_width, st.vector_width);
        undecided += DrawFunctionTo(ii, xa, xb, &out->curve);
        out->curve_end(out->ctx);
    }
    if (!alone && grid_on) DrawGridNumbers(out, &gx, &gy, st.background, st.ink);
    if (alone && !alone->legend_outside) DrawPlotLegend(out, alone, 0, 0);
    if (undecided > 0) DrawUndecidedNote(out, undecided, st.background, st.ink);
    out->end_plot(out->ctx);
}

// What the exact drawing left undecided, said in the plot's bottom-left
// corner (on screen, in a PNG, and as text in an SVG or a PDF).
static void DrawUndecidedNote(const PLOT_OUT *out, long count, PLOT_INK bg, PLOT_INK fg) {
    char text[64];
    std::snprintf(text, sizeof text, "%ld %s undecided", count, count == 1 ? "pixel" : "pixels");
    const int h = YTextHeight("0", GRID_FONT), w = YTextWidth(text, GRID_FONT) + 4;
    const GRID_BOX box = {2, INT16(hsize - 1 - h), INT16(w), INT16(h)};
    out->fill(out->ctx, box.x, box.y, box.width, box.height, bg);
    const GRID_BOX at = {INT16(box.x + 2), box.y, INT16(w - 4), INT16(h)};
    out->text(out->ctx, &at, text, fg, 0);
}

// The legend in the plot's top-right corner: a sample of each curve's line
// and its expression.
// (ox, oy): where the plot's corner lies in the coordinates drawn in.
static void DrawPlotLegend(const PLOT_OUT *out, const PLOT_PICTURE *p, int ox, int oy) {
    if (p->legend_count == 0) return;
    GRID_BOX box = p->legend_box;
    box.x = INT16(box.x + ox);
    box.y = INT16(box.y + oy);
    const PLOT_STYLE &st = p->style;
    out->fill(out->ctx, box.x, box.y, box.width, box.height, st.background);
    out->box(out->ctx, box.x, box.y, box.width, box.height, st.ink);
    for (int i = 0; i < p->legend_count; i++) {
        const int ii = p->legend_ii[i];
        GRID_BOX t = p->legend_text[i];
        t.x = INT16(t.x + ox);
        t.y = INT16(t.y + oy);
        if (ii < 0) {
            // a parameter's value: text alone, in the frame's ink
            out->text(out->ctx, &t, p->legend[i], st.ink, 0);
            continue;
        }
        // the curve's sample: a line two pixels thick before the text
        const INT16 x0 = INT16(t.x - 4 - p->legend_sample), y = INT16(t.y + t.height / 2);
        out->fill(out->ctx, x0, INT16(y - 1), INT16(p->legend_sample), 2, st.curve[ii]);
        out->text(out->ctx, &t, p->legend[i], st.legend_text[ii], 0);
    }
}

void DrawPlotMargins(const PLOT_OUT *out, const PLOT_PICTURE *p) {
    const PLOT_INK ink = p->style.ink;
    if (p->title && *p->title) out->heading(out->ctx, &p->title_box, p->title, ink, p->title_font);
    if (p->xlabel && *p->xlabel) out->text(out->ctx, &p->xlabel_box, p->xlabel, ink, 2);
    if (p->ylabel && *p->ylabel) out->text_up(out->ctx, &p->ylabel_box, p->ylabel, ink);
    if (p->legend_outside) DrawPlotLegend(out, p, p->left, p->top);
    out->box(out->ctx, INT16(p->left - 1), INT16(p->top - 1), INT16(p->plot_w + 2), INT16(p->plot_h + 2), ink);
    const int bottom = p->top + p->plot_h;  // the frame's lowest row
    const double frame_b = bottom + 0.5, frame_l = p->left - 0.5;
    for (int i = 0; i < p->gx.count; i++) {
        const INT16 c = INT16(p->left + GridPixel(p->gx.pixel[i]));
        const double x = p->left + ExactX(p->gx.value[i]);
        out->line(out->ctx, c, INT16(bottom + 1), c, INT16(bottom + p->tick), x, frame_b, x, frame_b + p->tick, ink);
        out->text(out->ctx, &p->bx[i], p->gx.text[i], ink, 2);
    }
    for (int i = 0; i < p->gy.count; i++) {
        const INT16 r = INT16(p->top + hsize - GridPixel(p->gy.pixel[i]));
        const double y = p->top + ExactY(p->gy.value[i]);
        out->line(out->ctx, INT16(p->left - 2), r, INT16(p->left - 1 - p->tick), r, frame_l, y, frame_l - p->tick, y,
                  ink);
        out->text(out->ctx, &p->by[i], p->gy.text[i], ink, 1);
    }
}
