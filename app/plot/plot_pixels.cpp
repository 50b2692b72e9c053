// The pixel output of the plot: the toolkit's drawing calls into a draw
// area, during its expose (its background is painted by then).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "plot.h"
#include "view.h"

static YOBJECT Area(void *ctx) { return static_cast<PLOT_PIXELS *>(ctx)->area; }

static void BeginPlot(void *ctx, PLOT_INK background) { static_cast<PLOT_PIXELS *>(ctx)->background = background.rgb; }
static void EndPlot(void *) {}

static void Fill(void *ctx, INT16 x, INT16 y, INT16 w, INT16 h, PLOT_INK ink) {
    YDrawFilledBox(Area(ctx), x, y, w, h, ink.color);
}

static void Box(void *ctx, INT16 x, INT16 y, INT16 w, INT16 h, PLOT_INK ink) {
    YDrawBox(Area(ctx), x, y, w, h, ink.color);
}

static void Line(void *ctx, INT16 c0, INT16 r0, INT16 c1, INT16 r1, double, double, double, double, PLOT_INK ink) {
    YDrawLine(Area(ctx), c0, r0, c1, r1, ink.color);
}

// As a one-pixel box, which fills by rows, rather than as a line, which
// goes pixel by pixel: the same pixels at every scale.
static void Rule(void *ctx, int vertical, INT16 c, double, PLOT_INK ink) {
    const PLOT_VIEW &v = *static_cast<PLOT_PIXELS *>(ctx)->view;
    const INT16 wsize = v.wsize, hsize = v.hsize;
    if (vertical)
        YDrawFilledBox(Area(ctx), c, 0, 1, INT16(hsize + 1), ink.color);
    else
        YDrawFilledBox(Area(ctx), 0, c, INT16(wsize + 1), 1, ink.color);
}

static void Text(void *ctx, const GRID_BOX *b, const char *text, PLOT_INK ink, int align) {
    char latin1[512];
    Latin1Of(text, latin1, sizeof latin1);
    YDrawText(Area(ctx), b->x, b->y, b->width, b->height, latin1, GRID_FONT, ink.color, INT16(align));
}

static void TextUp(void *ctx, const GRID_BOX *b, const char *, PLOT_INK) {
    const PLOT_PIXELS *p = static_cast<PLOT_PIXELS *>(ctx);
    if (!p->upright) return;
    INT16 w, h;
    YImageGetInfo(p->upright, &w, &h, nullptr);
    YDrawImage(p->area, p->upright, 0, 0, w, h, INT16(b->x + (b->width - w) / 2), INT16(b->y + (b->height - h) / 2));
}

static void Heading(void *ctx, const GRID_BOX *b, const char *text, PLOT_INK ink, YTFont font) {
    char latin1[512];
    Latin1Of(text, latin1, sizeof latin1);
    YDrawText(Area(ctx), b->x, b->y, b->width, b->height, latin1, font, ink.color, 2);
}

static void CurveBegin(void *ctx, int, PLOT_INK ink, int width, double) {
    PLOT_PIXELS *p = static_cast<PLOT_PIXELS *>(ctx);
    p->curve_color = ink.color;
    p->curve_rgb = ink.rgb;
    p->curve_width = width;
    p->path.clear();
    p->inked.clear();
    p->undecided.clear();
}

// A smooth curve's piece drawn as one stroke, so that its joins are round
// and no pixel is inked twice where segments meet.
static void FlushStroke(PLOT_PIXELS *p) {
    if (p->path.size() >= 4) YDrawStroke(p->area, p->path.data(), INT16(p->path.size() / 2), p->smooth, p->curve_color);
    p->path.clear();
}

