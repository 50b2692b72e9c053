// Drawing contexts: the state a primitive draws with (clip, pen, brush,
// raster operation, text colours, font, palette) on a window's surface, and
// the primitives that turn it into rasterizer calls.
#include <algorithm>
#include <cstdlib>

#include "internal.h"

// Drawing state for one window, created by plat_get_dc and freed by plat_release_dc. The defaults
// are pen and text colour 0, brush and background PLAT_RGB(255, 255, 255), copy mode and an opaque
// background. Font and palette are only pointers: the context never frees them, and whoever
// selects them must keep them alive while it is used.
struct PlatDC {
    PlatWindow window = 0;
    PlatRect clip{0, 0, 0, 0};
    // While true, `clip` is ignored and every primitive clips to the window's current client
    // rectangle, so a resize is followed without resetting the clip.
    bool whole = true;  // clip follows the surface size
    PlatColor pen = 0, brush = PLAT_RGB(255, 255, 255);
    PlatColor text = 0, bk = PLAT_RGB(255, 255, 255);
    PlatRop rop = PLAT_ROP_COPY;
    PlatBkMode bkmode = PLAT_BK_OPAQUE;
    PlatFont* font = nullptr;
    PlatPalette* palette = nullptr;
};

namespace {

// The surface and clip a primitive draws into; false when nothing can be drawn.
// The clip is kept in client pixels by the context and scaled here.
bool canvas(PlatDC* dc, Canvas* c) {
    // A null context, or one whose window has been destroyed, draws nothing, so primitives return
    // quietly instead of failing.
    if (!dc) return false;
    WindowRec* w = find_window(dc->window);
    if (!w) return false;
    const int k = g_plat.scale;
    // The clip is first cut to the client area in client pixels, then multiplied by k and cut to
    // the surface. For example, at k = 2 a clip of {1, 1, 5, 3} becomes {2, 2, 10, 6} in surface
    // pixels.
    PlatRect clip = dc->whole ? w->client() : rect_intersect(dc->clip, w->client());
    c->s = &w->surf;
    c->k = k;
    c->clip = rect_intersect({clip.left * k, clip.top * k, clip.right * k, clip.bottom * k},
                             {0, 0, w->surf.width, w->surf.height});
    return !rect_empty(c->clip);
}

// Pixel value of colour c on the surface of dc.
std::uint32_t pixel_value(const PlatDC* dc, bool indexed, PlatColor c) {
    // A palette index keeps its index in the low 16 bits. On an indexed surface it is mapped to a
    // system slot; on an XRGB surface it is looked up in the selected palette. Without a palette,
    // or past its last entry, the result is 0 (black).
    if (plat_is_palette_index(c)) {
        int i = int(c & 0xFFFF);
        if (indexed) return std::uint32_t(palette_system_index(dc->palette, i));
        if (dc->palette && i < int(dc->palette->entries.size())) {
            const PlatPaletteEntry& e = dc->palette->entries[std::size_t(i)];
            return std::uint32_t(e.red) << 16 | std::uint32_t(e.green) << 8 | e.blue;
        }
        return 0;
    }
    if (indexed) return std::uint32_t(syspal_nearest(c));
    // The byte order is swapped into XRGB: the low byte moves to bits 16–23 and the third byte to
    // the lowest, so 0x00336699 becomes 0x00996633.
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

std::uint32_t rgb_to_xrgb(int r, int g, int b) { return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b; }

}  // namespace

// ---------------------------------------------------------------- contexts

PlatDC* plat_get_dc(PlatWindow w) {
    // Returns null for an unknown window. Otherwise the caller owns the new context until it calls
    // plat_release_dc.
    if (!find_window(w)) return nullptr;
    auto* dc = new PlatDC;
    dc->window = w;
    return dc;
}

// Only the context is deleted; its font and palette are left alone.
void plat_release_dc(PlatDC* dc) { delete dc; }
PlatWindow plat_dc_window(const PlatDC* dc) { return dc ? dc->window : 0; }

void plat_dc_set_clip(PlatDC* dc, const PlatRect* r) {
    if (!dc) return;
    // Passing null returns to whole-surface clipping. An empty rectangle is stored as all zeros,
    // so canvas() then refuses every primitive.
    dc->whole = r == nullptr;
    if (r) dc->clip = rect_empty(*r) ? PlatRect{0, 0, 0, 0} : *r;
}

PlatRect plat_dc_clip(const PlatDC* dc) {
    if (!dc) return {0, 0, 0, 0};
    // With no explicit clip, this reports the client rectangle as it is now, not as it was when
    // the context was made.
    if (!dc->whole) return dc->clip;
    WindowRec* w = find_window(dc->window);
    return w ? w->client() : PlatRect{0, 0, 0, 0};
}

void plat_dc_set_pen(PlatDC* dc, PlatColor c) { if (dc) dc->pen = c; }
void plat_dc_set_brush(PlatDC* dc, PlatColor c) { if (dc) dc->brush = c; }
void plat_dc_set_rop(PlatDC* dc, PlatRop rop) { if (dc) dc->rop = rop; }
void plat_dc_set_text_color(PlatDC* dc, PlatColor c) { if (dc) dc->text = c; }
void plat_dc_set_bk_color(PlatDC* dc, PlatColor c) { if (dc) dc->bk = c; }
void plat_dc_set_bk_mode(PlatDC* dc, PlatBkMode m) { if (dc) dc->bkmode = m; }
void plat_dc_select_font(PlatDC* dc, PlatFont* f) { if (dc) dc->font = f; }

// Returns the palette that was selected before, so a caller can put it back when it is done.
PlatPalette* plat_dc_select_palette(PlatDC* dc, PlatPalette* p) {
    if (!dc) return nullptr;
    PlatPalette* old = dc->palette;
    dc->palette = p;
    return old;
}

int plat_realize_palette(PlatDC* dc) {
    if (!dc) return 0;
    int n = palette_realize(dc->palette);
    // When entries changed, every other window in the z-order gets PLAT_MSG_PALETTE_CHANGED with
    // wparam set to the realizing window. The realizing window itself gets no message.
    if (n > 0)  // other windows may want to realize theirs again
        for (PlatWindow id : g_plat.zorder)
            if (id != dc->window) {
                PlatMsg m = make_msg(id, PLAT_MSG_PALETTE_CHANGED);
                m.wparam = dc->window;
                queue_msg(m);
            }
    return n;
}

// Turns a colour into the colour the surface would actually show: the chosen system-palette colour
// on an indexed surface, or the XRGB value converted back to PlatColor.
PlatColor plat_dc_resolve(const PlatDC* dc, PlatColor c) {
    if (!dc) return 0;
    WindowRec* w = find_window(dc->window);
    bool idx = w && w->surf.indexed;
    std::uint32_t v = pixel_value(dc, idx, c);
    if (idx) return syspal_color(int(v));
    return PLAT_RGB(int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF));
}

