// Layout of the picture of the plot alone.
#include "plot_picture.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "view.h"

// Room between the frame and its numbers, and around the whole picture.
static const int kTick = 4, kGap = 3, kOuter = 6;

static int Round(double v) { return int(std::floor(v + 0.5)); }

// Text cut to at most max_w pixels wide, an ellipsis standing for what is
// cut off (nothing at all where not even that fits).
static void Shorten(char *text, int max_w) {
    if (YTextWidth(text, GRID_FONT) <= max_w) return;
    static const char kEllipsis[] = "...";
    const int room = max_w - YTextWidth(kEllipsis, GRID_FONT);
    if (room < 0) {
        text[0] = '\0';
        return;
    }
    std::size_t keep = std::strlen(text);
    while (keep > 0) {
        keep--;
        const char saved = text[keep];
        text[keep] = '\0';
        const int w = YTextWidth(text, GRID_FONT);
        text[keep] = saved;
        if (w <= room) break;
    }
    std::memcpy(text + keep, kEllipsis, sizeof kEllipsis);
}

static void Legend(PLOT_PICTURE *p) {
    p->legend_count = 0;
    for (int ii = 0; ii < CURVE_COUNT; ii++) {
        if (!CurveShown(ii)) continue;
        int n = p->legend_count++;
        p->legend_ii[n] = ii;
        std::snprintf(p->legend[n], sizeof p->legend[n], "%s = %s", curve_table[ii].caption,
                      YEditValue(curve_table[ii].field));
    }
    if (p->legend_count == 0) return;
    const int th = YTextHeight("0", GRID_FONT), pad = 4, inset = 6;
    p->legend_sample = 2 * th;
    // a line too long for the plot is shortened; its sample stays
    const int room = p->plot_w - 2 * inset - (pad + p->legend_sample + pad + pad);
    int text_w = 0;
    for (int i = 0; i < p->legend_count; i++) {
        Shorten(p->legend[i], room > 0 ? room : 0);
        int w = YTextWidth(p->legend[i], GRID_FONT);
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

void PlotPictureLayout(int numbered, PLOT_PICTURE *p) {
    std::memset(p, 0, sizeof *p);
    p->numbered = numbered;
    p->plot_w = wsize + 1;
    p->plot_h = hsize + 1;
    p->tick = kTick;
    if (grid_on) GridForView(&p->gx, &p->gy);
    if (!numbered) {
        p->width = p->plot_w;
        p->height = p->plot_h;
        return;
    }
    const int th = YTextHeight("0", GRID_FONT);
    int y_w = 0, x_half = 0;
    for (int i = 0; i < p->gy.count; i++) {
        int w = YTextWidth(p->gy.text[i], GRID_FONT);
        if (w > y_w) y_w = w;
    }
    for (int i = 0; i < p->gx.count; i++) {
        int w = YTextWidth(p->gx.text[i], GRID_FONT);
        if ((w + 1) / 2 > x_half) x_half = (w + 1) / 2;
    }
    // the frame is one pixel outside the plot; ticks and numbers beyond it
    p->left = kOuter + (y_w ? y_w + kGap : 0) + kTick + 1;
    p->top = kOuter + th / 2 + 1;
    // numbers of x start below those of y that stand at the lowest rows
    const int x_row = p->top + p->plot_h + 1 + (kTick + kGap > th / 2 + kGap ? kTick + kGap : th / 2 + kGap);
    p->width = p->left + p->plot_w + 1 + (x_half > kOuter ? x_half : kOuter) + kOuter;
    p->height = x_row + th + kOuter;
    for (int i = 0; i < p->gx.count; i++) {
        int w = YTextWidth(p->gx.text[i], GRID_FONT);
        p->bx[i] = {INT16(p->left + Round(p->gx.pixel[i]) - w / 2), INT16(x_row), INT16(w), INT16(th)};
    }
    for (int i = 0; i < p->gy.count; i++) {
        int w = YTextWidth(p->gy.text[i], GRID_FONT);
        int row = p->top + hsize - Round(p->gy.pixel[i]);
        p->by[i] = {INT16(p->left - 1 - kTick - kGap - w), INT16(row - th / 2), INT16(w), INT16(th)};
    }
    Legend(p);
}
