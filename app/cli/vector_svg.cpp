// Vector pictures as SVG: every coordinate of the curves written with all
// its digits, the numbers as text, the window's pixels as an embedded PNG.
#include <cairo.h>

#include <cerrno>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "curves.h"
#include "vector_out.h"

// The writer's state for one file: cell is the numbers' text size in picture units, clip_id counts
// the clip paths made so far, and path gathers one curve's or area's drawing between its begin and
// its end. m keeps only a pointer to the caller's matrix, so that array must outlive the curve or
// marks it was given for; width is the stroke width for a curve and the radius for marks.
struct SVG_OUT {
    std::FILE *file;
    double cell;
    int clip_id;
    const double *m;
    std::string path;
    CARD32 rgb;
    std::string name;  // of the curve: its path's id
    double width;
};

// Drops the top byte and writes "#RRGGBB" (7 characters and the terminator fill the 8), e.g.
// 0x00FF8000 gives "#FF8000".
static void SvgColor(char *out, CARD32 rgb) { std::snprintf(out, 8, "#%06X", unsigned(rgb & 0xFFFFFF)); }

// A number as printf's "%g" writes it (to_chars at 6 significant digits is
// that exactly), without printf's own slow digits.
struct G {
    char s[32];
    // One byte is held back from to_chars so the terminator always fits after the digits, e.g.
    // 0.1234567 becomes "0.123457".
    explicit G(double v) { *std::to_chars(s, s + sizeof s - 1, v, std::chars_format::general, 6).ptr = '\0'; }
};

static void SvgFill(void *ctx, double x, double y, double w, double h, CARD32 rgb) {
    SVG_OUT *s = static_cast<SVG_OUT *>(ctx);
    char c[8];
    SvgColor(c, rgb);
    std::fprintf(s->file, "<rect x=\"%s\" y=\"%s\" width=\"%s\" height=\"%s\" fill=\"%s\"/>\n", G(x).s, G(y).s, G(w).s,
                 G(h).s, c);
}

static void SvgLine(void *ctx, double x0, double y0, double x1, double y1, CARD32 rgb, double width) {
    SVG_OUT *s = static_cast<SVG_OUT *>(ctx);
    char c[8];
    SvgColor(c, rgb);
    std::fprintf(s->file, "<path d=\"M%s %sL%s %s\" stroke=\"%s\" stroke-width=\"%s\" fill=\"none\"/>\n", G(x0).s,
                 G(y0).s, G(x1).s, G(y1).s, c, G(width).s);
}

// Escapes the four characters that XML text and attribute values cannot hold as they are; every
// other byte, UTF-8 included, passes unchanged.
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

static void SvgText(void *ctx, double x, double y, const char *text, CARD32 rgb, int align, double size) {
    SVG_OUT *s = static_cast<SVG_OUT *>(ctx);
    char c[8];
    SvgColor(c, rgb);
    // Indexed by align as VText chooses its anchor: 0 the box's left, 1 its right, 2 its middle;
    // any other value falls back to start.
    static const char *anchors[3] = {"start", "end", "middle"};
    // y arrives as the top of the text's box while SVG places text by its baseline, so the ascent
    // at this size is added; size scales the cell, 1 for the numbers.
    std::fprintf(s->file,
                 "<text x=\"%s\" y=\"%s\" font-family=\"%s, Arial, Helvetica, sans-serif\" font-size=\"%s\" "
                 "fill=\"%s\" text-anchor=\"%s\" xml:space=\"preserve\">",
                 G(x).s, G(y + size * s->cell * kVectorAscent).s, kVectorFamily, G(size * s->cell * kVectorEm).s, c,
                 anchors[align < 0 || align > 2 ? 0 : align]);
    SvgEscaped(s->file, text);
    std::fputs("</text>\n", s->file);
}

static void SvgTextUp(void *ctx, double x, double y, const char *text, CARD32 rgb) {
    SVG_OUT *s = static_cast<SVG_OUT *>(ctx);
    char c[8];
    SvgColor(c, rgb);
    // Before the turn the text's cell is centred on y (its top half a cell above), and rotate(-90)
    // about (x, y) then stands it upright with its middle on the box's centre; the size is always
    // one cell.
    std::fprintf(s->file,
                 "<text x=\"%s\" y=\"%s\" transform=\"rotate(-90 %s %s)\" font-family=\"%s, Arial, Helvetica, "
                 "sans-serif\" font-size=\"%s\" fill=\"%s\" text-anchor=\"middle\" xml:space=\"preserve\">",
                 G(x).s, G(y - s->cell / 2 + s->cell * kVectorAscent).s, G(x).s, G(y).s, kVectorFamily,
                 G(s->cell * kVectorEm).s, c);
    SvgEscaped(s->file, text);
    std::fputs("</text>\n", s->file);
}

