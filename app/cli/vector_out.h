// Vector pictures drawn through one set of operations by either of two
// writers: SVG, written here so that the curves keep every digit of their
// coordinates (cairo keeps 8 bits below a unit), and PDF through cairo,
// which embeds the fonts.
#ifndef CURVIX_VECTOR_OUT_H
#define CURVIX_VECTOR_OUT_H

#include "yalo.h"

// What the picture is drawn with. Coordinates are the picture's: one unit
// for each of the plot's pixels, y downward; colours 0xRRGGBB.
struct VECTOR_OUT {
    void (*fill)(void *ctx, double x, double y, double w, double h, CARD32 rgb);
    // a line width units across
    void (*line)(void *ctx, double x0, double y0, double x1, double y1, CARD32 rgb, double width);
    // text (UTF-8) with its cell's top at y; align 0 left of x, 1 right of x, 2 centred on x;
    // size times as large as the numbers
    void (*text)(void *ctx, double x, double y, const char *text, CARD32 rgb, int align, double size);
    // text turned upright (read from the bottom up), its cell centred on (x, y)
    void (*text_up)(void *ctx, double x, double y, const char *text, CARD32 rgb);
    void (*clip)(void *ctx, double x, double y, double w, double h);  // until unclip
    void (*unclip)(void *ctx);
    // a curve (its name, as the picture may name its path): its points in
    // plot units, which m maps to the picture
    // (X = m[0] x + m[4], Y = m[3] y + m[5])
    void (*curve_begin)(void *ctx, const char *name, CARD32 rgb, double width, const double m[6]);
    void (*curve_move)(void *ctx, double x, double y);
    void (*curve_line)(void *ctx, double x, double y);
    void (*curve_end)(void *ctx);
    // points (a data set's, its name as the picture may name its group) as
    // discs of radius r, their centres in plot units mapped by m as a curve's
    void (*marks_begin)(void *ctx, const char *name, CARD32 rgb, double r, const double m[6]);
    void (*mark)(void *ctx, double x, double y);
    void (*marks_end)(void *ctx);
    // pixels (XRGB rows) of k x k for each unit, placed at (x, y)
    void (*image)(void *ctx, const CARD32 *pixels, int w, int h, int k, double x, double y);
    // in place of curve_end: the path begun by curve_begin (each of its
    // pieces closed) filled in its colour, translucent by opacity (0 to 1),
    // with no line around it
    void (*area_end)(void *ctx, double opacity);
    void *ctx;
};

// The numbers' font is Liberation Sans, sized as the toolkit sizes its
// fonts: ascent and descent fill the cell.
constexpr double kVectorAscent = 1854.0 / 2288, kVectorEm = 2048.0 / 2288;
constexpr char kVectorFamily[] = "Liberation Sans";

// The advance of text (UTF-8) as the writers draw it in a cell of cell
// units: Liberation Sans at its size, unhinted, as cairo lays it out (and
// as an SVG's reader does with the same face).
double VectorTextWidth(const char *text, double cell);

// Draws a picture of width x height units into a file at path: draw(out,
// data) makes it; cell is the height of the numbers' text cell. An SVG
// states its size as size_attrs says (width="12cm" height="8cm"), or when
// null as width x height CSS pixels. 1 when the whole file was written, 0
// otherwise (errno may say why).
typedef void (*VECTOR_DRAW)(const VECTOR_OUT *out, const void *data);
int WriteSvgFile(const char *path, double width, double height, const char *size_attrs, double cell,
                 VECTOR_DRAW draw, const void *data);
int WritePdfFile(const char *path, double width, double height, double cell, VECTOR_DRAW draw, const void *data);
// The same drawing as PDF, rendered by cairo into k x k pixels for each unit
// and written as PNG (for a display that keeps no pictures of its own).
int WritePngRaster(const char *path, double width, double height, double cell, double k, VECTOR_DRAW draw,
                   const void *data);

// Pixels (0x00RRGGBB, row by row, w x h) written as a PNG to path: 1 when
// the whole file was written, 0 otherwise (errno may say why).
int WritePixelsPng(const char *path, const CARD32 *pixels, int w, int h);

#endif
