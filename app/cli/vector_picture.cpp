// Vector pictures of the plot: its curves handed over by the plot's own
// drawing as segments in plot units, the grid, the axes and the numbers
// where the pixel picture has them.
#include "vector_picture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "curvix.h"
#include "curvixcb.h"
#include "plot_picture.h"
#include "vector_out.h"

// ---------------------------------------------------------------- the curves

struct CURVE_PATH {
    const VECTOR_OUT *out;
    bool open;              // a subpath is going on
    double last_x, last_y;  // where it ends
    int last_c, last_r;     // and its pixel
    double band_lo, band_hi;
};

// Keeps a segment within the band of y values that can show, cutting it
// where it leaves the band so that it keeps its direction: far-off values
// (up to infinity's neighbours) never reach the writer. False when none of
// it lies in the band.
static bool ClipToBand(double *x0, double *y0, double *x1, double *y1, double lo, double hi) {
    // the part of the segment with parameter t0 .. t1 lies in the band; an
    // end that is cut lies exactly on the edge it crosses
    double t0 = 0, t1 = 1, e0 = *y0, e1 = *y1;
    const double a = *y0, b = *y1;
    for (double edge : {lo, hi}) {
        const bool below = edge == lo;
        const bool a_in = below ? a >= edge : a <= edge, b_in = below ? b >= edge : b <= edge;
        if (!a_in && !b_in) return false;
        if (a_in && b_in) continue;
        const double t = (edge - a) / (b - a);
        if (!a_in && t >= t0) {
            t0 = t;
            e0 = edge;
        } else if (a_in && t <= t1) {
            t1 = t;
            e1 = edge;
        }
    }
    if (t0 > t1) return false;
    const double ax = *x0, bx = *x1;
    // an end that stays keeps every bit, so that the next segment joins it
    if (t0 > 0) *x0 = ax + (bx - ax) * t0;
    if (t1 < 1) *x1 = ax + (bx - ax) * t1;
    *y0 = e0;
    *y1 = e1;
    return true;
}

static void PathSegment(void *ctx, int, double x0, double y0, double x1, double y1, INT16 c0, INT16 r0, INT16 c1,
                        INT16 r1) {
    CURVE_PATH *c = static_cast<CURVE_PATH *>(ctx);
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) {
        c->open = false;
        return;
    }
    const bool whole = y0 >= c->band_lo && y0 <= c->band_hi && y1 >= c->band_lo && y1 <= c->band_hi;
    if (!whole && !ClipToBand(&x0, &y0, &x1, &y1, c->band_lo, c->band_hi)) {
        c->open = false;
        return;
    }
    if (!c->open || x0 != c->last_x || y0 != c->last_y) {
        // pixels of the neighbouring column that touch show joined on
        // screen (at a peak the halfway value lies beyond both ends):
        // joined here too
        const bool touch = c->open && whole && c0 == c->last_c + 1 && r0 - c->last_r <= 1 && c->last_r - r0 <= 1;
        if (touch)
            c->out->curve_line(c->out->ctx, x0, y0);
        else
            c->out->curve_move(c->out->ctx, x0, y0);
    }
    c->out->curve_line(c->out->ctx, x1, y1);
    c->open = true;
    c->last_x = x1;
    c->last_y = y1;
    c->last_c = c1;
    c->last_r = r1;
}

static void PathRun(void *ctx, int, double x_lo, double x_hi, double y_lo, double y_hi, INT16, INT16, INT16) {
    CURVE_PATH *c = static_cast<CURVE_PATH *>(ctx);
    const double x = (x_lo + x_hi) / 2;
    const double lo = std::fmax(y_lo, c->band_lo), hi = std::fmin(y_hi, c->band_hi);
    c->open = false;
    if (!std::isfinite(x) || !(lo <= hi)) return;
    c->out->curve_move(c->out->ctx, x, lo);
    c->out->curve_line(c->out->ctx, x, hi);
}

// ---------------------------------------------------------------- the plot

static CARD32 Rgb(YTColor c) {
    CARD16 r, g, b;
    YQueryColor(c, &r, &g, &b);
    return CARD32(r & 255) << 16 | CARD32(g & 255) << 8 | CARD32(b & 255);
}

