// Vector pictures. One drawing of the picture goes to either of two
// writers: SVG, written here so that the curves keep every digit of their
// coordinates (cairo keeps 8 bits below a unit), and PDF through cairo,
// which embeds the fonts.
#include "vector_picture.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "curvix.h"
#include "curvixcb.h"
#include "plot_picture.h"

// ---------------------------------------------------------------- the writers

// What the picture is drawn with. Coordinates are the picture's: one unit
// for each of the plot's pixels, y downward; colours 0xRRGGBB.
struct VECTOR_OUT {
    void (*fill)(void *ctx, double x, double y, double w, double h, CARD32 rgb);
    void (*line)(void *ctx, double x0, double y0, double x1, double y1, CARD32 rgb);
    // text with its cell's top at y; align 0 left of x, 1 right of x, 2 centred on x
    void (*text)(void *ctx, double x, double y, const char *text, CARD32 rgb, int align);
    void (*clip)(void *ctx, double x, double y, double w, double h);  // until unclip
    void (*unclip)(void *ctx);
    // a curve: its points in plot units, which m maps to the picture
    // (X = m[0] x + m[4], Y = m[3] y + m[5])
    void (*curve_begin)(void *ctx, int ii, CARD32 rgb, const double m[6]);
    void (*curve_move)(void *ctx, double x, double y);
    void (*curve_line)(void *ctx, double x, double y);
    void (*curve_end)(void *ctx);
    // pixels (XRGB rows) of k x k for each unit, placed at (x, y)
    void (*image)(void *ctx, const CARD32 *pixels, int w, int h, int k, double x, double y);
    void *ctx;
};

// The toolkit's number font, Liberation Sans, sized as the toolkit sizes it:
// ascent + descent fill the cell.
static const double kAscent = 1854.0 / 2288, kEm = 2048.0 / 2288;
static const char kFamily[] = "Liberation Sans";

static double CellHeight() { return YTextHeight("0", GRID_FONT); }

// ---------------------------------------------------------------- SVG

struct SVG_OUT {
    std::FILE *file;
    double cell;
    int clip_id;
    const double *m;
    std::string path;
    CARD32 rgb;
    int ii;
};

static void SvgColor(char *out, CARD32 rgb) { std::snprintf(out, 8, "#%06X", unsigned(rgb & 0xFFFFFF)); }

static void SvgFill(void *ctx, double x, double y, double w, double h, CARD32 rgb) {
    SVG_OUT *s = static_cast<SVG_OUT *>(ctx);
    char c[8];
    SvgColor(c, rgb);
    std::fprintf(s->file, "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"%s\"/>\n", x, y, w, h, c);
}

static void SvgLine(void *ctx, double x0, double y0, double x1, double y1, CARD32 rgb) {
    SVG_OUT *s = static_cast<SVG_OUT *>(ctx);
    char c[8];
    SvgColor(c, rgb);
    std::fprintf(s->file, "<path d=\"M%g %gL%g %g\" stroke=\"%s\" stroke-width=\"1\" fill=\"none\"/>\n", x0, y0,
                 x1, y1, c);
}

static void SvgEscaped(std::FILE *f, const char *text) {
    for (const char *p = text; *p; p++) {
        switch (*p) {
        case '&': std::fputs("&amp;", f); break;
        case '<': std::fputs("&lt;", f); break;
        case '>': std::fputs("&gt;", f); break;
        case '"': std::fputs("&quot;", f); break;
        default: std::fputc(*p, f);
        }
    }
}

static void SvgText(void *ctx, double x, double y, const char *text, CARD32 rgb, int align) {
    SVG_OUT *s = static_cast<SVG_OUT *>(ctx);
    char c[8];
    SvgColor(c, rgb);
    static const char *anchors[3] = {"start", "end", "middle"};
    std::fprintf(s->file,
                 "<text x=\"%g\" y=\"%g\" font-family=\"%s, Arial, Helvetica, sans-serif\" font-size=\"%g\" "
                 "fill=\"%s\" text-anchor=\"%s\" xml:space=\"preserve\">",
                 x, y + s->cell * kAscent, kFamily, s->cell * kEm, c, anchors[align < 0 || align > 2 ? 0 : align]);
    SvgEscaped(s->file, text);
    std::fputs("</text>\n", s->file);
}

static void SvgClip(void *ctx, double x, double y, double w, double h) {
    SVG_OUT *s = static_cast<SVG_OUT *>(ctx);
    s->clip_id++;
    std::fprintf(s->file,
                 "<clipPath id=\"clip%d\"><rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\"/></clipPath>\n"
                 "<g clip-path=\"url(#clip%d)\">\n",
                 s->clip_id, x, y, w, h, s->clip_id);
}

static void SvgUnclip(void *ctx) { std::fputs("</g>\n", static_cast<SVG_OUT *>(ctx)->file); }

static void SvgCurveBegin(void *ctx, int ii, CARD32 rgb, const double m[6]) {
    SVG_OUT *s = static_cast<SVG_OUT *>(ctx);
    s->m = m;
    s->rgb = rgb;
    s->ii = ii;
    s->path.clear();
}

