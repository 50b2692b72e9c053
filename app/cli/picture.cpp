// Pictures from the command line: the window or the plot alone, as PNG from
// the toolkit's own pixels or as SVG and PDF with the curves as paths.
#include "picture.h"

#include <cmath>
#include <cstdio>

#include "curvix.h"
#include "curvixcb.h"
#include "picture_file.h"
#include "plot_picture.h"
#include "vector_picture.h"

// ---------------------------------------------------------------- the plot alone, in pixels

static PLOT_PICTURE layout;

// Frame, ticks and numbers around the plot.
static void MarginExposeCB(YOBJECT canvas, void *, void *) {
    const PLOT_PICTURE &p = layout;
    const YTColor ink = YBlackColor();
    YDrawBox(canvas, INT16(p.left - 1), INT16(p.top - 1), INT16(p.plot_w + 2), INT16(p.plot_h + 2), ink);
    const int bottom = p.top + p.plot_h;  // the frame's lowest row
    for (int i = 0; i < p.gx.count; i++) {
        const INT16 c = INT16(p.left + int(std::floor(p.gx.pixel[i] + 0.5)));
        YDrawLine(canvas, c, INT16(bottom + 1), c, INT16(bottom + p.tick), ink);
        const GRID_BOX &b = p.bx[i];
        YDrawText(canvas, b.x, b.y, b.width, b.height, p.gx.text[i], GRID_FONT, ink, 0);
    }
    for (int i = 0; i < p.gy.count; i++) {
        const INT16 r = INT16(p.top + hsize - int(std::floor(p.gy.pixel[i] + 0.5)));
        YDrawLine(canvas, INT16(p.left - 2), r, INT16(p.left - 1 - p.tick), r, ink);
        const GRID_BOX &b = p.by[i];
        YDrawText(canvas, b.x, b.y, b.width, b.height, p.gy.text[i], GRID_FONT, ink, 1);
    }
}

// The plot as the window draws it (its global drawa pointing here for the
// while), without the numbers, which stand beside it; the legend over it.
static void PlotExposeCB(YOBJECT area, void *call_data, void *) {
    const PLOT_PICTURE &p = layout;
    YOBJECT window_plot = drawa;
    drawa = area;
    DrawAreaExposeCB(area, call_data, PLOT_NUMBERS_OUTSIDE);
    drawa = window_plot;
    if (p.legend_count == 0) return;
    const GRID_BOX &box = p.legend_box;
    YDrawFilledBox(area, box.x, box.y, box.width, box.height, YObjectBackgroundColor(area));
    YDrawBox(area, box.x, box.y, box.width, box.height, YBlackColor());
    for (int i = 0; i < p.legend_count; i++) {
        const GRID_BOX &t = p.legend_text[i];
        const YTColor c = *curve_table[p.legend_ii[i]].color;
        const INT16 x0 = INT16(t.x - 4 - p.legend_sample), y = INT16(t.y + t.height / 2);
        YDrawLine(area, x0, y, INT16(x0 + p.legend_sample - 1), y, c);
        YDrawLine(area, x0, INT16(y - 1), INT16(x0 + p.legend_sample - 1), INT16(y - 1), c);
        YDrawText(area, t.x, t.y, t.width, t.height, p.legend[i], GRID_FONT, c, 0);
    }
}

// With the grid, a window of its own holds the picture: a white canvas with
// the plot laid over it at its place.
static int WritePlotPNG(const char *path) {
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
    YDrawAreaSetExposeCallback(canvas, MarginExposeCB, nullptr);
    YOBJECT plot = YCreateDrawArea(form, INT16(layout.plot_w), INT16(layout.plot_h));
    YObjectSetResize(plot, 0, 0);
    YTopAttach(plot, ATTACH_FORM, INT16(layout.top), nullptr);
    YLeftAttach(plot, ATTACH_FORM, INT16(layout.left), nullptr);
    YObjectSetAttachment(plot, 1, 0, 1, 0);
    YDrawAreaSetExposeCallback(plot, PlotExposeCB, nullptr);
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