PlatColor plat_dc_get_pixel(const PlatDC* dc, int x, int y) {
    WindowRec* w = dc ? find_window(dc->window) : nullptr;
    if (!w) return 0;
    // a client pixel is a whole block: its first surface pixel stands for it
    const int k = g_plat.scale;
    x *= k;
    y *= k;
    if (x < 0 || y < 0 || x >= w->surf.width || y >= w->surf.height) return 0;
    std::size_t i = std::size_t(y) * w->surf.width + x;
    if (w->surf.indexed) return syspal_color(w->surf.px8[i]);
    std::uint32_t v = w->surf.px32[i];
    return PLAT_RGB(int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF));
}

// ---------------------------------------------------------------- primitives

// At scale 1 the primitives go straight to the rasterizer; at a finer scale
// areas become blocks and lines a pen as wide as a client pixel.

void plat_set_pixel(PlatDC* dc, int x, int y, PlatColor col) {
    Canvas c;
    if (!canvas(dc, &c)) return;
    std::uint32_t v = pixel_value(dc, c.s->indexed, col);
    // At a finer scale, one client pixel fills a k × k block, so the result looks the same as at
    // scale 1.
    if (c.k == 1) raster_pixel(c, x, y, v, false);
    else raster_block_rect(c, x, y, 1, 1, v, false);
}

