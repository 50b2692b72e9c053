// Pictures from the command line: the window or the plot alone, as PNG from
// the toolkit's own pixels or as SVG and PDF with the curves as paths.
#include "picture.h"

#include <cstdio>
#include <cstdlib>

#include "grid.h"
#include "picture_file.h"
#include "plot_picture.h"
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
    PLOT_PIXELS pixels;
    PlotPixels(canvas, &pixels);
    pixels.upright = m->upright;
    DrawPlotMargins(&pixels.out, m->layout);
}

static void UprightTextExposeCB(YOBJECT area, void *, void *client_data) {
    char text[512];
    Latin1Of(static_cast<const char *>(client_data), text, sizeof text);
    YDrawText(area, 0, 0, YObjectWidth(area), YObjectHeight(area), text, GRID_FONT, YBlackColor(), 0);
}

// The text in black on white, turned upright, as an image of the toolkit's
// pixels: drawn once off screen, then each pixel put in its turned place
// (at a scale above 1 each takes the first of its block of display pixels).
static YIMAGE UprightText(const char *utf8) {
    char latin1[512];
    Latin1Of(utf8, latin1, sizeof latin1);
    const INT16 w = YTextWidth(latin1, GRID_FONT), h = YTextHeight("0", GRID_FONT);
    if (w <= 0 || h <= 0) return nullptr;
    YOBJECT shell = YCreateShell("Curvix", 0);
    YOBJECT form = YCreateRowForm(shell);
    YFormSetSpacing(form, 0);
    YOBJECT area = YCreateDrawArea(form, w, h);
    YTColor paper = YAllocColor(255, 255, 255);
    YObjectSetColor(area, paper, YBlackColor());
    YFreeColor(paper);
    YObjectSetResize(area, 0, 0);
    YDrawAreaSetExposeCallback(area, UprightTextExposeCB, const_cast<char *>(utf8));
    YShellRealize(shell);
    INT16 x, y;
    INT32 pw, ph;
    CARD32 *pixels = YObjectGetPicture(area, &x, &y, &pw, &ph);
    YShellDestroy(shell);
    if (!pixels) return nullptr;
    const int k = pw / w > 0 ? int(pw / w) : 1;
    YIMAGE image = YAllocImage(h, w, 24);
    if (image) {
        for (int r = 0; r < h; r++)
            for (int c = 0; c < w; c++) {
                const CARD32 p = pixels[std::size_t(r) * k * std::size_t(pw) + std::size_t(c) * k];
                // read from the bottom up: column c becomes row w - 1 - c
                YImageSetPixelRGB(image, INT16(r), INT16(w - 1 - c), INT16(p >> 16 & 255), INT16(p >> 8 & 255),
                                  INT16(p & 255));
            }
        YInstallImage(image);
    }
    std::free(pixels);
    return image;
}

// The plot as the window draws it, without the numbers, which stand beside
// it; the legend over it.
static void PlotExposeCB(YOBJECT area, void *call_data, void *client_data) {
    const YExposeEvent *pe = &static_cast<YEvent *>(call_data)->expose;
    PLOT_PIXELS pixels;
    PlotPixels(area, &pixels);
    DrawPlot(&pixels.out, pe->x, pe->x + pe->width, static_cast<const PLOT_PICTURE *>(client_data));
}

// With the grid, a window of its own holds the picture: a white canvas with
// the plot laid over it at its place.
static int WritePlotPNG(const char *path, const PLOT_FIGURE *figure) {
    PLOT_PICTURE layout;
    PlotFigureLayout(figure, &layout);
    // without the grid's numbers the window's look is the plot as it stands
    if (!layout.numbered) return YObjectWritePNG(drawa, path);
    MARGINS margins = {&layout, layout.ylabel ? UprightText(layout.ylabel) : nullptr};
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
    YShellRealize(shell);
    int ok = YObjectWritePNG(canvas, path);
    YShellDestroy(shell);
    YFreeImage(margins.upright);
    PlotFigureFree(&layout);
    return ok;
}

// ---------------------------------------------------------------- writing

static int WritePicture(const char *path, void *ctx) {
    const CURVIX_OPTIONS *opt = static_cast<const CURVIX_OPTIONS *>(ctx);
    // the plot alone: in paper style, unless --style screen asks for the window's look
    const PLOT_FIGURE figure = {!opt->screen_style, grid_on, opt->title, opt->xlabel, opt->ylabel};
    if (opt->picture_kind != PICTURE_PNG)
        return WriteVectorPicture(path, opt->picture_kind == PICTURE_PDF, opt->plot_only ? &figure : nullptr);
    if (opt->plot_only) return WritePlotPNG(path, &figure);
    // the window: the shell that holds the plot
    return YShellWritePNG(YObjectShell(drawa), path);
}

struct FIGURE_FILE {
    int kind;
    const PLOT_FIGURE *figure;
};

static int WriteFigure(const char *path, void *ctx) {
    const FIGURE_FILE *f = static_cast<const FIGURE_FILE *>(ctx);
    if (f->kind == PICTURE_PNG) return WritePlotPNG(path, f->figure);
    if (f->kind == FIGURE_PNG_DRAWN) return WriteFigureRaster(path, f->figure, 2);
    return WriteVectorPicture(path, f->kind == PICTURE_PDF, f->figure);
}

int WriteFigureFile(const char *target, int kind, const PLOT_FIGURE *figure, char *message, int size) {
    FIGURE_FILE f = {kind, figure};
    return WritePictureFile(target, WriteFigure, &f, message, size);
}

int CurvixWritePicture(const CURVIX_OPTIONS *opt) {
    char message[512];
    if (!WritePictureFile(opt->screenshot, WritePicture, const_cast<CURVIX_OPTIONS *>(opt), message,
                          sizeof message)) {
        std::fprintf(stderr, "curvix: %s\n", message);
        return 0;
    }
    return 1;
}