// A fresh id for each clip keeps every clipPath distinct; the group opened here stays open until
// SvgUnclip, so clip and unclip calls must pair.
static void SvgClip(void *ctx, double x, double y, double w, double h) {
    SVG_OUT *s = static_cast<SVG_OUT *>(ctx);
    s->clip_id++;
    std::fprintf(s->file,
                 "<clipPath id=\"clip%d\"><rect x=\"%s\" y=\"%s\" width=\"%s\" height=\"%s\"/></clipPath>\n"
                 "<g clip-path=\"url(#clip%d)\">\n",
                 s->clip_id, G(x).s, G(y).s, G(w).s, G(h).s, s->clip_id);
}

static void SvgUnclip(void *ctx) { std::fputs("</g>\n", static_cast<SVG_OUT *>(ctx)->file); }

// Writes nothing yet: the path element is written whole at SvgCurveEnd or SvgAreaEnd, once its d
// attribute is complete.
static void SvgCurveBegin(void *ctx, const char *name, CARD32 rgb, double width, const double m[6]) {
    SVG_OUT *s = static_cast<SVG_OUT *>(ctx);
    s->m = m;
    s->width = width;
    s->rgb = rgb;
    s->name = name;
    s->path.clear();
}

// v in the fewest digits that read back to the same double. Most of a
// curve's columns lie on whole or half units: those are written at once,
// as to_chars writes them (below 10000 the plain form is the shorter).
static char *Shortest(char *p, char *end, double v) {
    // The fast path takes values below 10000 that are whole or half; e.g. -3.5 gives twice = -7,
    // the sign is written, halves = 7, 7 / 2 writes "3" and the odd half adds ".5": "-3.5".
    const double twice = v * 2;
    if (std::fabs(v) < 10000 && twice == std::floor(twice)) {
        long halves = long(twice);
        if (std::signbit(v)) {
            *p++ = '-';
            halves = -halves;
        }
        p = std::to_chars(p, end, halves / 2).ptr;
        if (halves % 2) {
            *p++ = '.';
            *p++ = '5';
        }
        return p;
    }
    // Without a precision to_chars gives the shortest text that reads back to the same double.
    return std::to_chars(p, end, v).ptr;
}

// Each coordinate in the fewest digits that read back to the same double:
// the plot's units come back exactly from the picture.
static void SvgPoint(SVG_OUT *s, char op, double x, double y) {
    // 64 bytes hold the operator, a space and two shortest doubles.
    char buf[64], *p = buf, *end = buf + sizeof buf;
    *p++ = op;
    // Only m[0], m[4] and m[3], m[5] are used: x and y are scaled and shifted separately into
    // picture units.
    p = Shortest(p, end, s->m[0] * x + s->m[4]);
    *p++ = ' ';
    p = Shortest(p, end, s->m[3] * y + s->m[5]);
    s->path.append(buf, std::size_t(p - buf));
}

static void SvgCurveMove(void *ctx, double x, double y) { SvgPoint(static_cast<SVG_OUT *>(ctx), 'M', x, y); }
static void SvgCurveLine(void *ctx, double x, double y) { SvgPoint(static_cast<SVG_OUT *>(ctx), 'L', x, y); }

static void SvgCurveEnd(void *ctx) {
    SVG_OUT *s = static_cast<SVG_OUT *>(ctx);
    // A curve whose every segment was cut away, or that had no finite point, leaves no element at
    // all.
    if (s->path.empty()) return;
    char c[8];
    SvgColor(c, s->rgb);
    std::fprintf(s->file,
                 "<path id=\"%s\" fill=\"none\" stroke=\"%s\" stroke-width=\"%g\" stroke-linejoin=\"round\" d=\"",
                 s->name.c_str(), c, s->width);
    std::fputs(s->path.c_str(), s->file);
    std::fputs("\"/>\n", s->file);
}

// A data set is one group, its id "data" and its number from 1, a circle
// for each point.
static void SvgMarksBegin(void *ctx, const char *name, CARD32 rgb, double r, const double m[6]) {
    // Unlike a curve, the group is written at once, and each mark goes in as it comes; SvgMarksEnd
    // closes it.
    SVG_OUT *s = static_cast<SVG_OUT *>(ctx);
    s->m = m;
    s->width = r;
    char c[8];
    SvgColor(c, rgb);
    std::fprintf(s->file, "<g id=\"%s\" fill=\"%s\" stroke=\"none\">\n", name, c);
}