void plat_draw_line(PlatDC* dc, int x1, int y1, int x2, int y2) {
    Canvas c;
    if (!canvas(dc, &c)) return;
    std::uint32_t v = pixel_value(dc, c.s->indexed, dc->pen);
    bool xr = dc->rop == PLAT_ROP_XOR;
    if (c.k == 1) {
        raster_line(c, x1, y1, x2, y2, v, xr, true);
    } else if (x1 == x2 || y1 == y2) {  // the blocks of its pixels: the wide pen gives no more
        raster_block_rect(c, std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1, v, xr);
    } else {
        const PlatPoint p[2] = {{x1, y1}, {x2, y2}};
        raster_wide_polyline(c, p, 2, v, xr);
    }
}

void plat_draw_polyline(PlatDC* dc, const PlatPoint* pts, int n) {
    Canvas c;
    if (!canvas(dc, &c) || !pts) return;
    std::uint32_t v = pixel_value(dc, c.s->indexed, dc->pen);
    if (c.k == 1) raster_polyline(c, pts, n, v, dc->rop == PLAT_ROP_XOR);
    else raster_wide_polyline(c, pts, n, v, dc->rop == PLAT_ROP_XOR);
}

void plat_draw_box(PlatDC* dc, int x, int y, int w, int h) {
    Canvas c;
    if (!canvas(dc, &c)) return;
    std::uint32_t v = pixel_value(dc, c.s->indexed, dc->pen);
    if (c.k == 1) raster_box(c, x, y, w, h, v, dc->rop == PLAT_ROP_XOR);
    else raster_block_box(c, x, y, w, h, v, dc->rop == PLAT_ROP_XOR);
}

// A fill of a rectangle of the watched size, none of it clipped away, is
// counted (headless_watch_fills).
static void CountWatchedFill(const PlatDC* dc, int x, int y, int w, int h) {
    WindowRec* rec = find_window(dc->window);
    if (!rec || rec->watched_w <= 0 || w != rec->watched_w || h != rec->watched_h) return;
    const PlatRect r = {x, y, x + w, y + h};
    const PlatRect clip = dc->whole ? rec->client() : rect_intersect(dc->clip, rec->client());
    const PlatRect in = rect_intersect(clip, r);
    if (in.left == r.left && in.top == r.top && in.right == r.right && in.bottom == r.bottom) rec->watched_fills++;
}

void plat_fill_rect(PlatDC* dc, int x, int y, int w, int h) {
    Canvas c;
    if (!canvas(dc, &c)) return;
    // The fill is counted before drawing and uses the same clip rule as canvas(), in client
    // pixels.
    CountWatchedFill(dc, x, y, w, h);
    std::uint32_t v = pixel_value(dc, c.s->indexed, dc->brush);
    if (c.k == 1) raster_fill_rect(c, x, y, w, h, v);
    else raster_block_rect(c, x, y, w, h, v, false);
}

void plat_fill_polygon(PlatDC* dc, const PlatPoint* pts, int n) {
    Canvas c;
    if (!canvas(dc, &c) || !pts || n <= 0) return;
    // The outline needs the first point repeated at the end to close the shape, while the fill
    // takes the open list. Only the outline follows XOR; the fill always copies.
    std::vector<PlatPoint> closed(pts, pts + n);
    closed.push_back(pts[0]);
    std::uint32_t pen = pixel_value(dc, c.s->indexed, dc->pen);
    std::uint32_t brush = pixel_value(dc, c.s->indexed, dc->brush);
    if (c.k == 1) {
        raster_fill_polygon(c, pts, n, brush);
        raster_polyline(c, closed.data(), int(closed.size()), pen, dc->rop == PLAT_ROP_XOR);
    } else {
        raster_block_polygon(c, pts, n, brush);
        raster_wide_polyline(c, closed.data(), int(closed.size()), pen, dc->rop == PLAT_ROP_XOR);
    }
}