// The plot with its top-left corner at (ox, oy): background, grid, axes,
// curves, and the grid's numbers inside it unless they go beside it.
static void DrawPlot(const VECTOR_OUT *out, double ox, double oy, const GRID_AXIS *gx, const GRID_AXIS *gy,
                     bool numbers_inside) {
    void *ctx = out->ctx;
    const double w = wsize + 1, h = hsize + 1;
    // plot units to the picture, through the centres of the pixels
    const double m[6] = {1 / dx, 0, 0, -1 / dy, ox + 0.5 - xmin / dx, oy + 0.5 + hsize + ymin / dy};
    auto X = [&](double x) { return ox + 0.5 + (x - xmin) / dx; };
    auto Y = [&](double y) { return oy + 0.5 + hsize - (y - ymin) / dy; };
    out->clip(ctx, ox, oy, w, h);
    out->fill(ctx, ox, oy, w, h, Rgb(YObjectBackgroundColor(drawa)));
    if (grid_on) {
        const CARD32 gc = Rgb(GridColor());
        for (int i = 0; i < gx->count; i++) out->line(ctx, X(gx->value[i]), oy, X(gx->value[i]), oy + h, gc);
        for (int i = 0; i < gy->count; i++) out->line(ctx, ox, Y(gy->value[i]), ox + w, Y(gy->value[i]), gc);
    }
    // the axes where the window draws them
    const CARD32 ac = Rgb(bgc);
    double c = std::floor(-xmin / dx + 0.5), r = std::floor(-ymin / dy + 0.5);
    if (0 <= c && c < wsize) out->line(ctx, X(0), oy, X(0), oy + h, ac);
    if (0 <= r && r < hsize) out->line(ctx, ox, Y(0), ox + w, Y(0), ac);
    for (int ii = 0; ii < CURVE_COUNT; ii++) {
        if (!CurveShown(ii)) continue;
        // far beyond the plot a curve only needs to keep its direction
        const double span = ymax - ymin;
        CURVE_PATH path = {out, false, 0, 0, 0, 0, ymin - 2 * span, ymax + 2 * span};
        const CURVE_SINK sink = {PathSegment, PathRun, &path};
        out->curve_begin(ctx, ii, curve_table[ii].report_rgb, m);
        DrawFunctionTo(ii, 0, wsize + 1, &sink);
        out->curve_end(ctx);
    }
    if (grid_on && numbers_inside) {
        GRID_BOX bx[GRID_MAX_LINES], by[GRID_MAX_LINES];
        char sx[GRID_MAX_LINES], sy[GRID_MAX_LINES];
        GridNumberBoxes(gx, gy, bx, by, sx, sy);
        const CARD32 bg = Rgb(YObjectBackgroundColor(drawa));
        for (int i = 0; i < gx->count; i++)
            if (sx[i]) {
                out->fill(ctx, ox + bx[i].x, oy + bx[i].y, bx[i].width, bx[i].height, bg);
                out->text(ctx, ox + bx[i].x + bx[i].width / 2.0, oy + bx[i].y, gx->text[i], 0, 2);
            }
        for (int i = 0; i < gy->count; i++)
            if (sy[i]) {
                out->fill(ctx, ox + by[i].x, oy + by[i].y, by[i].width, by[i].height, bg);
                out->text(ctx, ox + by[i].x + by[i].width / 2.0, oy + by[i].y, gy->text[i], 0, 2);
            }
    }
    out->unclip(ctx);
}

