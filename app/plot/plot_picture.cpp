// Layout of the picture of the plot alone.
#include "plot_picture.h"


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>


// Room between the frame and its numbers, and around the whole picture.
static const int kTick = 4, kGap = 3, kOuter = 6;

static int Round(double v) { return int(std::floor(v + 0.5)); }

// A width measured in the figure's own font, rounded up.
static int Measured(const PLOT_PICTURE *p, const char *utf8, double cell) {
    return int(std::ceil(p->measure(utf8, cell) - 1e-9));
}

// Height of the numbers' text cell in the picture's units.
static int CellHeight(const PLOT_PICTURE *p) {
    return p->cell > 0 ? int(std::ceil(p->cell - 1e-9)) : YTextHeight("0", GRID_FONT);
}

// Width of a number as the output draws it.
static int NumberWidth(const PLOT_PICTURE *p, const char *text) {
    return p->cell > 0 ? Measured(p, text, p->cell) : YTextWidth(text, GRID_FONT);
}

// Width of a legend's text as the output draws it: measured by its own
// fonts where it has them, else as the toolkit's font draws it.
static int LegendWidth(const PLOT_PICTURE *p, const char *text) {
    if (p->cell > 0) return Measured(p, text, p->cell);
    return p->text_width ? p->text_width(text) : YTextWidth(text, GRID_FONT);
}

// Text cut to at most max_w pixels wide, an ellipsis standing for what is
// cut off (nothing at all where not even that fits).
static void Shorten(const PLOT_PICTURE *p, std::string *text, int max_w) {
    if (LegendWidth(p, text->c_str()) <= max_w) return;
    static const char kEllipsis[] = "...";
    const int room = max_w - LegendWidth(p, kEllipsis);
    if (room < 0) {
        text->clear();
        return;
    }
    std::size_t keep = text->size();
    while (keep > 0) {
        keep--;
        if (LegendWidth(p, text->substr(0, keep).c_str()) <= room) break;
    }
    text->resize(keep);
    *text += kEllipsis;
}

// The legend's lines and box, at the plot's top-right corner; a line
// longer than room (pixels of text; -1: what the plot leaves) is shortened.
static void Legend(PLOT_PICTURE *p, int text_room = -1) {
    const PLOT_STATE &st = *p->state;
    p->legend_ii.clear();
    p->legend.clear();
    // each curve drawn, in the curves' order, as its kind names it (a data
    // set by its file and its y column's header)
    for (int ii = 0; ii < int(st.curves.size()); ii++) {
        if (!CurveShown(st, ii)) continue;
        p->legend_ii.push_back(ii);
        p->legend.push_back(st.curves[ii].kind->legend(st, ii));
    }
    p->legend_count = int(p->legend.size());
    p->legend_text.assign(p->legend.size(), GRID_BOX{});
    if (p->legend_count == 0) return;
    // the values of the parameters the curves were drawn with
    for (int k = 0; k < st.n_params; k++) {
        char text[100];
        ParamText(&st.params[k], text, sizeof text);
        p->legend_ii.push_back(-1);
        p->legend.push_back(text);
    }
    p->legend_count = int(p->legend.size());
    p->legend_text.assign(p->legend.size(), GRID_BOX{});
    const int th = CellHeight(p), pad = 4, inset = 6;
    p->legend_sample = 2 * th;
    // a line too long for the plot is shortened; its sample stays
    const int room = text_room >= 0 ? text_room : p->plot_w - 2 * inset - (pad + p->legend_sample + pad + pad);
    int text_w = 0;
    for (int i = 0; i < p->legend_count; i++) {
        Shorten(p, &p->legend[i], room > 0 ? room : 0);
        int w = LegendWidth(p, p->legend[i].c_str());
        if (w > text_w) text_w = w;
    }
    const int box_w = pad + p->legend_sample + pad + text_w + pad;
    const int box_h = pad + p->legend_count * th + pad;
    // the top-right corner, a little inside the frame
    const int box_x = p->plot_w - box_w - inset;
    p->legend_box = {INT16(box_x > 0 ? box_x : 0), INT16(inset), INT16(box_w), INT16(box_h)};
    for (int i = 0; i < p->legend_count; i++)
        p->legend_text[i] = {INT16(p->legend_box.x + pad + p->legend_sample + pad),
                             INT16(p->legend_box.y + pad + i * th), INT16(text_w), INT16(th)};
}

