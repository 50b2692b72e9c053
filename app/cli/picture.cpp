// Pictures from the command line: the window or the plot alone, as PNG from
// the toolkit's own pixels or as SVG and PDF with the curves as paths.
#include "picture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "grid.h"
#include "picture_file.h"
#include "plot_picture.h"
#include "vector_out.h"
#include "vector_picture.h"
#include "view.h"

// ---------------------------------------------------------------- the plot alone, in pixels

// A picture of the margins: its layout, and the y label drawn upright.
struct MARGINS {
    const PLOT_PICTURE *layout;
    YIMAGE upright;
};

// Frame, ticks and numbers around the plot (client data: MARGINS).
static void MarginExposeCB(YOBJECT canvas, void *, void *client_data) {
    const MARGINS *m = static_cast<const MARGINS *>(client_data);
    if (!m->layout->numbered) return;
    PLOT_PIXELS pixels;
    PlotPixels(&m->layout->view, canvas, &pixels);
    pixels.upright = m->upright;
    DrawPlotMargins(&pixels.out, m->layout);
}

static void UprightTextExposeCB(YOBJECT area, void *, void *client_data) {
    char text[512];
    Latin1Of(static_cast<const char *>(client_data), text, sizeof text);
    YDrawText(area, 0, 0, YObjectWidth(area), YObjectHeight(area), text, GRID_FONT, YBlackColor(), 0);
}

// The y label in black on white, turned upright (read from the bottom up):
// drawn once off screen, then each pixel put in its turned place. At scale
// 1 an image the margins draw; above it the display's own pixels, laid
// over the picture once it is drawn (an image's pixel would show as a
// block of k x k).
struct UPRIGHT {
    YIMAGE image;
    std::vector<CARD32> fine;  // fine_w x fine_h display pixels, at scale k > 1
    int fine_w, fine_h, k;
};

static void UprightText(const char *utf8, UPRIGHT *u) {
    *u = UPRIGHT{nullptr, {}, 0, 0, 1};
    char latin1[512];
    Latin1Of(utf8, latin1, sizeof latin1);
    const INT16 w = YTextWidth(latin1, GRID_FONT), h = YTextHeight("0", GRID_FONT);
    if (w <= 0 || h <= 0) return;
    YOBJECT shell = YCreateShell("Curvix", 0);
    YOBJECT form = YCreateRowForm(shell);
    YFormSetSpacing(form, 0);
    YOBJECT area = YCreateDrawArea(form, w, h);
    YTColor paper = YAllocColor(255, 255, 255);
    YObjectSetColor(area, paper, YBlackColor());
    YFreeColor(paper);
    YObjectSetResize(area, 0, 0);
    YDrawAreaSetExposeCallback(area, UprightTextExposeCB, const_cast<char *>(utf8));
    // painted once, for its picture
    YShellRealizeUnpainted(shell);
    INT16 x, y;
    INT32 pw, ph;
    CARD32 *pixels = YObjectGetPicture(area, &x, &y, &pw, &ph);
    YShellDestroy(shell);
    if (!pixels) return;
    u->k = pw / w > 0 ? int(pw / w) : 1;
    if (u->k > 1) {
        // column c becomes row pw - 1 - c
        u->fine_w = int(ph);
        u->fine_h = int(pw);
        u->fine.resize(std::size_t(pw) * std::size_t(ph));
        for (int r = 0; r < ph; r++)
            for (int c = 0; c < pw; c++)
                u->fine[std::size_t(pw - 1 - c) * std::size_t(ph) + std::size_t(r)] =
                    pixels[std::size_t(r) * std::size_t(pw) + std::size_t(c)];
        std::free(pixels);
        return;
    }
    u->image = YAllocImage(h, w, 24);
    if (u->image) {
        for (int r = 0; r < h; r++)
            for (int c = 0; c < w; c++) {
                const CARD32 p = pixels[std::size_t(r) * std::size_t(pw) + std::size_t(c)];
                YImageSetPixelRGB(u->image, INT16(r), INT16(w - 1 - c), INT16(p >> 16 & 255), INT16(p >> 8 & 255),
                                  INT16(p & 255));
            }
        YInstallImage(u->image);
    }
    std::free(pixels);
}

