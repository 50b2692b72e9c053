// Smooth strokes: a line through points with round joins and ends, made an
// outline by FreeType's stroker and turned into coverage by its rasterizer,
// the one that turns glyph outlines into the text's grey levels.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_IMAGE_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <cmath>

#include "internal.h"

namespace {

struct SPANS {
    void (*span)(void*, int y, int x, int len, unsigned cover);
    void* ctx;
};

// The rasterizer counts rows upward; the outline was made upside down.
void GraySpans(int y, int count, const FT_Span* spans, void* user) {
    const SPANS* s = static_cast<const SPANS*>(user);
    for (int i = 0; i < count; i++) s->span(s->ctx, -y - 1, spans[i].x, spans[i].len, spans[i].coverage);
}

// A device coordinate in FreeType's 26.6 fixed point, kept within what it
// takes (a stroke far beyond the surface only needs its direction).
FT_Pos Fixed(double v) {
    const double limit = 1 << 24;
    return FT_Pos(std::lround((v < -limit ? -limit : v > limit ? limit : v) * 64));
}

}  // namespace

bool stroke_coverage(const double* xy, int n, double dx, double dy, double scale, double width, const PlatRect& clip,
                     void (*span)(void*, int y, int x, int len, unsigned cover), void* ctx) {
    FT_Library library = font_freetype();
    if (!library || n < 1 || !(width > 0)) return false;
    FT_Stroker stroker;
    if (FT_Stroker_New(library, &stroker) != 0) return false;
    FT_Stroker_Set(stroker, Fixed(width * scale / 2), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    // device pixel (x, y) is the square (x, -y - 1) .. (x + 1, -y) of the outline
    auto at = [&](int i) {
        return FT_Vector{Fixed((xy[2 * i] + dx) * scale), Fixed(-(xy[2 * i + 1] + dy) * scale)};
    };
    FT_Vector p = at(0), last = p;
    bool ok = FT_Stroker_BeginSubPath(stroker, &p, 1) == 0;
    // the stroker fails on a line of no length: a point the same as the one
    // before adds nothing, and a path of one point is a dot, a line a 64th
    // of a pixel long with its round ends
    int lines = 0;
    for (int i = 1; ok && i < n; i++) {
        FT_Vector q = at(i);
        if (q.x == last.x && q.y == last.y) continue;
        ok = FT_Stroker_LineTo(stroker, &q) == 0;
        last = q;
        lines++;
    }
    if (ok && lines == 0) {
        FT_Vector q{p.x + 1, p.y};
        ok = FT_Stroker_LineTo(stroker, &q) == 0;
    }
    if (ok) ok = FT_Stroker_EndSubPath(stroker) == 0;
    FT_UInt points = 0, contours = 0;
    FT_Outline outline{};
    if (ok) ok = FT_Stroker_GetCounts(stroker, &points, &contours) == 0 && points > 0;
    if (ok) ok = FT_Outline_New(library, points, FT_Int(contours), &outline) == 0;
    if (ok) {
        outline.n_points = 0;
        outline.n_contours = 0;
        FT_Stroker_Export(stroker, &outline);
        SPANS spans{span, ctx};
        FT_Raster_Params params{};
        params.source = &outline;
        params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
        params.gray_spans = GraySpans;
        params.user = &spans;
        params.clip_box = {clip.left, -clip.bottom, clip.right, -clip.top};
        FT_Outline_Render(library, &outline, &params);
        FT_Outline_Done(library, &outline);
    }
    FT_Stroker_Done(stroker);
    return ok;
}