// The legend's lines side by side in rows no wider than max_w, as many in
// a row as fit (a legend under the plot): fewer rows than lines.
static void LegendInRows(PLOT_PICTURE *p, int max_w) {
    if (p->legend_count < 2) return;
    const int pad = 4, between = 3 * pad;
    GRID_BOX &box = p->legend_box;
    const int th = p->legend_text[0].height;
    int end = pad, row = 0, widest = 0;  // end: where the row's last line ends, in the box
    for (int i = 0; i < p->legend_count; i++) {
        const int lead = p->legend_ii[i] != -1 ? p->legend_sample + pad : 0;
        const int tw = LegendWidth(p, p->legend[i].c_str());
        if (end > pad && end + between + lead + tw + pad > max_w) {
            row++;
            end = pad;
        }
        const int start = end > pad ? end + between : end;
        p->legend_text[i] = {INT16(box.x + start + lead), INT16(box.y + pad + row * th), INT16(tw), INT16(th)};
        end = start + lead + tw;
        if (end + pad > widest) widest = end + pad;
    }
    box.width = INT16(widest);
    box.height = INT16(pad + (row + 1) * th + pad);
}

// The legend's lines in as few rows as fit in max_w, the same number in
// each (the last may have fewer), their starts lined up in columns; a
// line wider than max_w alone in its row makes the box wider than that.
static void LegendInColumns(PLOT_PICTURE *p, int max_w) {
    const int n = p->legend_count, pad = 4, between = 3 * pad;
    if (n < 2) return;
    std::vector<int> lead(n), tw(n);
    for (int i = 0; i < n; i++) {
        lead[i] = p->legend_ii[i] != -1 ? p->legend_sample + pad : 0;
        tw[i] = LegendWidth(p, p->legend[i].c_str());
    }
    std::vector<int> col_w;
    int rows = 1, cols = n;
    for (; rows <= n; rows++) {
        cols = (n + rows - 1) / rows;
        col_w.assign(cols, 0);
        for (int i = 0; i < n; i++) col_w[i % cols] = std::max(col_w[i % cols], lead[i] + tw[i]);
        int total = pad + pad + between * (cols - 1);
        for (int w : col_w) total += w;
        if (total <= max_w || cols == 1) break;
    }
    GRID_BOX &box = p->legend_box;
    const int th = p->legend_text[0].height;
    int widest = 0;
    for (int i = 0; i < n; i++) {
        int x = pad;
        for (int c = 0; c < i % cols; c++) x += col_w[c] + between;
        p->legend_text[i] = {INT16(box.x + x + lead[i]), INT16(box.y + pad + (i / cols) * th), INT16(tw[i]), INT16(th)};
        widest = std::max(widest, x + lead[i] + tw[i] + pad);
    }
    box.width = INT16(widest);
    box.height = INT16(pad + ((n + cols - 1) / cols) * th + pad);
}

void PlotScreenStyle(const PLOT_STATE *state, PLOT_STYLE *st) {
    *st = PLOT_STYLE{};
    st->background = InkOf(state->background);
    st->ink = InkOf(YBlackColor());
    st->grid = InkOf(GridColor());
    st->axes = InkOf(state->axes);
    for (const PLOT_CURVE &c : state->curves) st->curve.push_back(InkOf(c.screen));
    st->legend_text = st->curve;
    st->curve_width = 1;
    st->vector_width = 1;
}

// The line widths a figure asks for, where it asks.
static void FigureWidths(const PLOT_FIGURE *fig, PLOT_STYLE *st) {
    if (!fig) return;
    if (fig->curve_width > 0) st->vector_width = fig->curve_width;
    st->frame_width = fig->frame_width;
    st->grid_width = fig->grid_width;
}

static PLOT_INK Allocated(CARD32 rgb) {
    return PLOT_INK{YAllocColor(INT16(rgb >> 16 & 255), INT16(rgb >> 8 & 255), INT16(rgb & 255)), rgb};
}

static void PaperStyle(const PLOT_STATE *state, const PLOT_FIGURE *fig, PLOT_STYLE *st) {
    *st = PLOT_STYLE{};
    st->owned = 1;
    st->paper = 1;
    st->background = Allocated(PICTURE_MARGIN_RGB);
    st->ink = Allocated(PAPER_INK_RGB);
    st->grid = Allocated(PAPER_GRID_RGB);
    st->axes = Allocated(PAPER_AXES_RGB);
    for (const PLOT_CURVE &c : state->curves) {
        st->curve.push_back(Allocated(c.report_rgb));
        st->legend_text.push_back(st->ink);
    }
    // a little heavier than a pixel; about a point in vectors
    st->curve_width = 2;
    st->vector_width = 1.25;
    FigureWidths(fig, st);
}