// The picture of canvas with the fine upright label laid over its box (as
// the pixel output centres it there), written as a PNG to path.
static int WriteWithFineLabel(YOBJECT canvas, const GRID_BOX &box, const UPRIGHT &u, const char *path) {
    INT16 x, y;
    INT32 w, h;
    CARD32 *pixels = YObjectGetPicture(canvas, &x, &y, &w, &h);
    if (!pixels) return 0;
    const int k = u.k;
    const int left = (box.x + (box.width - u.fine_w / k) / 2) * k, top = (box.y + (box.height - u.fine_h / k) / 2) * k;
    for (int r = 0; r < u.fine_h; r++)
        for (int c = 0; c < u.fine_w; c++) {
            const int px = left + c, py = top + r;
            if (px >= 0 && px < w && py >= 0 && py < h)
                pixels[std::size_t(py) * std::size_t(w) + std::size_t(px)] =
                    u.fine[std::size_t(r) * std::size_t(u.fine_w) + std::size_t(c)];
        }
    const int ok = WritePixelsPng(path, pixels, int(w), int(h));
    std::free(pixels);
    return ok;
}

// The plot as the window draws it, without the numbers, which stand beside
// it; the legend over it.
static void PlotExposeCB(YOBJECT area, void *call_data, void *client_data) {
    const YExposeEvent *pe = &static_cast<YEvent *>(call_data)->expose;
    const PLOT_PICTURE *layout = static_cast<const PLOT_PICTURE *>(client_data);
    PLOT_PIXELS pixels;
    PlotPixels(layout->state, area, &pixels);
    // on paper the curves are smooth, as the text is
    if (layout->style.paper) pixels.smooth = layout->style.curve_width;
    DrawPlot(layout->state, &pixels.out, pe->x, pe->x + pe->width, layout);
}

// With the grid, a window of its own holds the picture: a white canvas with
// the plot laid over it at its place.
static int WritePlotPNG(PLOT_STATE *st, YOBJECT drawa, const char *path, const PLOT_FIGURE *figure) {
    PLOT_PICTURE layout;
    PlotFigureLayout(st, figure, &layout);
    // without the grid's numbers the window's look is the plot as it stands,
    // when it stands at the size asked for
    if (!layout.numbered && drawa && layout.width == YObjectWidth(drawa) && layout.height == YObjectHeight(drawa) &&
        layout.plot_w == layout.width && layout.plot_h == layout.height) {
        YShellRealizeUnpainted(YObjectShell(drawa));
        return YObjectWritePNG(drawa, path);
    }
    UPRIGHT upright = {nullptr, {}, 0, 0, 1};
    if (layout.ylabel) UprightText(layout.ylabel, &upright);
    MARGINS margins = {&layout, upright.image};
    YOBJECT shell = YCreateShell("Curvix", 0);
    YOBJECT form = YCreateRowForm(shell);
    YFormSetSpacing(form, 0);
    YFormSetPrefAtt(form, 0);
    YOBJECT canvas = YCreateDrawArea(form, INT16(layout.width), INT16(layout.height));
    YTColor margin = YAllocColor(255, 255, 255);
    YObjectSetColor(canvas, margin, YBlackColor());
    YFreeColor(margin);
    YObjectSetResize(canvas, 0, 0);
    YTopAttach(canvas, ATTACH_FORM, 0, nullptr);
    YLeftAttach(canvas, ATTACH_FORM, 0, nullptr);
    YObjectSetAttachment(canvas, 1, 0, 1, 0);  // held at its top-left corner only
    YDrawAreaSetExposeCallback(canvas, MarginExposeCB, &margins);
    YOBJECT plot = YCreateDrawArea(form, INT16(layout.plot_w), INT16(layout.plot_h));
    // the style's background, which the draw area paints before each expose
    YObjectSetColor(plot, layout.style.background.color, layout.style.ink.color);
    YObjectSetResize(plot, 0, 0);
    YTopAttach(plot, ATTACH_FORM, INT16(layout.top), nullptr);
    YLeftAttach(plot, ATTACH_FORM, INT16(layout.left), nullptr);
    YObjectSetAttachment(plot, 1, 0, 1, 0);
    YDrawAreaSetExposeCallback(plot, PlotExposeCB, &layout);
    // painted once, for its picture
    YShellRealizeUnpainted(shell);
    int ok = upright.fine.empty() ? YObjectWritePNG(canvas, path)
                                  : WriteWithFineLabel(canvas, layout.ylabel_box, upright, path);
    YShellDestroy(shell);
    YFreeImage(upright.image);
    PlotFigureFree(&layout);
    return ok;
}