// Every digit of the point's place in the picture, so that the plot's
// units come back exactly from it.
static void SvgPoint(SVG_OUT *s, char op, double x, double y) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%c%.17g %.17g", op, s->m[0] * x + s->m[4], s->m[3] * y + s->m[5]);
    s->path += buf;
}

static void SvgCurveMove(void *ctx, double x, double y) { SvgPoint(static_cast<SVG_OUT *>(ctx), 'M', x, y); }
static void SvgCurveLine(void *ctx, double x, double y) { SvgPoint(static_cast<SVG_OUT *>(ctx), 'L', x, y); }

static void SvgCurveEnd(void *ctx) {
    SVG_OUT *s = static_cast<SVG_OUT *>(ctx);
    if (s->path.empty()) return;
    char c[8];
    SvgColor(c, s->rgb);
    std::fprintf(s->file,
                 "<path id=\"%c\" fill=\"none\" stroke=\"%s\" stroke-width=\"1\" stroke-linejoin=\"round\" d=\"",
                 'f' + s->ii, c);
    std::fputs(s->path.c_str(), s->file);
    std::fputs("\"/>\n", s->file);
}

static cairo_status_t AppendBytes(void *closure, const unsigned char *data, unsigned int length) {
    static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

static void SvgImage(void *ctx, const CARD32 *pixels, int w, int h, int k, double x, double y) {
    SVG_OUT *s = static_cast<SVG_OUT *>(ctx);
    cairo_surface_t *img = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char *>(const_cast<CARD32 *>(pixels)), CAIRO_FORMAT_RGB24, w, h, w * 4);
    std::string png;
    cairo_surface_write_to_png_stream(img, AppendBytes, &png);
    cairo_surface_destroy(img);
    static const char b64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::fprintf(s->file, "<image x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" xlink:href=\"data:image/png;base64,", x, y,
                 double(w) / k, double(h) / k);
    for (size_t i = 0; i < png.size(); i += 3) {
        unsigned v = unsigned(static_cast<unsigned char>(png[i])) << 16;
        if (i + 1 < png.size()) v |= unsigned(static_cast<unsigned char>(png[i + 1])) << 8;
        if (i + 2 < png.size()) v |= unsigned(static_cast<unsigned char>(png[i + 2]));
        char q[4] = {b64[(v >> 18) & 63], b64[(v >> 12) & 63], i + 1 < png.size() ? b64[(v >> 6) & 63] : '=',
                     i + 2 < png.size() ? b64[v & 63] : '='};
        std::fwrite(q, 1, 4, s->file);
    }
    std::fputs("\"/>\n", s->file);
}

static const VECTOR_OUT svg_out = {SvgFill,       SvgLine,      SvgText,      SvgClip,     SvgUnclip,
                                   SvgCurveBegin, SvgCurveMove, SvgCurveLine, SvgCurveEnd, SvgImage,
                                   nullptr};

// ---------------------------------------------------------------- PDF

struct PDF_OUT {
    cairo_t *cr;
    double cell;
    const double *m;
};

static void PdfColor(cairo_t *cr, CARD32 rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
}