void PlotFigureFree(PLOT_PICTURE *p) {
    // the fixed fonts below 8 stay
    if (p->title_font >= 8) YUnloadFont(p->title_font);
    p->title_font = 0;
    PLOT_STYLE &st = p->style;
    if (!st.owned) return;
    st.owned = 0;
    for (YTColor c : {st.background.color, st.ink.color, st.grid.color, st.axes.color}) YFreeColor(c);
    for (const PLOT_INK &c : st.curve) YFreeColor(c.color);
}

// The widest number of y and half the widest of x the grid writes, where
// wider than *y_w and *x_half.
static void WidestNumbers(const PLOT_PICTURE *p, int *y_w, int *x_half) {
    for (int i = 0; i < p->gy.count; i++) {
        const int w = NumberWidth(p, p->gy.text[i]);
        if (w > *y_w) *y_w = w;
    }
    for (int i = 0; i < p->gx.count; i++) {
        const int w = NumberWidth(p, p->gx.text[i]);
        if ((w + 1) / 2 > *x_half) *x_half = (w + 1) / 2;
    }
}

// The numbers' boxes beside the frame: those of x centred under their
// lines from row x_row down, those of y ending a tick and a gap left of it.
static void PlaceNumbers(PLOT_PICTURE *p, int x_row) {
    const int th = CellHeight(p);
    for (int i = 0; i < p->gx.count; i++) {
        const int w = NumberWidth(p, p->gx.text[i]);
        p->bx[i] = {INT16(p->left + Round(p->gx.pixel[i]) - w / 2), INT16(x_row), INT16(w), INT16(th)};
    }
    for (int i = 0; i < p->gy.count; i++) {
        const int w = NumberWidth(p, p->gy.text[i]);
        const int row = p->top + p->view.hsize - Round(p->gy.pixel[i]);
        p->by[i] = {INT16(p->left - 1 - p->tick - p->gap - w), INT16(row - th / 2), INT16(w), INT16(th)};
    }
}

// How a layout measures its texts and spaces its parts: in the figure's
// own font, its units points (tight, as a printed figure is), or in the
// toolkit's font and pixels.
static void Measures(PLOT_PICTURE *p, const PLOT_FIGURE *fig) {
    p->tick = kTick;
    p->gap = kGap;
    p->outer = kOuter;
    if (!fig || fig->cell <= 0 || !fig->measure) return;
    p->cell = fig->cell;
    p->title_cell = fig->title_cell > 0 ? fig->title_cell : fig->cell;
    p->measure = fig->measure;
    p->metrics = GRID_METRICS{fig->cell, fig->measure};
    p->tick = 3;
    p->gap = 2;
    p->outer = 3;
}

// The grid of a layout's view, measured as the layout measures.
static void LayoutGrid(PLOT_PICTURE *p) {
    GridForView(p->view, &p->gx, &p->gy, p->cell > 0 ? &p->metrics : nullptr);
}

// The window's look; fig (or null): how the output measures the legend's
// text, and the figure's own font where it has one.
static void ScreenLayout(PLOT_STATE *state, int numbered, const PLOT_FIGURE *fig, PLOT_PICTURE *p) {
    *p = PLOT_PICTURE{};
    p->state = state;
    p->view = *state;
    p->text_width = fig ? fig->text_width : nullptr;
    PlotScreenStyle(state, &p->style);
    FigureWidths(fig, &p->style);
    p->numbered = numbered;
    p->plot_w = state->wsize + 1;
    p->plot_h = state->hsize + 1;
    Measures(p, fig);
    if (state->grid_on) LayoutGrid(p);
    if (!numbered) {
        p->width = p->plot_w;
        p->height = p->plot_h;
        return;
    }
    const int th = CellHeight(p), tick = p->tick, gap = p->gap, outer = p->outer;
    int y_w = 0, x_half = 0;
    WidestNumbers(p, &y_w, &x_half);
    // the frame is one pixel outside the plot; ticks and numbers beyond it
    p->left = outer + (y_w ? y_w + gap : 0) + tick + 1;
    p->top = outer + th / 2 + 1;
    // numbers of x start below those of y that stand at the lowest rows
    const int x_row = p->top + p->plot_h + 1 + (tick + gap > th / 2 + gap ? tick + gap : th / 2 + gap);
    p->width = p->left + p->plot_w + 1 + (x_half > outer ? x_half : outer) + outer;
    p->height = x_row + th + outer;
    PlaceNumbers(p, x_row);
    Legend(p);
}