// ---------------------------------------------------------------- writing

// ---------------------------------------------------------------- the plot alone's size

// The picture of the plot alone: what it is asked to be, and in SVG the size
// it states (null: as many CSS pixels as it has units).
struct PICTURE_ASKED {
    // the plot drawn: the window's state, or its copy at the size asked for
    PLOT_STATE *state;
    YOBJECT area;  // the window's plot
    const CURVIX_OPTIONS *opt;
    PLOT_FIGURE figure;
    char svg_size[64];
};

// A figure given as a length on paper (a side in cm or in): its units are
// points in SVG as in PDF, and its text is set in points.
static bool OnPaper(const FIGURE_SIZE &f) { return f.width_unit != FIGURE_PX || f.height_unit != FIGURE_PX; }

// A side of --figure in the picture's units: a unit is a pixel of the
// toolkit's (k of the PNG's each way), in SVG a CSS pixel (1/96 in) and in
// PDF a point (1/72 in); on paper a point in both, a side in pixels then
// 1/96 in as CSS has it.
static double UnitsOf(double value, int unit, int kind, bool points) {
    const double per_inch = kind == PICTURE_PDF || points ? 72 : 96;
    if (unit == FIGURE_PX) return points ? value * 72 / 96 : value;
    return unit == FIGURE_CM ? value / 2.54 * per_inch : value * per_inch;
}

// Point sizes of type, each a step larger than the one before.
static const double kTypeSizes[] = {5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18};

void FigureTextInPoints(double font_pt, PLOT_FIGURE *fig) {
    double title_pt = font_pt;
    for (double size : kTypeSizes)
        if (size > font_pt) {
            title_pt = size;
            break;
        }
    // the vector fonts' cells: ascent and descent around the em
    fig->cell = font_pt / kVectorEm;
    fig->title_cell = title_pt / kVectorEm;
    fig->measure = VectorTextWidth;
    fig->curve_width = 1.25;
    fig->frame_width = 0.75;
    fig->grid_width = 0.5;
}

static const char *UnitName(int unit) { return unit == FIGURE_CM ? "cm" : unit == FIGURE_IN ? "in" : ""; }

void FigureAsked(const CURVIX_OPTIONS *opt, int kind, PLOT_FIGURE *fig, char *asked, int size) {
    *fig = PLOT_FIGURE{};
    fig->paper = !opt->screen_style;
    fig->title = opt->title;
    fig->xlabel = opt->xlabel;
    fig->ylabel = opt->ylabel;
    // vectors measure the legend's text with their own font
    if (kind != PICTURE_PNG) fig->text_width = VectorLegendWidth;
    if (asked) asked[0] = '\0';
    const FIGURE_SIZE &f = opt->figure;
    if (f.width <= 0) return;
    const bool points = OnPaper(f);
    fig->width = UnitsOf(f.width, f.width_unit, kind, points);
    fig->height = UnitsOf(f.height, f.height_unit, kind, points);
    fig->measured = 1;
    if (points) FigureTextInPoints(opt->font_size > 0 ? opt->font_size : double(FIGURE_FONT_PT), fig);
    if (asked)
        std::snprintf(asked, size, "%g%sx%g%s", f.width, UnitName(f.width_unit), f.height, UnitName(f.height_unit));
}