// Frame, ticks, numbers and legend of the plot alone.
static void DrawMargins(const VECTOR_OUT *out, const PLOT_PICTURE &p) {
    void *ctx = out->ctx;
    const CARD32 ink = PICTURE_INK_RGB;
    const double l = p.left - 0.5, t = p.top - 0.5, r = p.left + p.plot_w + 0.5, b = p.top + p.plot_h + 0.5;
    out->line(ctx, l, t, r, t, ink);
    out->line(ctx, r, t, r, b, ink);
    out->line(ctx, r, b, l, b, ink);
    out->line(ctx, l, b, l, t, ink);
    for (int i = 0; i < p.gx.count; i++) {
        const double x = p.left + 0.5 + (p.gx.value[i] - xmin) / dx;
        out->line(ctx, x, b, x, b + p.tick, ink);
        out->text(ctx, p.bx[i].x + p.bx[i].width / 2.0, p.bx[i].y, p.gx.text[i], ink, 2);
    }
    for (int i = 0; i < p.gy.count; i++) {
        const double y = p.top + 0.5 + hsize - (p.gy.value[i] - ymin) / dy;
        out->line(ctx, l, y, l - p.tick, y, ink);
        out->text(ctx, p.by[i].x + p.by[i].width, p.by[i].y, p.gy.text[i], ink, 1);
    }
    if (p.legend_count == 0) return;
    const double ox = p.left, oy = p.top;
    const GRID_BOX &box = p.legend_box;
    out->fill(ctx, ox + box.x, oy + box.y, box.width, box.height, Rgb(YObjectBackgroundColor(drawa)));
    const double bl = ox + box.x + 0.5, bt = oy + box.y + 0.5, br = bl + box.width - 1, bb = bt + box.height - 1;
    out->line(ctx, bl, bt, br, bt, ink);
    out->line(ctx, br, bt, br, bb, ink);
    out->line(ctx, br, bb, bl, bb, ink);
    out->line(ctx, bl, bb, bl, bt, ink);
    for (int i = 0; i < p.legend_count; i++) {
        const GRID_BOX &tb = p.legend_text[i];
        const CARD32 c = curve_table[p.legend_ii[i]].report_rgb;
        const double x0 = ox + tb.x - 4 - p.legend_sample, y = oy + tb.y + tb.height / 2.0;
        out->fill(ctx, x0, y - 1, p.legend_sample, 2, c);
        out->text(ctx, ox + tb.x, oy + tb.y, p.legend[i], c, 0);
    }
}

// ---------------------------------------------------------------- the picture

struct PICTURE_PLAN {
    double width, height;
    CARD32 *window;  // the window's pixels, or null for the plot alone
    INT32 win_w, win_h;
    int k;
    double plot_x, plot_y;
    PLOT_PICTURE layout;
};

static bool Plan(int plot_only, PICTURE_PLAN *plan) {
    std::memset(plan, 0, sizeof *plan);
    PlotPictureLayout(plot_only ? grid_on : 0, &plan->layout);
    if (!plot_only) {
        INT16 sx, sy, px, py;
        INT32 pw, ph;
        plan->window = YObjectGetPicture(mainshell, &sx, &sy, &plan->win_w, &plan->win_h);
        CARD32 *plot = YObjectGetPicture(drawa, &px, &py, &pw, &ph);
        if (!plan->window || !plot) {
            std::free(plan->window);
            std::free(plot);
            plan->window = nullptr;
            return false;
        }
        std::free(plot);
        plan->k = pw / (wsize + 1);
        plan->width = YObjectWidth(mainshell);
        plan->height = YObjectHeight(mainshell);
        plan->plot_x = px - sx;
        plan->plot_y = py - sy;
        return true;
    }
    plan->width = plan->layout.width;
    plan->height = plan->layout.height;
    plan->plot_x = plan->layout.left;
    plan->plot_y = plan->layout.top;
    return true;
}

static void Draw(const VECTOR_OUT *out, const PICTURE_PLAN &plan) {
    if (plan.window) {
        out->image(out->ctx, plan.window, plan.win_w, plan.win_h, plan.k, 0, 0);
    } else {
        out->fill(out->ctx, 0, 0, plan.width, plan.height, PICTURE_MARGIN_RGB);
    }
    DrawPlot(out, plan.plot_x, plan.plot_y, &plan.layout.gx, &plan.layout.gy, plan.window != nullptr);
    if (!plan.window && plan.layout.numbered) DrawMargins(out, plan.layout);
}

static void DrawPlan(const VECTOR_OUT *out, const void *data) { Draw(out, *static_cast<const PICTURE_PLAN *>(data)); }

int WriteVectorPicture(const char *path, int pdf, int plot_only) {
    PICTURE_PLAN plan;
    if (!Plan(plot_only, &plan)) return 0;
    const double cell = YTextHeight("0", GRID_FONT);
    int ok = pdf ? WritePdfFile(path, plan.width, plan.height, cell, DrawPlan, &plan)
                 : WriteSvgFile(path, plan.width, plan.height, cell, DrawPlan, &plan);
    std::free(plan.window);
    return ok;
}
