// The plot drawn once for every output: grid, axes, curves and numbers; for
// the plot alone its legend, frame, ticks and the numbers beside it.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "marked_areas.h"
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
static double ExactX(const PLOT_VIEW &v, double x) { return 0.5 + ColumnAt(v, x); }
static double ExactY(const PLOT_VIEW &v, double y) { return 0.5 + RowAt(v, y); }

// Pixel of a grid line from its unrounded place along its axis.
static int GridPixel(double pixel) { return int(std::floor(pixel + 0.5)); }

static void DrawGridLines(const PLOT_VIEW &v, const PLOT_OUT *out, const GRID_AXIS *gx, const GRID_AXIS *gy,
                          PLOT_INK ink) {
    for (int i = 0; i < gx->count; i++)
        out->rule(out->ctx, 1, INT16(GridPixel(gx->pixel[i])), ExactX(v, gx->value[i]), ink);
    for (int i = 0; i < gy->count; i++)
        out->rule(out->ctx, 0, INT16(v.hsize - GridPixel(gy->pixel[i])), ExactY(v, gy->value[i]), ink);
}

// The axes where they fall inside the plot: x = 0 short of the last
// column, y = 0 short of the top row.
static void DrawAxes(const PLOT_VIEW &v, const PLOT_OUT *out, PLOT_INK ink) {
    const INT16 wsize = v.wsize, hsize = v.hsize;
    const double w = wsize + 1, h = hsize + 1;
    // compared before any conversion: a far-away axis may be out of any integer's range
    const double c = PixelColumnOf(v, 0), r = PixelRowOf(v, 0);
    if (0 <= c && c < wsize)
        out->line(out->ctx, INT16(c), 0, INT16(c), hsize, ExactX(v, 0), 0, ExactX(v, 0), h, ink);
    if (0 < r && r <= hsize)
        out->line(out->ctx, 0, INT16(r), wsize, INT16(r), 0, ExactY(v, 0), w, ExactY(v, 0), ink);
}