int FitFigurePlot(PLOT_STATE *state, PLOT_FIGURE *figure, const char *asked, char *message, int size) {
    PLOT_STATE &st = *state;
    PLOT_FIGURE &fig = *figure;
    const double w = fig.width, h = fig.height;
    int pw, ph;
    PlotFigurePlotSize(&st, &fig, &pw, &ph);
    // a view whose numbers are wider than usual, or whose legend must stand
    // outside, takes a smaller plot: what the layout lacks; numbers narrower
    // than the margins' (the window's look) a larger one. The last plot
    // that fits stays.
    int fit_w = 0, fit_h = 0, fit_outside = 0, refused = 0;
    for (int tries = 0; tries < 8 && pw >= 2 && ph >= 2; tries++) {
        if (!ViewResolvableAt(st.xmin, st.xmax, st.ymin, st.ymax, st.y_locked, pw - 1, ph - 1)) {
            std::snprintf(message, size, "--figure %s: %s", asked, RANGE_NOT_SHOWN);
            return 0;
        }
        ViewSetPlotSize(st, pw, ph);
        PLOT_PICTURE layout;
        const int outside = fig.legend_outside;
        PlotFigureLayout(&st, &fig, &layout);
        const int over_w = layout.width - int(std::floor(w + 1e-9)), over_h = layout.height - int(std::floor(h + 1e-9));
        const int spare_w = layout.spare_w, spare_h = layout.spare_h;
        // once made room for, the legend stays outside the plot, where it went
        if (layout.legend_outside) fig.legend_outside = layout.legend_outside;
        PlotFigureFree(&layout);
        if (layout.legend_refused) {
            // a line of the legend is wider than the figure: no plot size helps
            refused = 1;
            break;
        }
        const bool fits = over_w <= 0 && over_h <= 0;
        if (fits) {
            fit_w = pw;
            fit_h = ph;
            fit_outside = outside;
            if (spare_w == 0 && spare_h == 0) break;
        }
        const int next_w = pw - (over_w > 0 ? over_w : -spare_w), next_h = ph - (over_h > 0 ? over_h : -spare_h);
        if (fits && next_w <= fit_w && next_h <= fit_h) break;
        pw = next_w;
        ph = next_h;
    }
    if (refused) {
        std::snprintf(message, size,
                      "--figure %s: too small for the plot beside its numbers, texts and legend (a line of the "
                      "legend is wider than the figure, and a legend is never cut); give a wider figure, a "
                      "smaller --font-size or shorter expressions",
                      asked);
        return 0;
    }
    if (fit_w == 0) {
        std::snprintf(message, size, "--figure %s: too small for the plot beside its numbers, texts and legend",
                      asked);
        return 0;
    }
    // the picture is drawn as the plot that fitted was laid out
    fig.legend_outside = fit_outside;
    if (fit_w != st.wsize + 1 || fit_h != st.hsize + 1) ViewSetPlotSize(st, fit_w, fit_h);
    return 1;
}

// The plot alone at the size asked for, in a state of its own (the
// window's plot keeps its size): --size exactly (the window's own plot may
// be wider, for its fields' sake), or for --figure the largest plot the
// figure holds beside its margins; the view's ranges stay. 1 when done; 0
// with message saying why not.
static int FitThePlot(PICTURE_ASKED *a, char *message, int size) {
    const CURVIX_OPTIONS *opt = a->opt;
    const FIGURE_SIZE &f = opt->figure;
    PLOT_STATE &st = *a->state;
    if (f.width <= 0) {
        if (opt->width && (opt->width != st.wsize + 1 || opt->height != st.hsize + 1))
            ViewSetPlotSize(st, opt->width, opt->height);
        return 1;
    }
    char asked[64];
    FigureAsked(opt, opt->picture_kind, &a->figure, asked, sizeof asked);
    if (opt->picture_kind == PICTURE_PNG) {
        // the PNG is the figure's pixels: at scale k, k of them for each of the plot's
        const int k = YDisplayScale();
        if (int(a->figure.width) % k || int(a->figure.height) % k) {
            std::snprintf(message, size, "--figure %s: at scale %d each side must be a multiple of %d pixels",
                          asked, k, k);
            return 0;
        }
        a->figure.width /= k;
        a->figure.height /= k;
    }
    if (opt->picture_kind == PICTURE_SVG && OnPaper(f))
        std::snprintf(a->svg_size, sizeof a->svg_size, "width=\"%g%s\" height=\"%g%s\"", f.width,
                      f.width_unit == FIGURE_PX ? "px" : UnitName(f.width_unit), f.height,
                      f.height_unit == FIGURE_PX ? "px" : UnitName(f.height_unit));
    return FitFigurePlot(&st, &a->figure, asked, message, size);
}