static void PdfFill(void *ctx, double x, double y, double w, double h, CARD32 rgb) {
    cairo_t *cr = static_cast<PDF_OUT *>(ctx)->cr;
    PdfColor(cr, rgb);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

static void PdfLine(void *ctx, double x0, double y0, double x1, double y1, CARD32 rgb) {
    cairo_t *cr = static_cast<PDF_OUT *>(ctx)->cr;
    PdfColor(cr, rgb);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

static void PdfText(void *ctx, double x, double y, const char *text, CARD32 rgb, int align) {
    PDF_OUT *p = static_cast<PDF_OUT *>(ctx);
    cairo_t *cr = p->cr;
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    if (align == 1) x -= ext.x_advance;
    if (align == 2) x -= ext.x_advance / 2;
    PdfColor(cr, rgb);
    cairo_move_to(cr, x, y + p->cell * kAscent);
    cairo_show_text(cr, text);
    cairo_new_path(cr);
}

static void PdfClip(void *ctx, double x, double y, double w, double h) {
    cairo_t *cr = static_cast<PDF_OUT *>(ctx)->cr;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
}

static void PdfUnclip(void *ctx) { cairo_restore(static_cast<PDF_OUT *>(ctx)->cr); }

static void PdfCurveBegin(void *ctx, int, CARD32 rgb, const double m[6]) {
    PDF_OUT *p = static_cast<PDF_OUT *>(ctx);
    p->m = m;
    PdfColor(p->cr, rgb);
    cairo_new_path(p->cr);
}

static void PdfCurveMove(void *ctx, double x, double y) {
    PDF_OUT *p = static_cast<PDF_OUT *>(ctx);
    cairo_move_to(p->cr, p->m[0] * x + p->m[4], p->m[3] * y + p->m[5]);
}

static void PdfCurveLine(void *ctx, double x, double y) {
    PDF_OUT *p = static_cast<PDF_OUT *>(ctx);
    cairo_line_to(p->cr, p->m[0] * x + p->m[4], p->m[3] * y + p->m[5]);
}

static void PdfCurveEnd(void *ctx) { cairo_stroke(static_cast<PDF_OUT *>(ctx)->cr); }

static void PdfImage(void *ctx, const CARD32 *pixels, int w, int h, int k, double x, double y) {
    cairo_t *cr = static_cast<PDF_OUT *>(ctx)->cr;
    cairo_surface_t *img = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char *>(const_cast<CARD32 *>(pixels)), CAIRO_FORMAT_RGB24, w, h, w * 4);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1.0 / k, 1.0 / k);
    cairo_set_source_surface(cr, img, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // the PDF keeps its own copy once the page is finished; until then the
    // pixels must stay, which the caller sees to
    cairo_surface_destroy(img);
}

static const VECTOR_OUT pdf_out = {PdfFill,       PdfLine,      PdfText,      PdfClip,     PdfUnclip,
                                   PdfCurveBegin, PdfCurveMove, PdfCurveLine, PdfCurveEnd, PdfImage,
                                   nullptr};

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
    const YOBJECT fields[2] = {func1_e, func2_e};
    for (int ii = 0; ii < 2; ii++) {
        if (!YIsEditValidated(fields[ii])) continue;
        // far beyond the plot a curve only needs to keep its direction
        const double span = ymax - ymin;
        CURVE_PATH path = {out, false, 0, 0, 0, 0, ymin - 2 * span, ymax + 2 * span};
        const CURVE_SINK sink = {PathSegment, PathRun, &path};
        out->curve_begin(ctx, ii, Rgb(ii == 0 ? black : white), m);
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
        const CARD32 c = Rgb(p.legend_ii[i] == 0 ? black : white);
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

static int WriteSvg(const char *path, const PICTURE_PLAN &plan) {
    std::FILE *f = std::fopen(path, "w");
    if (!f) return 0;
    SVG_OUT s = {f, CellHeight(), 0, nullptr, std::string(), 0, 0};
    VECTOR_OUT out = svg_out;
    out.ctx = &s;
    std::fprintf(f,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"%g\" height=\"%g\" viewBox=\"0 0 %g %g\">\n",
                 plan.width, plan.height, plan.width, plan.height);
    Draw(&out, plan);
    std::fputs("</svg>\n", f);
    bool ok = std::fflush(f) == 0 && !std::ferror(f);
    const int err = errno;
    if (std::fclose(f) != 0) return 0;
    errno = err;
    return ok ? 1 : 0;
}

static cairo_status_t WriteBytes(void *closure, const unsigned char *data, unsigned int length) {
    std::FILE *f = static_cast<std::FILE *>(closure);
    return std::fwrite(data, 1, length, f) == length ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// The numbers' face straight from its file where the system keeps it:
// asking fontconfig for it means reading fontconfig's whole configuration,
// which costs more than the rest of the picture. Elsewhere fontconfig finds it.
static void SelectNumberFace(cairo_t *cr) {
    static FT_Library library;
    static cairo_font_face_t *face;
    static bool tried;
    if (!tried) {
        tried = true;
        FT_Face ft;
        if (FT_Init_FreeType(&library) == 0 &&
            FT_New_Face(library, "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 0, &ft) == 0) {
            face = cairo_ft_font_face_create_for_ft_face(ft, 0);
            static const cairo_user_data_key_t key = {};
            if (cairo_font_face_set_user_data(face, &key, ft, [](void *f) { FT_Done_Face(FT_Face(f)); }) !=
                CAIRO_STATUS_SUCCESS) {
                cairo_font_face_destroy(face);
                FT_Done_Face(ft);
                face = nullptr;
            }
        }
    }
    if (face)
        cairo_set_font_face(cr, face);
    else
        cairo_select_font_face(cr, kFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
}

static int WritePdf(const char *path, const PICTURE_PLAN &plan) {
    // through our own stream, so that a failing disk shows in the result
    std::FILE *f = std::fopen(path, "wb");
    if (!f) return 0;
    cairo_surface_t *surface = cairo_pdf_surface_create_for_stream(WriteBytes, f, plan.width, plan.height);
    cairo_t *cr = cairo_create(surface);
    SelectNumberFace(cr);
    cairo_set_font_size(cr, CellHeight() * kEm);
    cairo_set_line_width(cr, 1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    PDF_OUT p = {cr, CellHeight(), nullptr};
    VECTOR_OUT out = pdf_out;
    out.ctx = &p;
    Draw(&out, plan);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    const bool flushed = std::fflush(f) == 0 && !std::ferror(f);
    const int err = errno;
    const bool closed = std::fclose(f) == 0;
    if (!closed) return 0;
    errno = err;
    return ok && flushed ? 1 : 0;
}

int WriteVectorPicture(const char *path, int pdf, int plot_only) {
    PICTURE_PLAN plan;
    if (!Plan(plot_only, &plan)) return 0;
    int ok = pdf ? WritePdf(path, plan) : WriteSvg(path, plan);
    std::free(plan.window);
    return ok;
}
