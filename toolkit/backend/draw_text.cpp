// Text on the drawing target: plain and on its own background, aligned in a box.
#include <cstring>

#include "backend/colors.h"
#include "backend/draw.h"
#include "backend/fonts.h"

namespace {

// Length to draw: n, kept within the string.
int clamp_length(const char *text, int n) {
    // A negative n draws nothing and n past the end draws the whole string: for "abc", 5 gives 3
    // and -1 gives 0.
    int len = int(std::strlen(text));
    return n < 0 ? 0 : n > len ? len : n;
}

// Top-left corner of n characters aligned in the box; a negative free room
// lets the text overhang the box (the clip limits it).
void aligned_origin(int x, int y, int width, int height, const char *text, YTFont font, int n,
                    INT16 alignment, int *ox, int *oy) {
    INT16 text_width;
    TextExtent(text, font, n, &text_width, nullptr);
    // Only the n characters drawn are measured; with width 100 and 40 pixels of text, right
    // alignment starts at x + 60 and centring at x + 30.
    int free = width - text_width;
    *ox = alignment == 1 ? x + free : alignment == 2 ? x + free / 2 : x;
    *oy = y + (height - YTextHeight(text, font)) / 2;
}

}  // namespace

// Font, colour and transparent mode are set on every call because nothing here caches them;
// without an open target or with null text nothing is drawn.
void PutText(int x, int y, const char *text, YTFont font, YTColor color, int n) {
    PlatDC *dc = draw_target.dc;
    if (!dc || !text) return;
    plat_dc_select_font(dc, FontHandle(font));
    plat_dc_set_text_color(dc, PlatformColor(color));
    plat_dc_set_bk_mode(dc, PLAT_BK_TRANSPARENT);
    plat_draw_text(dc, x, y, text, n);
}

void PutBGText(int x, int y, const char *text, YTFont font, YTColor bg, YTColor fg, int n) {
    PlatDC *dc = draw_target.dc;
    if (!dc || !text) return;
    plat_dc_set_text_color(dc, PlatformColor(fg));
    plat_dc_set_bk_color(dc, PlatformColor(bg));
    plat_dc_select_font(dc, FontHandle(font));
    // Opaque mode makes the platform fill each cell with the background colour set above.
    plat_dc_set_bk_mode(dc, PLAT_BK_OPAQUE);
    plat_draw_text(dc, x, y, text, n);
}

void vDrawNText(int x, int y, int width, int height, const char *text, YTFont font, YTColor color,
                INT16 alignment, int n) {
    if (!text) return;
    // Clamping before measuring keeps the aligned width equal to what PutText draws.
    n = clamp_length(text, n);
    int ox, oy;
    aligned_origin(x, y, width, height, text, font, n, alignment, &ox, &oy);
    PutText(ox, oy, text, font, color, n);
}

void vDrawText(int x, int y, int width, int height, const char *text, YTFont font, YTColor color,
               INT16 alignment) {
    // Null text is tested here because strlen needs a string.
    if (text) vDrawNText(x, y, width, height, text, font, color, alignment, int(std::strlen(text)));
}

void vDrawBGNText(int x, int y, int width, int height, const char *text, YTFont font, YTColor bg,
                  YTColor fg, INT16 alignment, int n) {
    if (!text) return;
    n = clamp_length(text, n);
    int ox, oy;
    aligned_origin(x, y, width, height, text, font, n, alignment, &ox, &oy);
    PutBGText(ox, oy, text, font, bg, fg, n);
}

void vDrawBGText(int x, int y, int width, int height, const char *text, YTFont font, YTColor bg,
                 YTColor fg, INT16 alignment) {
    if (text) vDrawBGNText(x, y, width, height, text, font, bg, fg, alignment, int(std::strlen(text)));
}