// A segment of a smooth curve: from its exact ends in the plot's pixels,
// or where one lies far off (beyond a plot height of it) from the pixels
// the window would ink, which keep its direction inside the plot.
static void SmoothSegment(PLOT_PIXELS *p, double x0, double y0, double x1, double y1, INT16 c0, INT16 r0, INT16 c1,
                          INT16 r1) {
    const PLOT_VIEW &v = *p->view;
    double ax = ColumnAt(v, x0) + 0.5, ay = RowAt(v, y0) + 0.5, bx = ColumnAt(v, x1) + 0.5, by = RowAt(v, y1) + 0.5;
    const double lo = -1.0 - v.hsize, hi = 2.0 + 2.0 * v.hsize;
    const bool near = std::isfinite(ax) && std::isfinite(bx) && ay >= lo && ay <= hi && by >= lo && by <= hi;
    if (!near) {
        ax = c0 + 0.5;
        ay = r0 + 0.5;
        bx = c1 + 0.5;
        by = r1 + 0.5;
    }
    // a piece goes on where the last one ended; the stroke's points stay
    // within what the toolkit counts
    const std::size_t n = p->path.size();
    if (n == 0 || p->path[n - 2] != ax || p->path[n - 1] != ay || n >= 2 * 16000) {
        FlushStroke(p);
        p->path.push_back(ax);
        p->path.push_back(ay);
    }
    p->path.push_back(bx);
    p->path.push_back(by);
}

// The rows of a curve left undecided, with the rows of its ink among them,
// as boxes across the columns wherever a stretch of rows has the same
// columns: they fill row by row, at the speed of memory, where runs a
// column at a time would go down the plot a pixel at a time (a drawing left
// undecided shades whole columns). The ink then goes over them again.
static void DrawUndecided(PLOT_PIXELS *p) {
    // where each run begins and ends, by row (a count of each row's first),
    // and at a row the ends before the beginnings: the columns of the runs
    // ending there, then of those beginning
    int rows = 0, columns = 0;
    for (const std::vector<PLOT_RUN> *runs : {&p->undecided, &p->inked})
        for (const PLOT_RUN &r : *runs) {
            rows = std::max(rows, r.bottom + 2);
            columns = std::max(columns, r.c + 1);
        }
    std::vector<int> first(2 * size_t(rows) + 1, 0);  // of slot 2 * row (ends) and 2 * row + 1 (beginnings)
    for (const std::vector<PLOT_RUN> *runs : {&p->undecided, &p->inked})
        for (const PLOT_RUN &r : *runs) {
            first[2 * size_t(r.top) + 2]++;
            first[2 * size_t(r.bottom + 1) + 1]++;
        }
    for (size_t i = 1; i < first.size(); i++) first[i] += first[i - 1];
    std::vector<INT16> at(size_t(first.back()));
    for (const std::vector<PLOT_RUN> *runs : {&p->undecided, &p->inked})
        for (const PLOT_RUN &r : *runs) {
            at[size_t(first[2 * size_t(r.top) + 1]++)] = r.c;
            at[size_t(first[2 * size_t(r.bottom + 1)]++)] = r.c;
        }
    // (first[slot] is now where slot + 1 begins)
    std::vector<std::uint64_t> on(size_t(columns + 63) / 64, 0);  // the columns a run holds at the row
    const auto next = [&on, columns](int from, bool set) {
        while (from < columns) {
            const std::uint64_t w = (set ? on[size_t(from) >> 6] : ~on[size_t(from) >> 6]) >> (from & 63);
            if (w) return std::min(columns, from + __builtin_ctzll(w));
            from = (from | 63) + 1;
        }
        return columns;
    };
    for (int row = 0; row < rows;) {
        for (int slot = 2 * row; slot <= 2 * row + 1; slot++)
            for (int i = slot ? first[size_t(slot) - 1] : 0; i < first[size_t(slot)]; i++) {
                const int c = at[size_t(i)];
                if (slot & 1)
                    on[size_t(c) >> 6] |= std::uint64_t(1) << (c & 63);
                else
                    on[size_t(c) >> 6] &= ~(std::uint64_t(1) << (c & 63));
            }
        // the same columns down to the next row where a run begins or ends
        int below = row + 1;
        while (below < rows && first[2 * size_t(below) + 1] == first[2 * size_t(row) + 1]) below++;
        for (int c = next(0, true); c < columns; c = next(c, true)) {
            const int past = next(c, false);
            YDrawFilledBox(p->area, INT16(c), INT16(row), INT16(past - c), INT16(below - row), p->shade);
            c = past;
        }
        row = below;
    }
    const INT16 width = INT16(p->curve_width >= 2 ? 2 : 1);
    for (const PLOT_RUN &r : p->inked)
        YDrawFilledBox(p->area, r.c, r.top, width, INT16(r.bottom - r.top + 1), p->curve_color);
}