void plat_draw_ellipse(PlatDC* dc, int cx, int cy, int rx, int ry, bool filled) {
    Canvas c;
    if (!canvas(dc, &c)) return;
    std::uint32_t pen = pixel_value(dc, c.s->indexed, dc->pen);
    std::uint32_t brush = pixel_value(dc, c.s->indexed, dc->brush);
    if (c.k == 1) raster_ellipse(c, cx, cy, rx, ry, filled, brush, pen, dc->rop == PLAT_ROP_XOR);
    else raster_wide_ellipse(c, cx, cy, rx, ry, filled, brush, pen, dc->rop == PLAT_ROP_XOR);
}

void plat_draw_arc(PlatDC* dc, int cx, int cy, int r, int a1, int a2) {
    Canvas c;
    if (!canvas(dc, &c)) return;
    std::uint32_t pen = pixel_value(dc, c.s->indexed, dc->pen);
    // Arcs and pies share one rasterizer call; a pie is the same call with filling on and the
    // brush colour passed.
    if (c.k == 1) raster_arc(c, cx, cy, r, a1, a2, false, 0, pen, dc->rop == PLAT_ROP_XOR);
    else raster_wide_arc(c, cx, cy, r, a1, a2, false, 0, pen, dc->rop == PLAT_ROP_XOR);
}

void plat_draw_pie(PlatDC* dc, int cx, int cy, int r, int a1, int a2) {
    Canvas c;
    if (!canvas(dc, &c)) return;
    std::uint32_t pen = pixel_value(dc, c.s->indexed, dc->pen);
    std::uint32_t brush = pixel_value(dc, c.s->indexed, dc->brush);
    if (c.k == 1) raster_arc(c, cx, cy, r, a1, a2, true, brush, pen, dc->rop == PLAT_ROP_XOR);
    else raster_wide_arc(c, cx, cy, r, a1, a2, true, brush, pen, dc->rop == PLAT_ROP_XOR);
}

// ---------------------------------------------------------------- images

