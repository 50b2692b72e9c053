// Pictures from the command line: the window or the plot alone, as PNG from
// the toolkit's own pixels or as SVG and PDF with the curves as paths.
#include "picture.h"

#include <cstdio>

#include "curvix.h"
#include "curvixcb.h"
#include "picture_file.h"
#include "plot_picture.h"
#include "vector_picture.h"

// ---------------------------------------------------------------- the plot alone, in pixels

// Frame, ticks and numbers around the plot (client data: the layout).
static void MarginExposeCB(YOBJECT canvas, void *, void *client_data) {
    PLOT_PIXELS pixels;
    PlotPixels(canvas, &pixels);
    DrawPlotMargins(&pixels.out, static_cast<const PLOT_PICTURE *>(client_data));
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
static int WritePlotPNG(const char *path) {
    PLOT_PICTURE layout;
    PlotPictureLayout(grid_on, &layout);
    // without the grid's numbers the picture is the plot as it stands
    if (!layout.numbered) return YObjectWritePNG(drawa, path);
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
    YDrawAreaSetExposeCallback(canvas, MarginExposeCB, &layout);
    YOBJECT plot = YCreateDrawArea(form, INT16(layout.plot_w), INT16(layout.plot_h));
    YObjectSetResize(plot, 0, 0);
    YTopAttach(plot, ATTACH_FORM, INT16(layout.top), nullptr);
    YLeftAttach(plot, ATTACH_FORM, INT16(layout.left), nullptr);
    YObjectSetAttachment(plot, 1, 0, 1, 0);
    YDrawAreaSetExposeCallback(plot, PlotExposeCB, &layout);
    YShellRealize(shell);
    int ok = YObjectWritePNG(canvas, path);
    YShellDestroy(shell);
    return ok;
}

// ---------------------------------------------------------------- writing

static int WritePicture(const char *path, void *ctx) {
    const CURVIX_OPTIONS *opt = static_cast<const CURVIX_OPTIONS *>(ctx);
    if (opt->picture_kind != PICTURE_PNG)
        return WriteVectorPicture(path, opt->picture_kind == PICTURE_PDF, opt->plot_only);
    if (opt->plot_only) return WritePlotPNG(path);
    return YShellWritePNG(mainshell, path);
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