static void CurveEnd(void *ctx) {
    PLOT_PIXELS *p = static_cast<PLOT_PIXELS *>(ctx);
    FlushStroke(p);
    if (!p->undecided.empty()) DrawUndecided(p);
    p->inked.clear();
    p->undecided.clear();
    if (p->shade) YFreeColor(p->shade);
    p->shade = 0;
}

// A curve's line; a heavier one is laid again one pixel across its run
// (below a flat line, right of a steep one).
static void Segment(void *ctx, int, double x0, double y0, double x1, double y1, INT16 c0, INT16 r0, INT16 c1,
                    INT16 r1) {
    PLOT_PIXELS *p = static_cast<PLOT_PIXELS *>(ctx);
    if (p->smooth > 0) {
        SmoothSegment(p, x0, y0, x1, y1, c0, r0, c1, r1);
        return;
    }
    YDrawLine(p->area, c0, r0, c1, r1, p->curve_color);
    if (p->curve_width < 2) return;
    const bool flat = (c1 > c0 ? c1 - c0 : c0 - c1) >= (r1 > r0 ? r1 - r0 : r0 - r1);
    const INT16 dc = flat ? 0 : 1, dr = flat ? 1 : 0;
    YDrawLine(p->area, INT16(c0 + dc), INT16(r0 + dr), INT16(c1 + dc), INT16(r1 + dr), p->curve_color);
}

// A run of a column as a box one pixel wide (two for a heavier line), which
// fills by rows: the pixels of a vertical line at every scale, without
// going pixel by pixel (a drawing left undecided shades whole columns).
static void Run(void *ctx, int, double, double, double, double, INT16 c, INT16 r_top, INT16 r_bottom) {
    PLOT_PIXELS *p = static_cast<PLOT_PIXELS *>(ctx);
    // a column inked whole stays in whole pixels, after what came before it
    FlushStroke(p);
    YDrawFilledBox(p->area, c, r_top, INT16(p->curve_width >= 2 ? 2 : 1), INT16(r_bottom - r_top + 1), p->curve_color);
    p->inked.push_back({c, r_top, r_bottom});
}

// Rows the drawing left undecided: a light shade of the curve's colour,
// allocated the first time a curve needs it (normally never), drawn when
// the curve ends.
static void Undecided(void *ctx, int, double, double, double, double, INT16 c, INT16 r_top, INT16 r_bottom) {
    PLOT_PIXELS *p = static_cast<PLOT_PIXELS *>(ctx);
    if (!p->shade) {
        const CARD32 rgb = LightShadeOf(p->curve_rgb, p->background);
        p->shade = YAllocColor(CARD8(rgb >> 16), CARD8(rgb >> 8), CARD8(rgb));
    }
    p->undecided.push_back({c, r_top, r_bottom});
}

// A point's disc, 5 pixels across with its corners cut, crisp at every
// scale (filled boxes only); only once on each pixel of the plot,
// since a million points mostly fall on pixels marked already.
static void MarksBegin(void *ctx, int, PLOT_INK ink) {
    PLOT_PIXELS *p = static_cast<PLOT_PIXELS *>(ctx);
    p->mark_color = ink.color;
    p->marked.assign(size_t(p->view->wsize + 1) * (p->view->hsize + 1), 0);
}

static void Mark(void *ctx, INT16 c, INT16 r, double, double) {
    PLOT_PIXELS *p = static_cast<PLOT_PIXELS *>(ctx);
    const int w = p->view->wsize, h = p->view->hsize;
    if (c < -2 || r < -2 || c > w + 2 || r > h + 2) return;
    if (c >= 0 && r >= 0 && c <= w && r <= h) {
        unsigned char &seen = p->marked[size_t(r) * (w + 1) + c];
        if (seen) return;
        seen = 1;
    }
    YDrawFilledBox(p->area, INT16(c - 1), INT16(r - 2), 3, 5, p->mark_color);
    YDrawFilledBox(p->area, INT16(c - 2), INT16(r - 1), 5, 3, p->mark_color);
}