static void SvgMark(void *ctx, double x, double y) {
    SVG_OUT *s = static_cast<SVG_OUT *>(ctx);
    // 128 bytes hold the two literals, two shortest doubles and the radius's tail.
    char buf[128], *p = buf, *end = buf + sizeof buf;
    const char cx[] = "<circle cx=\"", cy[] = "\" cy=\"";
    p = std::copy(cx, cx + sizeof cx - 1, p);
    p = Shortest(p, end, s->m[0] * x + s->m[4]);
    p = std::copy(cy, cy + sizeof cy - 1, p);
    p = Shortest(p, end, s->m[3] * y + s->m[5]);
    p += std::snprintf(p, size_t(end - p), "\" r=\"%g\"/>\n", s->width);
    std::fwrite(buf, 1, size_t(p - buf), s->file);
}

static void SvgMarksEnd(void *ctx) { std::fputs("</g>\n", static_cast<SVG_OUT *>(ctx)->file); }

// cairo's write callback: gathers the PNG in memory and never reports a failure.
static cairo_status_t AppendBytes(void *closure, const unsigned char *data, unsigned int length) {
    static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

static void SvgImage(void *ctx, const CARD32 *pixels, int w, int h, int k, double x, double y) {
    SVG_OUT *s = static_cast<SVG_OUT *>(ctx);
    // The caller's pixels are wrapped without a copy, four bytes each with the top byte ignored;
    // cairo only reads them to write the PNG.
    cairo_surface_t *img = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char *>(const_cast<CARD32 *>(pixels)), CAIRO_FORMAT_RGB24, w, h, w * 4);
    std::string png;
    cairo_surface_write_to_png_stream(img, AppendBytes, &png);
    cairo_surface_destroy(img);
    static const char b64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // The image spans w / k by h / k picture units, e.g. 1600 pixels at k = 2 fill 800 units.
    std::fprintf(s->file, "<image x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" xlink:href=\"data:image/png;base64,", x, y,
                 double(w) / k, double(h) / k);
    // Base64: each three bytes become four characters; a final group of one byte ends in "==" and
    // of two bytes in "=".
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

// An area is a path of its own beside its curve's ("f-area"): each of its
// pieces is closed by the filling.
static void SvgAreaEnd(void *ctx, double opacity) {
    // No stroke, and each subpath is closed by the filling itself, from its last point back to its
    // move.
    SVG_OUT *s = static_cast<SVG_OUT *>(ctx);
    if (s->path.empty()) return;
    char c[8];
    SvgColor(c, s->rgb);
    std::fprintf(s->file, "<path id=\"%s\" fill=\"%s\" fill-opacity=\"%g\" stroke=\"none\" d=\"", s->name.c_str(), c,
                 opacity);
    std::fputs(s->path.c_str(), s->file);
    std::fputs("\"/>\n", s->file);
}

// In VECTOR_OUT's own order; ctx is left null here and set for each file.
static const VECTOR_OUT svg_out = {SvgFill,       SvgLine,      SvgText,      SvgTextUp,   SvgClip,     SvgUnclip,
                                   SvgCurveBegin, SvgCurveMove, SvgCurveLine, SvgCurveEnd, SvgMarksBegin,
                                   SvgMark,       SvgMarksEnd,  SvgImage,     SvgAreaEnd,  nullptr};

int WriteSvgFile(const char *path, double width, double height, const char *size_attrs, double cell,
                 VECTOR_DRAW draw, const void *data) {
    std::FILE *f = std::fopen(path, "w");
    if (!f) return 0;
    // No matrix until a curve or marks begin; stroke width 1 until then.
    SVG_OUT s = {f, cell, 0, nullptr, std::string(), 0, std::string(), 1};
    VECTOR_OUT out = svg_out;
    out.ctx = &s;
    // Given attributes are written as they are; otherwise width and height equal the viewBox, one
    // picture unit to one user unit.
    std::string size = size_attrs ? size_attrs : "";
    if (!size_attrs) {
        char attrs[64];
        std::snprintf(attrs, sizeof attrs, "width=\"%g\" height=\"%g\"", width, height);
        size = attrs;
    }
    std::fprintf(f,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                 "%s viewBox=\"0 0 %g %g\">\n",
                 size.c_str(), width, height);
    // The whole picture is drawn in this one call, between the header and the closing tag.
    draw(&out, data);
    std::fputs("</svg>\n", f);
    // Buffered write errors show only on flush; errno is kept so that fclose cannot replace the
    // cause of the failure, and a failed close alone also gives 0.
    bool ok = std::fflush(f) == 0 && !std::ferror(f);
    const int err = errno;
    if (std::fclose(f) != 0) return 0;
    errno = err;
    return ok ? 1 : 0;
}
