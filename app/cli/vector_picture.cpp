// Vector pictures of the plot: the plot's own drawing given to a vector
// writer, its shapes placed exactly and its curves as paths in plot units.
#include "vector_picture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "plot_picture.h"
#include "view.h"
#include "vector_out.h"

// ---------------------------------------------------------------- the curves

// A column's rows that the drawing left undecided, in plot units.
struct UNDECIDED_RUN {
    double x, y_lo, y_hi;
};

struct CURVE_PATH {
    const VECTOR_OUT *out;
    bool open;              // a subpath is going on
    double last_x, last_y;  // where it ends
    int last_c, last_r;     // and its pixel
    double band_lo, band_hi;
    std::vector<UNDECIDED_RUN> undecided;  // drawn in a light shade after the curve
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

static void PathUndecided(void *ctx, int, double x_lo, double x_hi, double y_lo, double y_hi, INT16, INT16, INT16) {
    CURVE_PATH *c = static_cast<CURVE_PATH *>(ctx);
    c->undecided.push_back({(x_lo + x_hi) / 2, y_lo, y_hi});
}

// ---------------------------------------------------------------- the output

// The plot's drawing given to a vector writer: the plot at (ox, oy) of the
// picture, the curves as paths in plot units.
struct VECTOR_PLOT {
    PLOT_OUT out;
    const PLOT_STATE *state;
    const VECTOR_OUT *v;
    double ox, oy;  // the plot's top-left corner in the picture
    double dx, dy;  // what is added to coordinates now: the corner inside the plot, else 0
    double m[6];    // plot units to the picture, through the centres of the pixels
    CURVE_PATH path;
    CARD32 background, curve_rgb;
    bool inside;    // between begin_plot and end_plot
    // lines across: the frame's, ticks' and boxes', and inside the plot the
    // grid's and axes'
    double frame_width, grid_width;
    double title_size;  // the title's size over the numbers' (0: from its font's cell)
};

static VECTOR_PLOT *Plot(void *ctx) { return static_cast<VECTOR_PLOT *>(ctx); }

static void VBeginPlot(void *ctx, PLOT_INK background) {
    VECTOR_PLOT *p = Plot(ctx);
    const double w = p->state->wsize + 1, h = p->state->hsize + 1;
    p->dx = p->ox;
    p->dy = p->oy;
    p->background = background.rgb;
    p->inside = true;
    p->v->clip(p->v->ctx, p->ox, p->oy, w, h);
    p->v->fill(p->v->ctx, p->ox, p->oy, w, h, background.rgb);
}

static void VEndPlot(void *ctx) {
    VECTOR_PLOT *p = Plot(ctx);
    p->v->unclip(p->v->ctx);
    p->dx = p->dy = 0;
    p->inside = false;
}

static void VFill(void *ctx, INT16 x, INT16 y, INT16 w, INT16 h, PLOT_INK ink) {
    VECTOR_PLOT *p = Plot(ctx);
    p->v->fill(p->v->ctx, p->dx + x, p->dy + y, w, h, ink.rgb);
}

static void VLine(void *ctx, INT16, INT16, INT16, INT16, double x0, double y0, double x1, double y1, PLOT_INK ink) {
    VECTOR_PLOT *p = Plot(ctx);
    // the axes inside the plot, ticks outside it
    p->v->line(p->v->ctx, p->dx + x0, p->dy + y0, p->dx + x1, p->dy + y1, ink.rgb,
               p->inside ? p->grid_width : p->frame_width);
}

static void VBox(void *ctx, INT16 x, INT16 y, INT16 w, INT16 h, PLOT_INK ink) {
    VECTOR_PLOT *p = Plot(ctx);
    const double l = p->dx + x + 0.5, t = p->dy + y + 0.5, r = l + w - 1, b = t + h - 1;
    const double wd = p->frame_width;
    p->v->line(p->v->ctx, l, t, r, t, ink.rgb, wd);
    p->v->line(p->v->ctx, r, t, r, b, ink.rgb, wd);
    p->v->line(p->v->ctx, r, b, l, b, ink.rgb, wd);
    p->v->line(p->v->ctx, l, b, l, t, ink.rgb, wd);
}

static void VRule(void *ctx, int vertical, INT16, double at, PLOT_INK ink) {
    VECTOR_PLOT *p = Plot(ctx);
    const double w = p->state->wsize + 1, h = p->state->hsize + 1;
    if (vertical)
        p->v->line(p->v->ctx, p->dx + at, p->dy, p->dx + at, p->dy + h, ink.rgb, p->grid_width);
    else
        p->v->line(p->v->ctx, p->dx, p->dy + at, p->dx + w, p->dy + at, ink.rgb, p->grid_width);
}

static void VText(void *ctx, const GRID_BOX *b, const char *text, PLOT_INK ink, int align) {
    VECTOR_PLOT *p = Plot(ctx);
    // where the writer anchors it: the box's left, right or middle
    const double x = align == 1 ? b->x + b->width : align == 2 ? b->x + b->width / 2.0 : b->x;
    p->v->text(p->v->ctx, p->dx + x, p->dy + b->y, text, ink.rgb, align, 1);
}

// In the writers' face, as much larger than the numbers as the font's cell.
static void VHeading(void *ctx, const GRID_BOX *b, const char *text, PLOT_INK ink, YTFont font) {
    VECTOR_PLOT *p = Plot(ctx);
    const double size =
        p->title_size > 0 ? p->title_size : double(YTextHeight("0", font)) / YTextHeight("0", GRID_FONT);
    p->v->text(p->v->ctx, p->dx + b->x + b->width / 2.0, p->dy + b->y, text, ink.rgb, 2, size);
}

static void VTextUp(void *ctx, const GRID_BOX *b, const char *text, PLOT_INK ink) {
    VECTOR_PLOT *p = Plot(ctx);
    p->v->text_up(p->v->ctx, p->dx + b->x + b->width / 2.0, p->dy + b->y + b->height / 2.0, text, ink.rgb);
}

static void VCurveBegin(void *ctx, int ii, PLOT_INK ink, int, double width) {
    VECTOR_PLOT *p = Plot(ctx);
    // far beyond the plot a curve only needs to keep its direction
    const double ymin = p->state->ymin, ymax = p->state->ymax, span = ymax - ymin;
    p->path = CURVE_PATH{p->v, false, 0, 0, 0, 0, ymin - 2 * span, ymax + 2 * span, {}};
    p->curve_rgb = ink.rgb;
    // as its kind names it: f, f-prime
    const std::string name = p->state->curves[ii].kind->picture_id(*p->state, ii);
    p->v->curve_begin(p->v->ctx, name.c_str(), ink.rgb, width, p->m);
}

static void VCurveEnd(void *ctx) {
    VECTOR_PLOT *p = Plot(ctx);
    p->v->curve_end(p->v->ctx);
    // the undecided rows in their shade, never the curve's ink, a column wide
    const CARD32 shade = LightShadeOf(p->curve_rgb, p->background);
    for (const UNDECIDED_RUN &u : p->path.undecided) {
        const double x = p->m[0] * u.x + p->m[4];
        p->v->line(p->v->ctx, x, p->m[3] * u.y_hi + p->m[5], x, p->m[3] * u.y_lo + p->m[5], shade, 1);
    }
    p->path.undecided.clear();
}

// A disc as wide as the window's: 5 of its pixels.
static void VMarksBegin(void *ctx, int ii, PLOT_INK ink) {
    VECTOR_PLOT *p = Plot(ctx);
    const std::string name = p->state->curves[ii].kind->picture_id(*p->state, ii);
    p->v->marks_begin(p->v->ctx, name.c_str(), ink.rgb, 2.5, p->m);
}

// Only the points that show: within the plot and a disc's width around it.
static void VMark(void *ctx, INT16, INT16, double x, double y) {
    VECTOR_PLOT *p = Plot(ctx);
    const PLOT_VIEW &v = *p->state;
    const double c = ColumnAt(v, x), r = RowAt(v, y);
    if (c < -3 || r < -3 || c > v.wsize + 3 || r > v.hsize + 3) return;
    p->v->mark(p->v->ctx, x, y);
}

static void VMarksEnd(void *ctx) {
    VECTOR_PLOT *p = Plot(ctx);
    p->v->marks_end(p->v->ctx);
}

// Each curve's area as a path of its own, "f-area": a polygon for each
// piece, along the curve and back along the x axis.
static void VShade(void *ctx, const std::vector<PLOT_SHADE> *shades, PLOT_INK, INT16) {
    VECTOR_PLOT *p = Plot(ctx);
    for (const PLOT_SHADE &s : *shades) {
        const std::string name = p->state->curves[s.ii].name + "-area";
        p->v->curve_begin(p->v->ctx, name.c_str(), s.ink.rgb, 0, p->m);
        for (const SHADE_PIECE &piece : s.pieces) {
            const size_t n = piece.x.size();
            p->v->curve_move(p->v->ctx, piece.x[0], 0);
            for (size_t i = 0; i < n; i++) p->v->curve_line(p->v->ctx, piece.x[i], piece.y[i]);
            p->v->curve_line(p->v->ctx, piece.x[n - 1], 0);
        }
        p->v->area_end(p->v->ctx, SHADE_OPACITY);
    }
}

// style and layout: the picture's widths of lines and size of title (null: one unit, the title's font)
static void VectorPlot(const PLOT_STATE *st, const VECTOR_OUT *v, double ox, double oy, const PLOT_PICTURE *layout,
                       VECTOR_PLOT *p) {
    const double dx = st->dx, dy = st->dy, xmin = st->xmin, ymin = st->ymin, hsize = st->hsize;
    p->state = st;
    p->inside = false;
    p->frame_width = layout && layout->style.frame_width > 0 ? layout->style.frame_width : 1;
    p->grid_width = layout && layout->style.grid_width > 0 ? layout->style.grid_width : 1;
    p->title_size = layout && layout->cell > 0 ? layout->title_cell / layout->cell : 0;
    p->v = v;
    p->ox = ox;
    p->oy = oy;
    p->dx = p->dy = 0;
    const double m[6] = {1 / dx, 0, 0, -1 / dy, ox + 0.5 - xmin / dx, oy + 0.5 + hsize + ymin / dy};
    for (int i = 0; i < 6; i++) p->m[i] = m[i];
    p->out = PLOT_OUT{VBeginPlot,  VEndPlot,  VFill,       VBox,  VLine,     VRule,
                      VText,       VTextUp,   VHeading,    VCurveBegin, VCurveEnd, VMarksBegin,
                      VMark,       VMarksEnd, VShade,      {PathSegment, PathRun, &p->path, PathUndecided, nullptr}, p};
}

// ---------------------------------------------------------------- the picture

struct PICTURE_PLAN {
    PLOT_STATE *state;
    double width, height;
    CARD32 *window;  // the window's pixels, or null for the plot alone
    INT32 win_w, win_h;
    int k;
    double plot_x, plot_y;
    PLOT_PICTURE layout;
};

int VectorLegendWidth(const char *text) {
    return int(std::ceil(VectorTextWidth(text, YTextHeight("0", GRID_FONT)) - 1e-9));
}

static bool Plan(PLOT_STATE *st, YOBJECT area, const PLOT_FIGURE *figure, PICTURE_PLAN *plan) {
    *plan = PICTURE_PLAN{};
    plan->state = st;
    PLOT_FIGURE measured = figure ? *figure : PLOT_FIGURE{};
    // the legend's box as wide as the writers draw its text
    measured.text_width = VectorLegendWidth;
    if (figure)
        PlotFigureLayout(st, &measured, &plan->layout);
    else
        PlotPictureLayout(st, 0, &plan->layout);
    if (!figure) {
        const YOBJECT drawa = area;
        INT16 sx, sy, px, py;
        // the window: the shell that holds the plot, painted once
        const YOBJECT window = YObjectShell(drawa);
        plan->window = YObjectGetPicture(window, &sx, &sy, &plan->win_w, &plan->win_h);
        if (!plan->window || !YObjectPlaceInWindow(drawa, &px, &py) || YObjectWidth(window) <= 0) {
            std::free(plan->window);
            plan->window = nullptr;
            return false;
        }
        plan->k = plan->win_w / YObjectWidth(window);
        plan->width = YObjectWidth(window);
        plan->height = YObjectHeight(window);
        plan->plot_x = px - sx;
        plan->plot_y = py - sy;
        return true;
    }
    // a figure's size exactly: the layout fills its whole units
    plan->width = figure->width > plan->layout.width ? figure->width : plan->layout.width;
    plan->height = figure->height > plan->layout.height ? figure->height : plan->layout.height;
    plan->plot_x = plan->layout.left;
    plan->plot_y = plan->layout.top;
    return true;
}

// The numbers' text cell: the figure's own, else the toolkit's font's.
static double PlanCell(const PICTURE_PLAN &plan) {
    return !plan.window && plan.layout.cell > 0 ? plan.layout.cell : YTextHeight("0", GRID_FONT);
}

static void Draw(const VECTOR_OUT *out, const PICTURE_PLAN &plan) {
    if (plan.window) {
        out->image(out->ctx, plan.window, plan.win_w, plan.win_h, plan.k, 0, 0);
    } else {
        out->fill(out->ctx, 0, 0, plan.width, plan.height, PICTURE_MARGIN_RGB);
    }
    VECTOR_PLOT plot;
    VectorPlot(plan.state, out, plan.plot_x, plan.plot_y, plan.window ? nullptr : &plan.layout, &plot);
    // the window's plot has its numbers inside; the plot alone beside it
    DrawPlot(plan.state, &plot.out, 0, plan.state->wsize + 1, plan.window ? nullptr : &plan.layout);
    if (!plan.window && plan.layout.numbered) DrawPlotMargins(&plot.out, &plan.layout);
}

static void DrawPlan(const VECTOR_OUT *out, const void *data) { Draw(out, *static_cast<const PICTURE_PLAN *>(data)); }

int WriteFigureRaster(PLOT_STATE *st, const char *path, const PLOT_FIGURE *figure, double k) {
    PICTURE_PLAN plan;
    if (!Plan(st, nullptr, figure, &plan)) return 0;
    const int ok = WritePngRaster(path, plan.width, plan.height, PlanCell(plan), k, DrawPlan, &plan);
    PlotFigureFree(&plan.layout);
    return ok;
}

int WriteVectorPicture(PLOT_STATE *st, YOBJECT area, const char *path, int pdf, const PLOT_FIGURE *figure,
                       const char *svg_size) {
    PICTURE_PLAN plan;
    if (!Plan(st, area, figure, &plan)) return 0;
    const double cell = PlanCell(plan);
    int ok = pdf ? WritePdfFile(path, plan.width, plan.height, cell, DrawPlan, &plan)
                 : WriteSvgFile(path, plan.width, plan.height, svg_size, cell, DrawPlan, &plan);
    std::free(plan.window);
    PlotFigureFree(&plan.layout);
    return ok;
}