void PlotPictureLayout(PLOT_STATE *state, int numbered, PLOT_PICTURE *p) {
    ScreenLayout(state, numbered, nullptr, p);
}

// ---------------------------------------------------------------- figures (paper style)

// Where the curves lie in the plot: each pixel a curve inks at the style's
// width, and one pixel around it, kept for cells of cell x cell pixels (a
// cell is on when any of its pixels is): one pixel each at ordinary sizes,
// coarser for a plot of millions of pixels, so that its memory stays
// within about a million cells. Asked about many boxes, it answers from
// sums over the rectangles from the plot's corner.
struct CURVE_MASK {
    int w, h;                   // the plot's pixels
    int cell, cw, ch;           // cells: their side in pixels, and how many across and down
    std::vector<unsigned char> on;
    std::vector<int> sum;  // (cw + 1) x (ch + 1): cells on above and left of each corner
    const PLOT_VIEW *view = nullptr;  // where points lie (MaskMark)
    CURVE_MASK(int width, int height) : w(width), h(height), cell(1) {
        const double cells = double(w) * h, most = double(1 << 20);
        if (cells > most) cell = int(std::ceil(std::sqrt(cells / most)));
        cw = (w + cell - 1) / cell;
        ch = (h + cell - 1) / cell;
        on.assign(std::size_t(cw) * ch, 0);
    }
    // The cells are kept column by column: a curve's pixels in a column
    // make one run of them.
    unsigned char &At(int x, int y) { return on[std::size_t(x) * ch + y]; }
    unsigned char At(int x, int y) const { return on[std::size_t(x) * ch + y]; }
    // The pixels x0 .. x1 by y0 .. y1, both ends in, as far as they fall in the plot.
    void MarkBox(int x0, int y0, int x1, int y1) {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, w - 1), y1 = std::min(y1, h - 1);
        if (x0 > x1 || y0 > y1) return;
        const int top = y0 / cell, rows = y1 / cell - top + 1;
        for (int x = x0 / cell; x <= x1 / cell; x++) std::memset(&At(x, top), 1, std::size_t(rows));
    }
    void Sum() {
        sum.assign(std::size_t(cw + 1) * (ch + 1), 0);
        for (int y = 0; y < ch; y++)
            for (int x = 0; x < cw; x++)
                sum[std::size_t(y + 1) * (cw + 1) + x + 1] = At(x, y) +
                                                             sum[std::size_t(y) * (cw + 1) + x + 1] +
                                                             sum[std::size_t(y + 1) * (cw + 1) + x] -
                                                             sum[std::size_t(y) * (cw + 1) + x];
    }
    // Any cell on that the box of pixels touches: looked at one by one until Sum was made
    bool Any(int x0, int y0, int bw, int bh) const {
        int x1 = x0 + bw > w ? w : x0 + bw, y1 = y0 + bh > h ? h : y0 + bh;
        if (x0 < 0) x0 = 0;
        if (y0 < 0) y0 = 0;
        if (x1 <= x0 || y1 <= y0) return false;
        // the cells from the one holding the first pixel to the one holding the last
        x0 /= cell;
        y0 /= cell;
        x1 = (x1 - 1) / cell + 1;
        y1 = (y1 - 1) / cell + 1;
        if (sum.empty()) {
            for (int y = y0; y < y1; y++)
                for (int x = x0; x < x1; x++)
                    if (At(x, y)) return true;
            return false;
        }
        auto at = [&](int x, int y) { return sum[std::size_t(y) * (cw + 1) + x]; };
        return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0) > 0;
    }
};