// The numbers inside the plot, each on a box of the plot's background bg.
static void DrawGridNumbers(const PLOT_VIEW &v, const PLOT_OUT *out, const GRID_AXIS *gx, const GRID_AXIS *gy, PLOT_INK bg,
                            PLOT_INK fg) {
    GRID_BOX bx[GRID_MAX_LINES], by[GRID_MAX_LINES];
    char sx[GRID_MAX_LINES], sy[GRID_MAX_LINES];
    GridNumberBoxes(v, gx, gy, bx, by, sx, sy);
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

// The output's own sink, and the undecided pixels handed to it.
struct UNDECIDED_COUNT {
    const CURVE_SINK *to;
    long pixels;
    const PLOT_OUT *out;  // its marks
};
static void PassSegment(void *ctx, int ii, double x0, double y0, double x1, double y1, INT16 c0, INT16 r0, INT16 c1,
                        INT16 r1) {
    const CURVE_SINK *to = static_cast<UNDECIDED_COUNT *>(ctx)->to;
    to->segment(to->ctx, ii, x0, y0, x1, y1, c0, r0, c1, r1);
}
static void PassRun(void *ctx, int ii, double x_lo, double x_hi, double y_lo, double y_hi, INT16 c, INT16 top,
                    INT16 bottom) {
    const CURVE_SINK *to = static_cast<UNDECIDED_COUNT *>(ctx)->to;
    to->run(to->ctx, ii, x_lo, x_hi, y_lo, y_hi, c, top, bottom);
}
static void CountUndecided(void *ctx, int ii, double x_lo, double x_hi, double y_lo, double y_hi, INT16 c, INT16 top,
                           INT16 bottom) {
    UNDECIDED_COUNT *k = static_cast<UNDECIDED_COUNT *>(ctx);
    k->pixels += bottom - top + 1;
    if (k->to->undecided) k->to->undecided(k->to->ctx, ii, x_lo, x_hi, y_lo, y_hi, c, top, bottom);
}
static void PassMark(void *ctx, int, INT16 c, INT16 r, double x, double y) {
    const PLOT_OUT *out = static_cast<UNDECIDED_COUNT *>(ctx)->out;
    out->mark(out->ctx, c, r, x, y);
}
static void DrawUndecidedNote(const PLOT_VIEW &v, const PLOT_OUT *out, long count, PLOT_INK bg, PLOT_INK fg);

static std::atomic<long> plot_drawings{0};

long PlotDrawingsMade() { return plot_drawings.load(std::memory_order_relaxed); }

void DrawPlot(PLOT_STATE *state, const PLOT_OUT *out, int xa, int xb, const PLOT_PICTURE *alone) {
    plot_drawings.fetch_add(1, std::memory_order_relaxed);
    const PLOT_VIEW &v = *state;
    GRID_AXIS gx, gy;
    // the window's look, or the picture's style
    PLOT_STYLE window;
    if (!alone) PlotScreenStyle(state, &window);
    const PLOT_STYLE &st = alone ? alone->style : window;
    out->begin_plot(out->ctx, st.background);
    // the areas marked, on the background alone: grid, axes and curves over them
    if (state->area_on) {
        const std::vector<PLOT_SHADE> shades = MarkedAreaShades(state, st.curve.data());
        out->shade(out->ctx, &shades, st.background, ClampPixel(PixelRowOf(v, 0), -1, v.hsize + 1.0));
    }
    if (state->grid_on) {
        GridForView(v, &gx, &gy);
        DrawGridLines(v, out, &gx, &gy, st.grid);
    }
    DrawAxes(v, out, st.axes);
    // in the curves' order: where curves cross, the later lies on top; the
    // rows left undecided are counted on their way to the output
    UNDECIDED_COUNT count = {&out->curve, 0, out};
    const CURVE_SINK counted = {PassSegment, PassRun, &count, CountUndecided, PassMark};
    for (int ii = 0; ii < int(state->curves.size()); ii++) {
        if (!CurveShown(*state, ii)) continue;
        const bool marks = state->curves[ii].kind->look == CURVE_MARKS;
        if (marks)
            out->marks_begin(out->ctx, ii, st.curve[ii]);
        else
            out->curve_begin(out->ctx, ii, st.curve[ii], st.curve_width, st.vector_width);
        DrawFunctionTo(state, ii, xa, xb, &counted);
        if (marks)
            out->marks_end(out->ctx);
        else
            out->curve_end(out->ctx);
    }
    if (!alone && state->grid_on) DrawGridNumbers(v, out, &gx, &gy, st.background, st.ink);
    if (alone && !alone->legend_outside) DrawPlotLegend(out, alone, 0, 0);
    if (count.pixels > 0) DrawUndecidedNote(v, out, count.pixels, st.background, st.ink);
    out->end_plot(out->ctx);
}

// What the exact drawing left undecided, said in the plot's bottom-left
// corner (on screen, in a PNG, and as text in an SVG or a PDF).
static void DrawUndecidedNote(const PLOT_VIEW &v, const PLOT_OUT *out, long count, PLOT_INK bg, PLOT_INK fg) {
    char text[64];
    std::snprintf(text, sizeof text, "%ld %s undecided", count, count == 1 ? "pixel" : "pixels");
    const int h = YTextHeight("0", GRID_FONT), w = YTextWidth(text, GRID_FONT) + 4;
    const GRID_BOX box = {2, INT16(v.hsize - 1 - h), INT16(w), INT16(h)};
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
            out->text(out->ctx, &t, p->legend[i].c_str(), st.ink, 0);
            continue;
        }
        const int look = p->state->curves[ii].kind->look;
        if (look == CURVE_MARKS) {
            // one of its points, amid the line's room
            const PLOT_INK ink = st.curve[ii];
            const INT16 c = INT16(t.x - 4 - p->legend_sample / 2), r = INT16(t.y + t.height / 2);
            out->fill(out->ctx, INT16(c - 1), INT16(r - 2), 3, 5, ink);
            out->fill(out->ctx, INT16(c - 2), INT16(r - 1), 5, 3, ink);
            out->text(out->ctx, &t, p->legend[i].c_str(), st.ink, 0);
            continue;
        }
        // the curve's sample: a line two pixels thick before the text
        const INT16 x0 = INT16(t.x - 4 - p->legend_sample), y = INT16(t.y + t.height / 2);
        if (look == CURVE_DASHED) {
            // dashed, as it is drawn
            for (int d = 0; d < p->legend_sample; d += 7)
                out->fill(out->ctx, INT16(x0 + d), INT16(y - 1), INT16(std::min(4, p->legend_sample - d)), 2, st.curve[ii]);
        } else {
            out->fill(out->ctx, x0, INT16(y - 1), INT16(p->legend_sample), 2, st.curve[ii]);
        }
        out->text(out->ctx, &t, p->legend[i].c_str(), st.legend_text[ii], 0);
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
    const PLOT_VIEW &v = p->view;
    for (int i = 0; i < p->gx.count; i++) {
        const INT16 c = INT16(p->left + GridPixel(p->gx.pixel[i]));
        const double x = p->left + ExactX(v, p->gx.value[i]);
        out->line(out->ctx, c, INT16(bottom + 1), c, INT16(bottom + p->tick), x, frame_b, x, frame_b + p->tick, ink);
        out->text(out->ctx, &p->bx[i], p->gx.text[i], ink, 2);
    }
    for (int i = 0; i < p->gy.count; i++) {
        const INT16 r = INT16(p->top + v.hsize - GridPixel(p->gy.pixel[i]));
        const double y = p->top + ExactY(v, p->gy.value[i]);
        out->line(out->ctx, INT16(p->left - 2), r, INT16(p->left - 1 - p->tick), r, frame_l, y, frame_l - p->tick, y,
                  ink);
        out->text(out->ctx, &p->by[i], p->gy.text[i], ink, 1);
    }
}
