// Colours: the shared colour table and logical palette of palette displays,
// private animation cells, shades, and what the display is.
#include "backend/colors.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "backend/draw.h"

namespace {

// A logical palette record: version, entry count, then the entries.
struct LOG_PALETTE {
    CARD16 version;
    CARD16 n_entries;
    PlatPaletteEntry entries[256];
};

// colour table state, from InitColors to TermColors
CARD16 palette_mode = 0;  // 1 when the display has a palette
// Capped at 24 by InitColors, so the 1 << n_planes that can become n_colors fits in INT32.
INT16 n_planes = 24;      // bits per pixel, at most 24
// The display's palette size when it reports one, else 1 << n_planes; for example, a display
// without a palette at 16 bits per pixel gives 65536.
INT32 n_colors = 1 << 24;
LOG_PALETTE log_palette;
// The logical palette's entries double as the colour table, so each change made here is what
// ColorPaletteWrite hands to the platform palette.
PlatPaletteEntry *const rgbc = log_palette.entries;  // the colour table
// An allocated cell holds a count of 1; YFreeColor never lowers it, and only YFreeCell resets it.
INT32 ref_count[256];                                // holders per entry; 0 = free
PlatPalette *hpal = nullptr;                         // null on displays without a palette
YTColor black_color = 0, white_color = 0;

// An index is usable only when it fits both 256-entry arrays and lies among the display's colours;
// for example, with n_colors 16, index 20 is refused.
bool in_table(INT32 i) { return i >= 0 && i < 256 && i < n_colors; }

// Realizes the palette where the toolkit is drawing; with no target open the
// active window stands in for the screen context.
void realize_for_drawing() {
    Window w = draw_target.act_win ? draw_target.act_win : plat_active_window();
    RealizeColorPalette(w);
}

}  // namespace

// ---------------------------------------------------------------- start and stop

void InitColors() {
    // Cleared before black and white are allocated, so on a palette display black takes entry 0
    // and white entry 1.
    std::memset(ref_count, 0, sizeof ref_count);
    std::memset(&log_palette, 0, sizeof log_palette);
    int size = plat_palette_size();
    n_planes = INT16(std::min(plat_bits_per_pixel(), 24));
    n_colors = size != 0 ? size : INT32(1) << n_planes;
    palette_mode = size > 0 ? 1 : 0;
    // Drops a palette left by an earlier InitColors that had no TermColors between.
    if (hpal) plat_palette_destroy(hpal);
    hpal = nullptr;
    if (size != 0) {
        log_palette.version = 0x300;
        log_palette.n_entries = CARD16(std::min(n_colors, INT32(256)));
        // Created with all entries zero; entries are filled one at a time as colours are
        // allocated.
        hpal = plat_palette_create(log_palette.entries, log_palette.n_entries);
    }
    // Allocated only after hpal exists, because on a palette display YAllocColor writes the new
    // entry through it.
    black_color = YAllocColor(0, 0, 0);
    white_color = YAllocColor(255, 255, 255);
}

void TermColors() {
    plat_palette_destroy(hpal);
    hpal = nullptr;
    palette_mode = 0;
    std::memset(ref_count, 0, sizeof ref_count);
    std::memset(&log_palette, 0, sizeof log_palette);
    black_color = white_color = 0;
}

// ---------------------------------------------------------------- conversion

PlatColor PlatformColor(YTColor c) { return hpal ? PLAT_PALETTE_INDEX(int(c & 0xFFFF)) : PlatColor(c); }

PlatPalette *ColorPalette() { return hpal; }

INT16 RealizeColorPalette(Window w) {
    if (!hpal) return 0;
    PlatDC *dc = plat_get_dc(w);
    if (!dc) return 0;
    // The old palette is put back before the context is released, so the context returns as it
    // came.
    PlatPalette *old = plat_dc_select_palette(dc, hpal);
    int n = plat_realize_palette(dc);
    plat_dc_select_palette(dc, old);
    plat_release_dc(dc);
    return INT16(n);
}