void plat_draw_dib(PlatDC* dc, const PlatDib* d, int sx, int sy, int w, int h, int dx, int dy) {
    Canvas c;
    if (!canvas(dc, &c) || !d || !d->pixels) return;
    if (d->depth != 1 && d->depth != 4 && d->depth != 8 && d->depth != 24) return;
    // row_bytes is in bytes and width × depth is in bits. For example, 10 pixels at depth 4 need
    // at least 5 bytes per row.
    if (d->row_bytes * 8 < d->width * d->depth) return;  // rows too short for the width
    // keep the source rectangle inside the image
    if (sx < 0) { w += sx; dx -= sx; sx = 0; }
    if (sy < 0) { h += sy; dy -= sy; sy = 0; }
    w = std::min(w, d->width - sx);
    h = std::min(h, d->height - sy);
    if (w <= 0 || h <= 0) return;
    bool idx = c.s->indexed;
    // colour map entries as pixel values of the surface
    std::uint32_t lut[256] = {};
    int ncolors = d->depth == 24 ? 0 : 1 << d->depth;
    for (int i = 0; i < ncolors; ++i) {
        if (!d->cmap || i >= d->cmap_size) continue;
        const std::uint8_t* q = d->cmap + 4 * i;
        lut[i] = idx ? std::uint32_t(syspal_nearest(PLAT_RGB(q[2], q[1], q[0]))) : rgb_to_xrgb(q[2], q[1], q[0]);
    }
    // each image pixel is a k x k block of the surface
    const int k = c.k;
    // The destination is computed in 64 bits so that large dx or dy times k cannot overflow before
    // it is clipped to the surface.
    const long long fx = (long long)dx * k, fy = (long long)dy * k;
    int y0 = int(std::max<long long>(fy, c.clip.top)), y1 = int(std::min<long long>(fy + (long long)h * k, c.clip.bottom));
    int x0 = int(std::max<long long>(fx, c.clip.left)), x1 = int(std::min<long long>(fx + (long long)w * k, c.clip.right));
    for (int y = y0; y < y1; ++y) {
        // y is never less than fy, so the division rounds toward the block's start. For example,
        // with k = 2, fy = 10 and y = 13, this reads image row sy + 1, found counting from the
        // bottom of the stored rows.
        int iy = sy + int((y - fy) / k);  // image row from the top; rows are stored bottom-up
        const std::uint8_t* row = d->pixels + std::size_t(d->height - 1 - iy) * d->row_bytes;
        for (int x = x0; x < x1; ++x) {
            int ix = sx + int((x - fx) / k);
            std::uint32_t v;
            switch (d->depth) {
            // At depth 1 the most significant bit is the leftmost pixel; at depth 4 the high
            // nibble is the left pixel of the pair.
            case 1: v = lut[row[ix >> 3] >> (7 - (ix & 7)) & 1]; break;
            case 4: v = lut[(ix & 1) ? row[ix >> 1] & 0x0F : row[ix >> 1] >> 4]; break;
            case 8: v = lut[row[ix]]; break;
            default: {
                const std::uint8_t* p = row + 3 * ix;
                v = idx ? std::uint32_t(syspal_nearest(PLAT_RGB(p[2], p[1], p[0]))) : rgb_to_xrgb(p[2], p[1], p[0]);
            }
            }
            std::size_t i = std::size_t(y) * c.s->width + x;
            // Image pixels are written straight to the surface: the raster operation and
            // background mode play no part here.
            if (idx) c.s->px8[i] = std::uint8_t(v); else c.s->px32[i] = v;
        }
    }
    // Only the clipped area that was actually written is marked as changed.
    if (x0 < x1 && y0 < y1) c.s->mark({x0, y0, x1, y1});
}

// ---------------------------------------------------------------- text