static int WritePicture(const char *path, void *ctx) {
    const PICTURE_ASKED *a = static_cast<const PICTURE_ASKED *>(ctx);
    const CURVIX_OPTIONS *opt = a->opt;
    if (opt->picture_kind != PICTURE_PNG)
        return WriteVectorPicture(a->state, a->area, path, opt->picture_kind == PICTURE_PDF,
                                  opt->plot_only ? &a->figure : nullptr, a->svg_size[0] ? a->svg_size : nullptr);
    if (opt->plot_only) return WritePlotPNG(a->state, a->area, path, &a->figure);
    // the window: the shell that holds the plot
    return YShellWritePNG(YObjectShell(a->area), path);
}

struct FIGURE_FILE {
    PLOT_STATE *state;
    int kind;
    const PLOT_FIGURE *figure;
};

// A figure in points drawn in pixels at 300 to the inch; else two pixels
// for each of the plot's.
static double RasterScale(const PLOT_FIGURE *figure) { return figure->cell > 0 ? 300.0 / 72 : 2; }

static int WriteFigure(const char *path, void *ctx) {
    const FIGURE_FILE *f = static_cast<const FIGURE_FILE *>(ctx);
    if (f->kind == PICTURE_PNG) return WritePlotPNG(f->state, nullptr, path, f->figure);
    if (f->kind == FIGURE_PNG_DRAWN) return WriteFigureRaster(f->state, path, f->figure, RasterScale(f->figure));
    return WriteVectorPicture(f->state, nullptr, path, f->kind == PICTURE_PDF, f->figure, nullptr);
}

int WriteFigureFile(PLOT_STATE *st, const char *target, int kind, const PLOT_FIGURE *figure, char *message,
                    int size) {
    FIGURE_FILE f = {st, kind, figure};
    return WritePictureFile(target, WriteFigure, &f, message, size);
}

int WriteFigureThrough(PLOT_STATE *st, int fd, int kind, const PLOT_FIGURE *figure, mode_t mode) {
    FIGURE_FILE f = {st, kind, figure};
    return WritePictureThrough(fd, WriteFigure, &f, mode);
}

int CurvixPicture(const CURVIX_OPTIONS *opt, PLOT_STATE *st, YOBJECT area) {
    char message[512];
    // the plot alone is laid out on a state of its own: the window's plot
    // keeps its size
    PLOT_STATE alone = *st;
    // the plot alone: in paper style, unless --style screen asks for the window's look
    PICTURE_ASKED asked = {opt->plot_only ? &alone : st, area, opt, PLOT_FIGURE{}, ""};
    FigureAsked(opt, opt->picture_kind, &asked.figure, nullptr, 0);
    if (opt->plot_only && !FitThePlot(&asked, message, sizeof message)) {
        std::fprintf(stderr, "curvix: %s\n", message);
        return 2;
    }
    if (!WritePictureFile(opt->screenshot, WritePicture, &asked, message, sizeof message)) {
        std::fprintf(stderr, "curvix: %s\n", message);
        return 1;
    }
    return 0;
}

int CurvixWritePicture(const CURVIX_OPTIONS *opt, PLOT_STATE *st, YOBJECT area) {
    return CurvixPicture(opt, st, area) == 0 ? 1 : 0;
}