// ---------------------------------------------------------------- the table

INT16 FindColorEntry(CARD8 red, CARD8 green, CARD8 blue, INT16 *index, INT16 *free_index) {
    INT16 found = 0, match = -1, free = -1;
    // Stops early once a match is found and a free entry is known. Before a match it runs on to
    // the end of the table, so a free entry seen first never ends the search.
    for (INT32 i = 0; i < n_colors && i < 256 && (!found || free < 0); ++i) {
        const PlatPaletteEntry &e = rgbc[i];
        if (e.flags & COLOR_CELL) continue;  // cells are never shared
        if (ref_count[i] == 0) {
            if (free < 0) free = INT16(i);
        } else if (!found && e.red == red && e.green == green && e.blue == blue) {
            // The caller now holds this reference and gives it back with YFreeColor.
            ++ref_count[i];
            found = 1;
            match = INT16(i);
        }
    }
    if (index) *index = match;
    if (free_index) *free_index = free;
    return found;
}

bool ColorEntryFree(INT16 i) { return in_table(i) && ref_count[i] == 0 && !(rgbc[i].flags & COLOR_CELL); }

void ColorEntrySet(INT16 i, CARD8 red, CARD8 green, CARD8 blue) {
    if (!in_table(i)) return;
    rgbc[i] = PlatPaletteEntry{red, green, blue, 0};
    ref_count[i] = 1;
}

void ColorPaletteWrite(INT16 first, INT16 n) {
    if (!hpal || first < 0 || n <= 0) return;
    // Keeps the write inside the table; for example, first 250 with n 10 on a 256-entry palette
    // gives n 6, and any first beyond the table gives n <= 0.
    n = INT16(std::min<INT32>(n, std::min<INT32>(n_colors, 256) - first));
    if (n <= 0) return;
    // the entries go in before realizing, so the new colours are mapped now
    plat_palette_set_entries(hpal, first, n, &rgbc[first]);
    // Realizing maps the new entries now rather than at the window's next palette message.
    realize_for_drawing();
}

YTColor NearestColorEntry(CARD8 red, CARD8 green, CARD8 blue) {
    int i = plat_palette_nearest_index(hpal, PLAT_RGB(red, green, blue));
    // The shared neighbour gains a holder, so a later YFreeColor balances it.
    if (in_table(i)) ++ref_count[i];
    return YTColor(i);
}

INT32 ColorRefCount(YTColor color) {
    if (!palette_mode || color >= 256) return 0;
    return ref_count[color];
}

YTColor ReAllocColor(YTColor color) {
    if (palette_mode && color < 256) ++ref_count[color];
    return color;
}

// ---------------------------------------------------------------- public colours

YTColor YAllocColor(CARD8 red, CARD8 green, CARD8 blue) {
    // Without a palette there is no table and no counting: the platform's packed colour is the
    // YTColor.
    if (!palette_mode) return plat_nearest_color(PLAT_RGB(red, green, blue));
    INT16 match, free;
    if (FindColorEntry(red, green, blue, &match, &free)) return YTColor(match);
    // The table is full, so the colour is not added. The nearest existing entry is shared instead
    // and its count raised.
    if (free < 0) return NearestColorEntry(red, green, blue);  // full: share a neighbour
    ColorEntrySet(free, red, green, blue);
    ColorPaletteWrite(free, 1);
    return YTColor(free);
}

void YFreeColor(YTColor color) {
    if (!palette_mode) return;
    INT16 i = INT16(color & 0xFFFF);
    if (i < 0 || i >= 256 || ref_count[i] == 0) {
        // An index outside the table has no entry to show, so the message reports 0 for each
        // component.
        bool known = i >= 0 && i < 256;  // outside the table there is no colour to show
        char text[128];
        std::snprintf(text, sizeof text, "Error in FreeColor: %d\nRed: %d\nGreen: %d\nBlue: %d", i,
                      known ? rgbc[i].red : 0, known ? rgbc[i].green : 0, known ? rgbc[i].blue : 0);
        plat_message_box("ERRORE", text);
        return;
    }
    // A cell keeps its count, so freeing it as a colour leaves it allocated.
    if (!(rgbc[i].flags & COLOR_CELL)) --ref_count[i];
}