namespace {

// Colour fg over the pixel value d in the share a / 255 (both XRGB): each
// channel (f a + d (255 - a) + 127) / 255, red and blue side by side in one
// word; x / 255 is (x + 1 + (x >> 8)) >> 8 for every x a channel reaches.
std::uint32_t blend(std::uint32_t fg, std::uint32_t d, unsigned a) {
    // No channel sum goes above 65152, which is below 65536, so red and blue can be packed 16 bits
    // apart without a carry spilling into the other. For example, f = 200, d = 100, a = 128 gives
    // 38427, and (38427 + 1 + 150) >> 8 = 150.
    const std::uint32_t na = 255 - a;
    std::uint32_t rb = (fg & 0xFF00FF) * a + (d & 0xFF00FF) * na + 0x7F007F;
    rb = ((rb + 0x10001 + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    std::uint32_t g = ((fg >> 8 & 0xFF) * a + (d >> 8 & 0xFF) * na + 127);
    g = (g + 1 + (g >> 8)) >> 8;
    return rb | g << 8;
}

// Context for StrokeSpan: the canvas to draw on, the pen's pixel value, and the union of the spans
// written so far, which is marked dirty afterwards.
struct STROKE_INK {
    Canvas* c;
    std::uint32_t fg;
    PlatRect drawn;
};

// Called once for each horizontal span in surface pixels, with coverage 0–255. Spans are clipped
// here as well. An indexed surface has no blending, so it takes the pen only at coverage of 128 or
// more.
void StrokeSpan(void* ctx, int y, int x, int len, unsigned cover) {
    STROKE_INK* ink = static_cast<STROKE_INK*>(ctx);
    Canvas& c = *ink->c;
    const int x0 = std::max(x, c.clip.left), x1 = std::min(x + len, c.clip.right);
    if (y < c.clip.top || y >= c.clip.bottom || x0 >= x1) return;
    for (int xx = x0; xx < x1; ++xx) {
        const std::size_t k = std::size_t(y) * c.s->width + xx;
        if (c.s->indexed) {
            if (cover >= 128) c.s->px8[k] = std::uint8_t(ink->fg);
        } else {
            c.s->px32[k] = cover >= 255 ? ink->fg : blend(ink->fg, c.s->px32[k], cover);
        }
    }
    ink->drawn = rect_union(ink->drawn, {x0, y, x1, y + 1});
}

}  // namespace

void plat_draw_stroke(PlatDC* dc, const double* xy, int n, double dx, double dy, double width) {
    Canvas c;
    if (!canvas(dc, &c) || !xy || n < 1) return;
    STROKE_INK ink{&c, pixel_value(dc, c.s->indexed, dc->pen), {0, 0, 0, 0}};
    // The scale and clip are passed on so that coverage comes out in surface pixels and spans
    // outside the clip can be skipped.
    stroke_coverage(xy, n, dx, dy, c.k, width, c.clip, StrokeSpan, &ink);
    if (!rect_empty(ink.drawn)) c.s->mark(ink.drawn);
}

void plat_draw_text(PlatDC* dc, int x, int y, const char* text, int n) {
    Canvas c;
    if (!canvas(dc, &c) || !text || !dc->font) return;
    bool idx = c.s->indexed;
    std::uint32_t fg = pixel_value(dc, idx, dc->text);
    std::uint32_t bg = pixel_value(dc, idx, dc->bk);
    // the glyphs are rendered k times as large, placed where the client
    // pixels put them, and advance as they do at scale 1
    const int k = c.k;
    // The baseline is kept in surface pixels, while `pen` advances in client pixels, so the
    // spacing between glyphs matches scale 1.
    int cell = plat_font_cell_height(dc->font), base = (y + plat_font_ascent(dc->font)) * k;
    int pen = x;
    // Drawing stops at n characters or at the first NUL, whichever comes first.
    for (int i = 0; i < n && text[i]; ++i) {
        const Glyph& g = font_glyph(dc->font, static_cast<unsigned char>(text[i]), idx, k);
        if (dc->bkmode == PLAT_BK_OPAQUE) {
            // In opaque mode, each character cell is filled with the background colour, advance
            // wide and cell-height tall in client pixels, before its glyph is drawn.
            if (k == 1) raster_fill_rect(c, pen, y, g.advance, cell, bg);
            else raster_block_rect(c, pen, y, g.advance, cell, bg, false);
        }
        // The glyph's left and top offsets are added in surface pixels, since the glyph is
        // rendered at k times the size.
        int gx = pen * k + g.left, gy = base - g.top;
        int yy0 = std::max(gy, c.clip.top), yy1 = std::min(gy + g.height, c.clip.bottom);
        int xx0 = std::max(gx, c.clip.left), xx1 = std::min(gx + g.width, c.clip.right);
        for (int yy = yy0; yy < yy1; ++yy) {
            const std::uint8_t* cov = &g.cover[std::size_t(yy - gy) * g.width];
            for (int xx = xx0; xx < xx1; ++xx) {
                unsigned a = cov[xx - gx];
                if (a == 0) continue;
                std::size_t k = std::size_t(yy) * c.s->width + xx;
                if (idx) {
                    if (a >= 128) c.s->px8[k] = std::uint8_t(fg);
                } else if (a == 255) {
                    c.s->px32[k] = fg;
                } else {  // grey anti-aliasing: blend over what is there
                    c.s->px32[k] = blend(fg, c.s->px32[k], a);
                }
            }
        }
        // Only the visible part of the glyph's box is marked as changed; the pen still advances by
        // the glyph's advance even when nothing was visible.
        if (xx0 < xx1 && yy0 < yy1) c.s->mark({xx0, yy0, xx1, yy1});
        pen += g.advance;
    }
}