static void MaskSegment(void *ctx, int, double, double, double, double, INT16 c0, INT16 r0, INT16 c1, INT16 r1) {
    CURVE_MASK *m = static_cast<CURVE_MASK *>(ctx);
    // the pixels a line from end to end takes, both ends in it; those of one
    // column lie next to each other, and are marked with the pixel around
    // them as one box
    int x = c0, y = r0, top = r0, bottom = r0;
    const int ax = c1 > c0 ? c1 - c0 : c0 - c1, ay = r1 > r0 ? r1 - r0 : r0 - r1;
    const int sx = c1 > c0 ? 1 : -1, sy = r1 > r0 ? 1 : -1;
    int err = ax - ay;
    while (x != c1 || y != r1) {
        const int e2 = 2 * err;
        const bool next_column = e2 > -ay;
        if (next_column) err -= ay;
        if (e2 < ax) {
            err += ax;
            y += sy;
        }
        if (next_column) {
            m->MarkBox(x - 1, top - 1, x + 2, bottom + 2);
            x += sx;
            top = bottom = y;
        } else {
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    m->MarkBox(x - 1, top - 1, x + 2, bottom + 2);
}

static void MaskRun(void *ctx, int, double, double, double, double, INT16 c, INT16 r_top, INT16 r_bottom) {
    CURVE_MASK *m = static_cast<CURVE_MASK *>(ctx);
    const int top = r_top < -1 ? -1 : r_top, bottom = r_bottom > m->h ? m->h : r_bottom;
    if (top <= bottom) m->MarkBox(c - 1, top - 1, c + 2, bottom + 2);
}

// A point's disc and a pixel around it.
static void MaskMark(void *ctx, int, INT16, INT16, double x, double y) {
    CURVE_MASK *m = static_cast<CURVE_MASK *>(ctx);
    const double c = PixelColumnOf(*m->view, x), r = PixelRowOf(*m->view, y);
    if (c >= -3 && r >= -3 && c <= m->w + 3 && r <= m->h + 3) m->MarkBox(int(c) - 3, int(r) - 3, int(c) + 3, int(r) + 3);
}

// The legend's box to (x, y) of the plot, its lines keeping their places in it.
static void MoveLegend(PLOT_PICTURE *p, int x, int y) {
    GRID_BOX &box = p->legend_box;
    for (int i = 0; i < p->legend_count; i++) {
        p->legend_text[i].x = INT16(p->legend_text[i].x - box.x + x);
        p->legend_text[i].y = INT16(p->legend_text[i].y - box.y + y);
    }
    box.x = INT16(x);
    box.y = INT16(y);
}

// Right of the frame: where a legend stands that would cover a curve.
static void LegendOutside(PLOT_PICTURE *p) {
    p->legend_outside = LEGEND_BESIDE;
    MoveLegend(p, p->plot_w + 1 + p->gap + p->outer, 0);
}

// The legend into the first corner of the plot where it covers no curve
// (top right, top left, bottom right, bottom left); else the first free
// place along the frame's sides, nearest a corner first. False when there
// is none (the legend stays where it was).
static bool PlaceLegendInside(PLOT_PICTURE *p) {
    // a plot with no pixels has no place inside for it
    if (p->plot_w <= 0 || p->plot_h <= 0) return false;
    // nor one narrower or lower than the legend with its room from the frame
    const int inset = 6, right = p->plot_w - p->legend_box.width - inset;
    const int bottom = p->plot_h - p->legend_box.height - inset;
    if (right < 0 || bottom < 0) return false;
    CURVE_MASK mask(p->plot_w, p->plot_h);
    PLOT_STATE *st = p->state;
    mask.view = st;
    // every curve drawn: lines, undecided rows and points alike
    const CURVE_SINK sink = {MaskSegment, MaskRun, &mask, MaskRun, MaskMark};
    for (int ii = 0; ii < int(st->curves.size()); ii++)
        if (CurveShown(*st, ii)) DrawFunctionTo(st, ii, 0, st->wsize + 1, &sink);
    GRID_BOX &box = p->legend_box;
    auto free_at = [&](int x, int y) { return !mask.Any(x, y, box.width, box.height); };
    const int corners[4][2] = {{right, inset}, {inset, inset}, {right, bottom}, {inset, bottom}};
    for (const auto &c : corners)
        if (c[0] >= 0 && c[1] >= 0 && free_at(c[0], c[1])) {
            MoveLegend(p, c[0], c[1]);
            return true;
        }
    // away from each corner along its two sides, a step at a time
    mask.Sum();
    const int step = 2, far = right > bottom ? right : bottom;
    for (int d = step; d <= far; d += step) {
        const int along[8][2] = {{right - d, inset}, {inset + d, inset},  {right - d, bottom}, {inset + d, bottom},
                                 {right, inset + d}, {inset, inset + d},  {right, bottom - d}, {inset, bottom - d}};
        for (const auto &c : along)
            if (c[0] >= inset && c[0] <= right && c[1] >= inset && c[1] <= bottom && free_at(c[0], c[1])) {
                MoveLegend(p, c[0], c[1]);
                return true;
            }
    }
    return false;
}

// Inside the plot where it covers no curve, else right of the frame.
static void PlaceLegend(PLOT_PICTURE *p) {
    if (p->legend_count == 0) return;
    if (!PlaceLegendInside(p)) LegendOutside(p);
}

// Width of text as the pixel pictures draw it (UTF-8 taken to the
// toolkit's Latin-1).
static int TextWidthOf(const char *utf8, YTFont font = GRID_FONT) {
    char text[512];
    Latin1Of(utf8, text, sizeof text);
    return YTextWidth(text, font);
}

// Width of a title (title 1) or label as the output draws it.
static int TextWidthIn(const PLOT_PICTURE *p, const char *utf8, int title) {
    if (p->cell > 0) return Measured(p, utf8, title ? p->title_cell : p->cell);
    return TextWidthOf(utf8, title ? p->title_font : YTFont(GRID_FONT));
}

// The title's cell: a fifth taller than the numbers' (in the figure's own
// font, its own size).
static int TitleHeight(const PLOT_PICTURE *p, int th) {
    return p->cell > 0 ? int(std::ceil(p->title_cell - 1e-9)) : th + th / 5;
}

// Room for the widest number the grid writes: at most 7 characters, or an
// exponent form; a measured figure starts from numbers of a few digits.
static int NumberRoom(const PLOT_PICTURE *p, int measured) {
    int w = 0;
    static const char *const any[] = {"-888888", "-0.0008", "-8.8E+08"};
    if (measured) return NumberWidth(p, "-8.8");
    for (const char *widest : any) {
        const int tw = NumberWidth(p, widest);
        if (tw > w) w = tw;
    }
    return w;
}

// What a figure's margins take around its plot, for numbers of y y_w wide
// and numbers of x half x_half wide: left of and above the plot (to its
// corner), right of and below it (from its edge to the picture's).
struct FIGURE_MARGINS {
    int left, top, right, bottom;
};

static FIGURE_MARGINS MarginsOf(const PLOT_PICTURE *p, const PLOT_STATE *state, const PLOT_FIGURE *fig, int y_w,
                                int x_half) {
    const int th = CellHeight(p), tick = p->tick, gap = p->gap, outer = p->outer;
    const int right = 1 + (x_half > outer ? x_half : outer) + outer;
    if (!fig->paper) {
        // the window's look: the numbers beside the plot only with the grid
        if (!state->grid_on) return {0, 0, 0, 0};
        const int below = tick + gap > th / 2 + gap ? tick + gap : th / 2 + gap;
        return {outer + (y_w ? y_w + gap : 0) + tick + 1, outer + th / 2 + 1, right, 1 + below + th + outer};
    }
    const bool title = fig->title && *fig->title, xlabel = fig->xlabel && *fig->xlabel;
    const bool ylabel = fig->ylabel && *fig->ylabel;
    const int label_room = ylabel ? th + 2 * gap : 0;
    return {outer + label_room + y_w + gap + tick + 1, outer + (title ? TitleHeight(p, th) + 2 * gap : th / 2 + 1),
            right, 1 + tick + gap + th + (xlabel ? 2 * gap + th : 0) + outer};
}

// The figure's size in whole units of the picture.
static int Whole(double v) { return int(std::floor(v + 1e-9)); }

int PlotFigurePlotSize(const PLOT_STATE *state, const PLOT_FIGURE *fig, int *w, int *h) {
    PLOT_PICTURE p{};
    Measures(&p, fig);
    const int room = NumberRoom(&p, fig->measured);
    const FIGURE_MARGINS m = MarginsOf(&p, state, fig, room, (room + 1) / 2);
    *w = Whole(fig->width) - m.left - m.right;
    *h = Whole(fig->height) - m.top - m.bottom;
    return *w >= 2 && *h >= 2;
}

// A text's box over the plot (title, x label): the plot's width, the text
// centred in it; a text wider than the plot keeps its middle there as far
// as the edges of the picture (picture_w, 0: none yet) allow.
static GRID_BOX OverThePlot(const PLOT_PICTURE *p, const char *utf8, int title, int y, int picture_w) {
    const int th = title ? TitleHeight(p, CellHeight(p)) : CellHeight(p);
    const int tw = TextWidthIn(p, utf8, title);
    if (tw <= p->plot_w) return {INT16(p->left), INT16(y), INT16(p->plot_w), INT16(th)};
    int x = p->left + (p->plot_w - tw) / 2;
    if (picture_w > 0 && x + tw + p->outer > picture_w) x = picture_w - p->outer - tw;
    if (x < p->outer) x = p->outer;
    return {INT16(x), INT16(y), INT16(tw), INT16(th)};
}

// Everything of a layout placed in the picture moved by (dx, dy).
static void ShiftLayout(PLOT_PICTURE *p, int dx, int dy) {
    p->left += dx;
    p->top += dy;
    for (int i = 0; i < p->gx.count; i++) {
        p->bx[i].x = INT16(p->bx[i].x + dx);
        p->bx[i].y = INT16(p->bx[i].y + dy);
    }
    for (int i = 0; i < p->gy.count; i++) {
        p->by[i].x = INT16(p->by[i].x + dx);
        p->by[i].y = INT16(p->by[i].y + dy);
    }
    for (GRID_BOX *b : {&p->title_box, &p->xlabel_box, &p->ylabel_box}) {
        b->x = INT16(b->x + dx);
        b->y = INT16(b->y + dy);
    }
}

// A figure asked at a size takes it whole, when what it holds fits; a
// measured one has what it holds in the middle of it.
static void FillFigure(const PLOT_FIGURE *fig, PLOT_PICTURE *p) {
    if (fig->width <= 0) return;
    p->spare_w = Whole(fig->width) - p->width;
    p->spare_h = Whole(fig->height) - p->height;
    if (fig->measured && p->numbered) ShiftLayout(p, p->spare_w > 0 ? p->spare_w / 2 : 0, p->spare_h > 0 ? p->spare_h / 2 : 0);
    if (p->width < Whole(fig->width)) p->width = Whole(fig->width);
    if (p->height < Whole(fig->height)) p->height = Whole(fig->height);
}

// How far the numbers of x reach right of the plot's last column and
// left of its first.
static void XOverhang(const PLOT_PICTURE *p, int *right, int *left) {
    *right = *left = 0;
    for (int i = 0; i < p->gx.count; i++) {
        const int w = NumberWidth(p, p->gx.text[i]), at = Round(p->gx.pixel[i]) - w / 2;
        if (at + w - p->plot_w > *right) *right = at + w - p->plot_w;
        if (-at > *left) *left = -at;
    }
}

// The legend centred under the plot, below the numbers and the x label,
// within a figure fig_w wide; the figure grows by it.
static void LegendBelow(PLOT_PICTURE *p, int fig_w, int bottom_margin) {
    int x = p->left + (p->plot_w - p->legend_box.width) / 2;
    if (x + p->legend_box.width + p->outer > fig_w) x = fig_w - p->outer - p->legend_box.width;
    if (x < p->outer) x = p->outer;
    p->legend_outside = LEGEND_BELOW;
    MoveLegend(p, x - p->left, p->plot_h + bottom_margin - p->outer + 2 * p->gap);
    p->height += 2 * p->gap + p->legend_box.height;
}

// A measured figure's legend: inside the plot where a corner or a place
// along a side is free of curves; else under the plot, below the numbers
// and the x label, its lines in rows as wide as the figure allows, centred.
// Never shortened: a line wider than that refuses the figure.
static void MeasuredLegend(PLOT_PICTURE *p, const PLOT_FIGURE *fig, int bottom_margin) {
    if (p->legend_count == 0) return;
    if (!fig->legend_outside && PlaceLegendInside(p)) return;
    const int fig_w = fig->width > 0 ? Whole(fig->width) : p->left + p->plot_w + p->outer;
    const int room = fig_w - 2 * p->outer;
    LegendInColumns(p, room);
    if (p->legend_box.width > room) p->legend_refused = 1;
    LegendBelow(p, fig_w, bottom_margin);
}

// The legend of a figure whose margins are the same for every view: in a
// corner or along a side of the plot; else outside, beside the plot or
// under it, its lines shortened where they would not fit.
static void FixedLegend(PLOT_PICTURE *p, const PLOT_FIGURE *fig, int bottom_margin) {
    if (fig->legend_outside && p->legend_count > 0)
        LegendOutside(p);
    else
        PlaceLegend(p);
    if (!p->legend_outside || fig->width <= 0) return;
    // outside the plot of a figure of given size: beside it, lines as
    // long as half the room the plot and the legend share allow; under
    // it, in rows, where that would shorten them and under it they
    // would be longer, as far as the plot keeps half its height
    const int fig_w = Whole(fig->width);
    const int share = fig_w - p->left - 1 - p->gap - 2 * p->outer;
    Legend(p, 1 << 20);
    const int full = p->legend_text[0].width, extra = p->legend_box.width - full;
    const int beside = share / 2 - extra, below = fig_w - 2 * p->outer - extra;
    int where = fig->legend_outside;
    if (where == 0) {
        // the legend as it would stand under the plot
        Legend(p, below);
        LegendInRows(p, fig_w - 2 * p->outer);
        const int under = 2 * p->gap + p->legend_box.height;
        where = full > beside && below > beside && p->plot_h - under >= p->plot_h / 2 ? LEGEND_BELOW : LEGEND_BESIDE;
    }
    Legend(p, where == LEGEND_BELOW ? below : beside);
    LegendOutside(p);
    if (where == LEGEND_BELOW) {
        LegendInRows(p, fig_w - 2 * p->outer);
        LegendBelow(p, fig_w, bottom_margin);
    }
}

void PlotFigureLayout(PLOT_STATE *state, const PLOT_FIGURE *fig, PLOT_PICTURE *p) {
    if (!fig->paper) {
        ScreenLayout(state, state->grid_on, fig, p);
        FillFigure(fig, p);
        return;
    }
    *p = PLOT_PICTURE{};
    p->state = state;
    p->view = *state;
    p->text_width = fig->text_width;
    Measures(p, fig);
    PaperStyle(state, fig, &p->style);
    p->numbered = 1;
    p->plot_w = state->wsize + 1;
    p->plot_h = state->hsize + 1;
    p->title = fig->title && *fig->title ? fig->title : nullptr;
    p->xlabel = fig->xlabel && *fig->xlabel ? fig->xlabel : nullptr;
    p->ylabel = fig->ylabel && *fig->ylabel ? fig->ylabel : nullptr;
    const int th = CellHeight(p), gap = p->gap, outer = p->outer;
    if (p->title) {
        // the numbers' face, a fifth larger (the numbers' own where no slot
        // is left); a figure in its own font sizes it itself
        p->title_font = p->cell > 0 ? 0 : YLoadFont("Arial", INT16(TitleHeight(p, th)), 0, 0);
        if (!p->title_font) p->title_font = GRID_FONT;
    }
    // the numbers are a figure's scale: there with or without the grid's lines
    LayoutGrid(p);
    // the same room for any view (only numbers wider than any the grid
    // usually writes widen it), or measured from the numbers written
    int y_w = fig->measured ? 0 : NumberRoom(p, 0), x_half = (y_w + 1) / 2;
    WidestNumbers(p, &y_w, &x_half);
    FIGURE_MARGINS m = MarginsOf(p, state, fig, y_w, x_half);
    if (fig->measured) {
        // only what the numbers of x reach beyond the frame's corners
        int right, left;
        XOverhang(p, &right, &left);
        m.right = 1 + right + outer;
        if (outer + left > m.left) m.left = outer + left;
    }
    p->left = m.left;
    p->top = m.top;
    const int x_row = p->top + p->plot_h + 1 + p->tick + gap;
    p->height = p->top + p->plot_h + m.bottom;
    PlaceNumbers(p, x_row);
    int numbers_x = p->left - 1 - p->tick - gap;  // left edge of the widest number of y
    for (int i = 0; i < p->gy.count; i++)
        if (p->by[i].x < numbers_x) numbers_x = p->by[i].x;
    // the y label beside the numbers written, not at the far side of the
    // room kept for any; the plot stays where the fixed margin puts it
    const int label_x = numbers_x - 2 * gap - th;
    p->ylabel_box = {INT16(label_x > outer + gap ? label_x : outer + gap), INT16(p->top), INT16(th),
                     INT16(p->plot_h)};
    if (fig->measured) {
        Legend(p, 1 << 20);
        MeasuredLegend(p, fig, m.bottom);
    } else {
        Legend(p);
        FixedLegend(p, fig, m.bottom);
    }
    p->width = p->left + p->plot_w + m.right;
    if (p->legend_outside) {
        const int legend_right = p->left + p->legend_box.x + p->legend_box.width + outer;
        if (legend_right > p->width) p->width = legend_right;
    }
    // a title or label wider than the plot widens the picture, unless its
    // size is given: then it keeps within it
    const int picture_w = fig->width > 0 ? Whole(fig->width) : 0;
    if (p->title) p->title_box = OverThePlot(p, p->title, 1, outer, picture_w);
    if (p->xlabel) p->xlabel_box = OverThePlot(p, p->xlabel, 0, x_row + th + 2 * gap, picture_w);
    for (const GRID_BOX *b : {&p->title_box, &p->xlabel_box}) {
        const int need = b->x + b->width + outer;
        if (b->width > 0 && need > p->width) p->width = need;
    }
    FillFigure(fig, p);
}