YTColor YAllocCell(CARD8 red, CARD8 green, CARD8 blue) {
    if (!palette_mode) return 0;
    INT32 i = 0;
    while (i < n_colors && i < 256 && ref_count[i] != 0) ++i;
    // No free entry is left in the table.
    if (!in_table(i)) return 0;
    ref_count[i] = 1;
    rgbc[i] = PlatPaletteEntry{red, green, blue, COLOR_CELL};
    ColorPaletteWrite(INT16(i), 1);
    return YTColor(i);
}

void YFreeCell(YTColor cell) {
    // Only cells are reset, and the platform palette entry is left as it was.
    if (!palette_mode || cell >= 256 || !(rgbc[cell].flags & COLOR_CELL)) return;
    rgbc[cell].flags = 0;
    ref_count[cell] = 0;
}

void YSetCellColor(YTColor cell, CARD8 red, CARD8 green, CARD8 blue) {
    if (!palette_mode || !in_table(INT32(cell))) return;
    PlatPaletteEntry &e = rgbc[cell];
    e.red = red;
    e.green = green;
    e.blue = blue;
    // The platform entry changes in place, without realizing the palette again.
    plat_palette_animate(hpal, int(cell), 1, &e);
}

void YQueryColor(YTColor color, CARD16 *red, CARD16 *green, CARD16 *blue) {
    CARD16 r = 0, g = 0, b = 0;
    if (palette_mode) {
        // The index is in the low 16 bits, the same ones PlatformColor passes to the platform.
        CARD32 i = color & 0xFFFF;
        if (i < 256) {
            r = rgbc[i].red;
            g = rgbc[i].green;
            b = rgbc[i].blue;
        }
    } else {
        // Packed layout: red in the lowest byte, green next, blue above.
        r = CARD16(color & 0xFF);
        g = CARD16(color >> 8 & 0xFF);
        b = CARD16(color >> 16 & 0xFF);
    }
    if (red) *red = r;
    if (green) *green = g;
    if (blue) *blue = b;
}

YTColor YAllocShiftColor(YTColor color, INT16 percent) {
    CARD16 r, g, b;
    YQueryColor(color, &r, &g, &b);
    // scale, clip, and spill what a saturated component lost into the others
    INT32 rs = INT32(r) * percent / 100, gs = INT32(g) * percent / 100, bs = INT32(b) * percent / 100;
    INT32 rc = std::min(rs, 255), gc = std::min(gs, 255), bc = std::min(bs, 255);
    INT32 er = rs - rc, eg = gs - gc, eb = bs - bc;
    INT32 rr = rc + (eg + eb) * (255 - rc) / 255;
    INT32 gg = gc + (er + eb) * (255 - gc) / 255;
    INT32 bb = bc + (er + eg) * (255 - bc) / 255;
    // A negative percent makes negative components, which clip to 0.
    auto clip = [](INT32 v) { return CARD8(std::clamp(v, 0, 255)); };
    return YAllocColor(clip(rr), clip(gg), clip(bb));
}

// ---------------------------------------------------------------- the display

YTColor YBlackColor() { return black_color; }
YTColor YWhiteColor() { return white_color; }
INT16 YPaletteMode() { return INT16(palette_mode); }
INT16 YGetNPlanes() { return n_planes; }
INT32 YGetNColors() { return n_colors; }

INT16 YGetScreenWidth() {
    int w = 0, h = 0;
    // Each screen-size call asks the platform afresh and truncates the result to INT16.
    plat_screen_size(&w, &h);
    return INT16(w);
}

INT16 YGetScreenHeight() {
    int w = 0, h = 0;
    plat_screen_size(&w, &h);
    return INT16(h);
}
