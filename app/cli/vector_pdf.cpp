// Vector pictures as PDF through cairo: the numbers as text in an embedded
// font, selectable and searchable.
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cerrno>
#include <cmath>
#include <cstdio>

#include "vector_out.h"

struct PDF_OUT {
    cairo_t *cr;
    double cell;
    const double *m;
    double mark_radius;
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

static void PdfLine(void *ctx, double x0, double y0, double x1, double y1, CARD32 rgb, double width) {
    cairo_t *cr = static_cast<PDF_OUT *>(ctx)->cr;
    PdfColor(cr, rgb);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

static void PdfText(void *ctx, double x, double y, const char *text, CARD32 rgb, int align, double size) {
    PDF_OUT *p = static_cast<PDF_OUT *>(ctx);
    cairo_t *cr = p->cr;
    if (size != 1) cairo_set_font_size(cr, size * p->cell * kVectorEm);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    if (align == 1) x -= ext.x_advance;
    if (align == 2) x -= ext.x_advance / 2;
    PdfColor(cr, rgb);
    cairo_move_to(cr, x, y + size * p->cell * kVectorAscent);
    cairo_show_text(cr, text);
    cairo_new_path(cr);
    if (size != 1) cairo_set_font_size(cr, p->cell * kVectorEm);
}

static void PdfTextUp(void *ctx, double x, double y, const char *text, CARD32 rgb) {
    PDF_OUT *p = static_cast<PDF_OUT *>(ctx);
    cairo_t *cr = p->cr;
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -M_PI / 2);
    PdfColor(cr, rgb);
    cairo_move_to(cr, -ext.x_advance / 2, -p->cell / 2 + p->cell * kVectorAscent);
    cairo_show_text(cr, text);
    cairo_new_path(cr);
    cairo_restore(cr);
}

static void PdfClip(void *ctx, double x, double y, double w, double h) {
    cairo_t *cr = static_cast<PDF_OUT *>(ctx)->cr;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
}

static void PdfUnclip(void *ctx) { cairo_restore(static_cast<PDF_OUT *>(ctx)->cr); }

static void PdfCurveBegin(void *ctx, const char *, CARD32 rgb, double width, const double m[6]) {
    PDF_OUT *p = static_cast<PDF_OUT *>(ctx);
    p->m = m;
    PdfColor(p->cr, rgb);
    cairo_set_line_width(p->cr, width);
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

static void PdfCurveEnd(void *ctx) {
    cairo_t *cr = static_cast<PDF_OUT *>(ctx)->cr;
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
}

static void PdfMarksBegin(void *ctx, const char *, CARD32 rgb, double r, const double m[6]) {
    PDF_OUT *p = static_cast<PDF_OUT *>(ctx);
    p->m = m;
    p->mark_radius = r;
    PdfColor(p->cr, rgb);
    cairo_new_path(p->cr);
}

static void PdfMark(void *ctx, double x, double y) {
    PDF_OUT *p = static_cast<PDF_OUT *>(ctx);
    const double cx = p->m[0] * x + p->m[4], cy = p->m[3] * y + p->m[5];
    cairo_new_sub_path(p->cr);
    cairo_arc(p->cr, cx, cy, p->mark_radius, 0, 2 * 3.14159265358979323846);
}

static void PdfMarksEnd(void *ctx) { cairo_fill(static_cast<PDF_OUT *>(ctx)->cr); }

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

static void PdfAreaEnd(void *ctx, double opacity) {
    cairo_t *cr = static_cast<PDF_OUT *>(ctx)->cr;
    cairo_pattern_t *source = cairo_get_source(cr);
    double r = 0, g = 0, b = 0, a = 1;
    cairo_pattern_get_rgba(source, &r, &g, &b, &a);
    cairo_set_source_rgba(cr, r, g, b, opacity);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
}

static const VECTOR_OUT pdf_out = {PdfFill,       PdfLine,      PdfText,      PdfTextUp,   PdfClip,     PdfUnclip,
                                   PdfCurveBegin, PdfCurveMove, PdfCurveLine, PdfCurveEnd, PdfMarksBegin,
                                   PdfMark,       PdfMarksEnd,  PdfImage,     PdfAreaEnd,  nullptr};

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
        cairo_select_font_face(cr, kVectorFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
}

// The numbers' font at its size for a cell, its glyphs placed at their
// exact advances on every surface: a text is as wide in a PNG as in the PDF,
// and as VectorTextWidth measures it.
static void SelectNumberFont(cairo_t *cr, double cell) {
    SelectNumberFace(cr);
    cairo_set_font_size(cr, cell * kVectorEm);
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

double VectorTextWidth(const char *text, double cell) {
    static cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    static cairo_t *cr = cairo_create(surface);
    // the font chosen once for each size of cell (a legend measures many texts)
    static double selected = 0;
    if (cell != selected) {
        SelectNumberFont(cr, cell);
        selected = cell;
    }
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    return ext.x_advance;
}

// The picture drawn through cairo onto surface, k units of it for each of
// the picture's. False when any drawing call failed: cairo then stops
// drawing silently, and what the surface holds is not the picture.
static bool DrawCairo(cairo_surface_t *surface, double k, double cell, VECTOR_DRAW draw, const void *data) {
    cairo_t *cr = cairo_create(surface);
    cairo_scale(cr, k, k);
    SelectNumberFont(cr, cell);
    cairo_set_line_width(cr, 1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    PDF_OUT p = {cr, cell, nullptr, 2.5};
    VECTOR_OUT out = pdf_out;
    out.ctx = &p;
    draw(&out, data);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    if (!drawn) errno = EINVAL;
    return drawn;
}

// Ends a picture's stream: 1 only when cairo wrote it whole (ok), it reached
// the file and the file closed; errno tells a failure's cause.
static int CloseStream(std::FILE *f, bool ok) {
    const bool flushed = std::fflush(f) == 0 && !std::ferror(f);
    const int err = errno;
    if (std::fclose(f) != 0) return 0;
    errno = err;
    return ok && flushed ? 1 : 0;
}

// The surface written as a PNG to path, then given back.
static int WriteSurfacePng(const char *path, cairo_surface_t *surface) {
    std::FILE *f = std::fopen(path, "wb");
    if (!f) {
        const int err = errno;
        cairo_surface_destroy(surface);
        errno = err;
        return 0;
    }
    const bool ok = cairo_surface_write_to_png_stream(surface, WriteBytes, f) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return CloseStream(f, ok);
}

int WritePngRaster(const char *path, double width, double height, double cell, double k, VECTOR_DRAW draw,
                   const void *data) {
    const int w = int(std::ceil(width * k - 1e-6)), h = int(std::ceil(height * k - 1e-6));
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        errno = ENOMEM;
        return 0;
    }
    if (!DrawCairo(surface, k, cell, draw, data)) {
        cairo_surface_destroy(surface);
        errno = EINVAL;
        return 0;
    }
    return WriteSurfacePng(path, surface);
}

int WritePixelsPng(const char *path, const CARD32 *pixels, int w, int h) {
    return WriteSurfacePng(path, cairo_image_surface_create_for_data(
                                     reinterpret_cast<unsigned char *>(const_cast<CARD32 *>(pixels)),
                                     CAIRO_FORMAT_RGB24, w, h, w * 4));
}

int WritePdfFile(const char *path, double width, double height, double cell, VECTOR_DRAW draw, const void *data) {
    // through our own stream, so that a failing disk shows in the result
    std::FILE *f = std::fopen(path, "wb");
    if (!f) return 0;
    cairo_surface_t *surface = cairo_pdf_surface_create_for_stream(WriteBytes, f, width, height);
    const bool drawn = DrawCairo(surface, 1, cell, draw, data);
    cairo_surface_finish(surface);
    const bool ok = drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    const int closed = CloseStream(f, ok);
    if (!drawn) errno = EINVAL;
    return closed;
}