static void MarksEnd(void *ctx) { static_cast<PLOT_PIXELS *>(ctx)->marked.clear(); }

// The shaded areas: each pixel's colour worked out first (the background,
// each area over it in turn, as much as its opacity), then drawn in runs of
// one colour down each column. Nothing but the background lies under them
// yet, so the blend is the colour a translucent area shows.
static CARD32 Blend(CARD32 under, CARD32 over) {
    CARD32 out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double u = (under >> shift) & 255, o = (over >> shift) & 255;
        out |= CARD32(std::lround(u + (o - u) * SHADE_OPACITY)) << shift;
    }
    return out;
}

static void Shade(void *ctx, const std::vector<PLOT_SHADE> *shades, PLOT_INK background, INT16 axis_row) {
    const PLOT_PIXELS *p = static_cast<PLOT_PIXELS *>(ctx);
    const int w = p->view->wsize + 1, h = p->view->hsize + 1;
    // the columns the areas reach, each held whole, top to bottom
    int c0 = w, c1 = -1;
    for (const PLOT_SHADE &s : *shades)
        for (const SHADE_PIECE &piece : s.pieces)
            for (INT16 c : piece.col) {
                c0 = std::min<int>(c0, c);
                c1 = std::max<int>(c1, c);
            }
    c0 = std::max(c0, 0);
    c1 = std::min(c1, w - 1);
    if (c0 > c1) return;
    constexpr CARD32 kClear = 0xFF000000;  // no area here
    std::vector<CARD32> rgb(size_t(c1 - c0 + 1) * h, kClear);
    for (const PLOT_SHADE &s : *shades)
        for (const SHADE_PIECE &piece : s.pieces) {
            int last = -1;
            for (size_t i = 0; i < piece.col.size(); i++) {
                const int c = piece.col[i];
                // a mark's own sample shares its column with the nearest one inside
                if (c == last || c < c0 || c > c1) continue;
                last = c;
                const int r0 = std::max(0, std::min<int>(axis_row, piece.row[i]));
                const int r1 = std::min(h - 1, std::max<int>(axis_row, piece.row[i]));
                CARD32 *column = &rgb[size_t(c - c0) * h];
                // down a column the colour under the area rarely changes: blended once for each
                CARD32 under = kClear, over = Blend(background.rgb, s.ink.rgb);
                for (int r = r0; r <= r1; r++) {
                    if (column[r] != under) {
                        under = column[r];
                        over = Blend(under == kClear ? background.rgb : under, s.ink.rgb);
                    }
                    column[r] = over;
                }
            }
        }
    std::vector<std::pair<CARD32, YTColor>> colors;
    auto color = [&](CARD32 c) {
        for (const auto &k : colors)
            if (k.first == c) return k.second;
        colors.emplace_back(c, YAllocColor(CARD8(c >> 16), CARD8(c >> 8), CARD8(c)));
        return colors.back().second;
    };
    for (int c = c0; c <= c1; c++) {
        const CARD32 *column = &rgb[size_t(c - c0) * h];
        for (int r = 0; r < h;) {
            int end = r + 1;
            while (end < h && column[end] == column[r]) end++;
            if (column[r] != kClear) YDrawFilledBox(p->area, INT16(c), INT16(r), 1, INT16(end - r), color(column[r]));
            r = end;
        }
    }
    for (const auto &k : colors) YFreeColor(k.second);
}

void PlotPixels(const PLOT_VIEW *view, YOBJECT area, PLOT_PIXELS *p) {
    p->view = view;
    p->area = area;
    p->curve_color = 0;
    p->curve_rgb = 0;
    p->background = 0xFFFFFF;
    p->shade = 0;
    p->curve_width = 1;
    p->upright = nullptr;
    p->inked.clear();
    p->undecided.clear();
    p->mark_color = 0;
    p->smooth = 0;
    p->path.clear();
    p->out = PLOT_OUT{BeginPlot, EndPlot, Fill,      Box,  Line,     Rule,   Text, TextUp, Heading, CurveBegin,
                      CurveEnd,  MarksBegin, Mark, MarksEnd, Shade, {Segment, Run, p, Undecided, nullptr}, p};
}
