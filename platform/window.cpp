// Windows: creation, z-order, activation and focus, capture, invalid
// rectangles, paint bracketing, scrolling, cursors and presenting.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "internal.h"

// The one record every function here reads and changes; zorder lists window ids from bottom to
// top, so its last entry is the topmost window.
PlatState g_plat;

// Id 0 never names a window; an unknown or destroyed id gives null, which is how each public call
// below turns a stale handle into a no-op. The pointer lives as long as the map entry.
WindowRec* find_window(PlatWindow w) {
    if (w == 0) return nullptr;
    auto it = g_plat.windows.find(w);
    return it == g_plat.windows.end() ? nullptr : it->second.get();
}

namespace {

// Fills a message of the given kind with a position and wparam and hands it to plat_send_message,
// returning its result; activate_window chooses between this and queue_msg.
std::intptr_t send(PlatWindow w, PlatMsgKind kind, int x = 0, int y = 0, std::uint32_t wparam = 0) {
    PlatMsg m = make_msg(w, kind);
    m.x = x;
    m.y = y;
    m.wparam = wparam;
    return plat_send_message(&m);
}

// Topmost visible window other than `except`, or 0.
PlatWindow top_visible(PlatWindow except) {
    // Walks from the top of the stack down, so the first visible match is the topmost one.
    for (auto it = g_plat.zorder.rbegin(); it != g_plat.zorder.rend(); ++it) {
        WindowRec* w = find_window(*it);
        if (w && w->visible && *it != except) return *it;
    }
    return 0;
}

// Puts w on top, and the windows it owns above it, in their order.
void to_top(PlatWindow w) {
    // Removing before push_back keeps each id in zorder once.
    auto& z = g_plat.zorder;
    z.erase(std::remove(z.begin(), z.end(), w), z.end());
    z.push_back(w);
    // Owned windows are collected first because each recursive to_top edits z, which would upset a
    // loop still running over it. Example: z = [A, C, B] with B owning A; to_top(B) gives [A, C,
    // B], then to_top(A) gives [C, B, A]. The recursion ends because plat_window_set_owner refuses
    // owner cycles.
    std::vector<PlatWindow> owned;
    for (PlatWindow id : z) {
        WindowRec* r = find_window(id);
        if (r && r->owner == w) owned.push_back(id);
    }
    for (PlatWindow id : owned) to_top(id);
}

// Cascade for windows created without a position.
int cascade = 0;

// Whether a window has been painted yet, and whether the program is to end
// right after its first painted frame is shown (YALO_EXIT_AT_FIRST_FRAME=1,
// for timing the start-up from outside).
bool painted = false;
bool exit_at_first_frame() {
    // The variable is read once and the answer kept for every later call.
    static const bool on = [] {
        const char* v = std::getenv("YALO_EXIT_AT_FIRST_FRAME");
        return v && std::strcmp(v, "1") == 0;
    }();
    return on;
}

}  // namespace

// The most pixel memory one window may take (4 bytes a pixel at the
// display's scale): a plot of 8000x8000 in its window fits at scale 1 and 2.
const std::uint64_t kSurfaceLimit = std::uint64_t(2) << 30;

// The byte count is formed in 64 bits from sizes clamped at 0, so a large or negative size cannot
// wrap. Example: 8000x8000 at scale 2 is 8000*8000*2*2*4 = 1,024,000,000 bytes, under the 2 GiB
// limit. Going over the limit or running out of memory ends the process with a message instead of
// returning.
void resize_surface(Surface& surf, int width, int height, bool keep) {
    const int k = g_plat.scale;
    const std::uint64_t bytes = std::uint64_t(std::max(width, 0)) * std::uint64_t(std::max(height, 0)) * k * k * 4;
    // Rounds up to whole megabytes for the message, so 1 byte shows as 1 MB.
    const unsigned long long mb = (bytes + (1u << 20) - 1) >> 20;
    // a display that keeps no pixels needs none, however large the window
    if (bytes > kSurfaceLimit && !g_plat.no_pixels) {
        std::fprintf(stderr,
                     "yalo: a window of %dx%d pixels at scale %d would need %llu MB, more than the %llu MB "
                     "a window may take\n",
                     width, height, k, mb, static_cast<unsigned long long>(kSurfaceLimit >> 20));
        std::exit(1);
    }
    try {
        // Without pixels the surface is kept at 0x0 whatever the window's size; otherwise it is k
        // times the logical size each way.
        if (g_plat.no_pixels) surf.resize(0, 0, g_plat.palette_display, false);
        else surf.resize(width * k, height * k, g_plat.palette_display, keep);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "yalo: not enough memory for a window of %dx%d pixels at scale %d (%llu MB)\n", width,
                     height, k, mb);
        std::exit(1);
    }
}

// Focus and active always move together here. The old window gets FOCUS_OUT before the new one
// gets FOCUS_IN; a window already holding focus but not active gets only FOCUS_IN. send_now picks
// immediate sending over queueing, and deliver skips 0 and ids that no longer exist.
void activate_window(PlatWindow w, bool send_now) {
    if (w == g_plat.focus && w == g_plat.active) return;
    PlatWindow old = g_plat.focus;
    g_plat.focus = g_plat.active = w;
    auto deliver = [&](PlatWindow target, PlatMsgKind kind) {
        if (!target || !find_window(target)) return;
        if (send_now) send(target, kind);
        else queue_msg(make_msg(target, kind));
    };
    if (old != w) deliver(old, PLAT_MSG_FOCUS_OUT);
    deliver(w, PLAT_MSG_FOCUS_IN);
}

// The window that had the keyboard went away: the next one takes it, in the
// window system too, which without a window manager hands it to nobody.
void pass_focus_to(PlatWindow next) {
    activate_window(next, true);
    // Checked again because the focus messages just sent may have destroyed next.
    if (find_window(next)) g_plat.backend->window_show(g_plat.backend, next, true);
}

// ---------------------------------------------------------------- windows

PlatWindow plat_window_create(const PlatWindowDesc* d) {
    // Returns 0 with no backend or no description; an id taken from next_id is not reused even
    // when the backend then refuses the window.
    if (!g_plat.backend || !d) return 0;
    auto rec = std::make_unique<WindowRec>();
    rec->id = g_plat.next_id++;
    rec->title = d->title ? d->title : "";
    rec->flags = d->flags;
    rec->proc = d->proc;
    rec->user = d->user;
    int sw, sh;
    plat_screen_size(&sw, &sh);
    // A default size is 640x480 shrunk to fit the screen; a negative size becomes 0.
    int w = d->width == PLAT_DEFAULT ? std::min(640, sw) : std::max(d->width, 0);
    int h = d->height == PLAT_DEFAULT ? std::min(480, sh) : std::max(d->height, 0);
    int x = d->x, y = d->y;
    // If either coordinate is default, both come from the cascade: 32, 56, ... up to 32+24*7 =
    // 200, then back to 32.
    if (x == PLAT_DEFAULT || y == PLAT_DEFAULT) {
        x = 32 + 24 * (cascade % 8);
        y = 32 + 24 * (cascade % 8);
        ++cascade;
    }
    // Rectangles are half-open: right and bottom lie just outside the window.
    rec->rect = {x, y, x + w, y + h};
    // The surface exists before the backend sees the window; if the backend refuses, the record,
    // surface included, is freed on return.
    resize_surface(rec->surf, w, h, false);
    PlatWindow id = rec->id;
    if (!g_plat.backend->window_create(g_plat.backend, id, rec->title.c_str(), rec->flags, rec->rect))
        return 0;
    // Only an accepted window enters the map and the top of zorder; it stays hidden until
    // plat_window_show.
    g_plat.windows[id] = std::move(rec);
    g_plat.zorder.push_back(id);
    return id;
}

void plat_window_destroy(PlatWindow w) {
    WindowRec* r = find_window(w);
    if (!r) return;
    // DESTROY goes out while the record still exists, so its handler can still query the window.
    send(w, PLAT_MSG_DESTROY);
    if (g_plat.capture == w) plat_release_capture();
    // Whether it held focus is noted now, because the id must be cleared from focus and active
    // once the record is gone.
    bool had_focus = g_plat.focus == w || g_plat.active == w;
    if (g_plat.clip_owner == w) g_plat.clip_owner = 0;
    g_plat.backend->window_destroy(g_plat.backend, w);
    auto& z = g_plat.zorder;
    z.erase(std::remove(z.begin(), z.end(), w), z.end());
    g_plat.windows.erase(w);
    // Owned windows are not destroyed with their owner; they just lose it.
    for (auto& [id, rec] : g_plat.windows)
        if (rec->owner == w) rec->owner = 0;
    // drop what is still queued for it
    auto& q = g_plat.queue;
    q.erase(std::remove_if(q.begin(), q.end(), [w](const PlatMsg& m) { return m.window == w; }), q.end());
    if (had_focus) {
        // Cleared first so that, when no visible window remains, focus does not keep the dead id.
        g_plat.focus = g_plat.active = 0;
        if (PlatWindow next = top_visible(0)) pass_focus_to(next);
    }
}

bool plat_window_exists(PlatWindow w) { return find_window(w) != nullptr; }
void* plat_window_user(PlatWindow w) {
    WindowRec* r = find_window(w);
    return r ? r->user : nullptr;
}

void plat_window_show(PlatWindow w, bool activate, bool keep_order) {
    WindowRec* r = find_window(w);
    if (!r) return;
    // Raising is skipped only for a window already visible and asked to keep its place.
    bool was = r->visible;
    r->visible = true;
    if (!keep_order || !was) to_top(w);
    if (!was) {
        // On first showing the whole client area is invalid and the whole surface dirty, so the
        // next paint and present cover every pixel.
        r->invalid = r->client();
        r->surf.mark({0, 0, r->surf.width, r->surf.height});
        ++g_plat.activity;
    }
    g_plat.backend->window_show(g_plat.backend, w, activate);
    if (activate) activate_window(w, true);
}

void plat_window_hide(PlatWindow w) {
    WindowRec* r = find_window(w);
    if (!r || !r->visible) return;
    r->visible = false;
    g_plat.backend->window_hide(g_plat.backend, w);
    if (g_plat.capture == w) plat_release_capture();
    // Focus goes to the topmost other visible window, which also sends FOCUS_OUT to w; with none
    // left, w gets FOCUS_OUT directly.
    if (g_plat.active == w || g_plat.focus == w) {
        PlatWindow next = top_visible(w);
        if (next) {
            pass_focus_to(next);
        } else {
            g_plat.focus = g_plat.active = 0;
            send(w, PLAT_MSG_FOCUS_OUT);
        }
    }
}

bool plat_window_visible(PlatWindow w) {
    WindowRec* r = find_window(w);
    return r && r->visible;
}

void plat_window_move(PlatWindow w, int x, int y, int width, int height) {
    WindowRec* r = find_window(w);
    if (!r) return;
    // The rect is stored even when nothing changed; the comparison below only decides what else
    // happens.
    width = std::max(width, 0);
    height = std::max(height, 0);
    PlatRect old = r->rect;
    r->rect = {x, y, x + width, y + height};
    bool moved = old.left != x || old.top != y;
    bool sized = old.right - old.left != width || old.bottom - old.top != height;
    if (!moved && !sized) return;
    if (sized) {
        // a hidden window is painted whole when it shows: nothing to keep
        resize_surface(r->surf, width, height, r->visible);
        // The whole new client area, in client coordinates, must be painted again.
        r->invalid = {0, 0, width, height};
        ++g_plat.activity;
    }
    g_plat.backend->window_move(g_plat.backend, w, r->rect);
    if (moved) send(w, PLAT_MSG_MOVE, x, y);
    // The MOVE handler may have destroyed the window; SIZE goes only to a window that still
    // exists.
    if (sized && find_window(w)) send(w, PLAT_MSG_SIZE, width, height);
}

void plat_window_set_min_size(PlatWindow w, int width, int height) {
    WindowRec* r = find_window(w);
    if (!r) return;
    r->min_width = std::max(width, 0);
    r->min_height = std::max(height, 0);
    // The backend hook is optional; the sizes are kept here either way.
    if (g_plat.backend->window_set_min_size)
        g_plat.backend->window_set_min_size(g_plat.backend, w, r->min_width, r->min_height);
}

PlatPoint plat_window_min_size(PlatWindow w) {
    WindowRec* r = find_window(w);
    return r ? PlatPoint{r->min_width, r->min_height} : PlatPoint{0, 0};
}

PlatRect plat_window_rect(PlatWindow w) {
    WindowRec* r = find_window(w);
    return r ? r->rect : PlatRect{0, 0, 0, 0};
}

void plat_window_set_title(PlatWindow w, const char* title) {
    WindowRec* r = find_window(w);
    if (!r) return;
    r->title = title ? title : "";
    g_plat.backend->window_set_title(g_plat.backend, w, r->title.c_str());
}

// Copies at most cap-1 bytes and always ends with a 0, returning the length copied: title "Plot"
// with cap 3 gives "Pl" and 2. An unknown window yields an empty string; a null buffer or cap <= 0
// writes nothing.
int plat_window_title(PlatWindow w, char* buf, int cap) {
    WindowRec* r = find_window(w);
    if (!buf || cap <= 0) return 0;
    int n = r ? std::min(int(r->title.size()), cap - 1) : 0;
    if (n > 0) std::memcpy(buf, r->title.data(), std::size_t(n));
    buf[n] = 0;
    return n;
}

void plat_window_raise(PlatWindow w) {
    if (!find_window(w)) return;
    to_top(w);
    g_plat.backend->window_raise(g_plat.backend, w);
}

void plat_window_set_owner(PlatWindow w, PlatWindow owner, bool modal) {
    WindowRec* r = find_window(w);
    // Owner 0 detaches w; an unknown owner or w itself is refused.
    if (!r || owner == w || (owner && !find_window(owner))) return;
    // no window may end up above itself
    for (WindowRec* o = find_window(owner); o; o = find_window(o->owner))
        if (o->id == w) return;
    r->owner = owner;
    if (g_plat.backend->window_set_owner) g_plat.backend->window_set_owner(g_plat.backend, w, owner, modal);
}

PlatWindow plat_window_owner(PlatWindow w) {
    WindowRec* r = find_window(w);
    return r ? r->owner : 0;
}

// Returns the number of visible windows, bottom to top, even when that exceeds cap, so a caller
// can size a buffer; out may be null to count only.
int plat_window_zorder(PlatWindow* out, int cap) {
    int n = 0;
    for (PlatWindow id : g_plat.zorder) {
        WindowRec* r = find_window(id);
        if (!r || !r->visible) continue;
        if (out && n < cap) out[n] = id;
        ++n;
    }
    return n;
}

// The topmost visible window whose half-open rect holds the point.
PlatWindow plat_window_at(int x, int y) {
    for (auto it = g_plat.zorder.rbegin(); it != g_plat.zorder.rend(); ++it) {
        WindowRec* r = find_window(*it);
        if (r && r->visible && x >= r->rect.left && x < r->rect.right && y >= r->rect.top && y < r->rect.bottom)
            return *it;
    }
    return 0;
}

PlatWindow plat_active_window() { return g_plat.active; }
int plat_scale() { return g_plat.scale; }
PlatWindow plat_focus_window() { return g_plat.focus; }

void plat_set_focus(PlatWindow w) {
    // A nonzero unknown id is ignored; 0 drops keyboard focus but leaves the active window as it
    // is.
    if (w && !find_window(w)) return;
    if (!w) {
        PlatWindow old = g_plat.focus;
        g_plat.focus = 0;
        if (old) send(old, PLAT_MSG_FOCUS_OUT);
        return;
    }
    activate_window(w, true);
}

void plat_set_capture(PlatWindow w) {
    if (!find_window(w)) return;
    g_plat.capture = w;
    g_plat.backend->set_capture(g_plat.backend, w);
}

void plat_release_capture() {
    if (!g_plat.capture) return;
    g_plat.capture = 0;
    // Tolerates a missing backend, so it can run during teardown.
    if (g_plat.backend) g_plat.backend->set_capture(g_plat.backend, 0);
}

PlatWindow plat_capture_window() { return g_plat.capture; }

// ---------------------------------------------------------------- paint

void plat_invalidate(PlatWindow w, const PlatRect* r) {
    // The invalid area is one rectangle, so two separate small areas become their bounding box;
    // anything outside the client area is dropped.
    WindowRec* rec = find_window(w);
    if (!rec) return;
    PlatRect full = rec->client();
    PlatRect add = r ? rect_intersect(*r, full) : full;
    if (rect_empty(add)) return;
    rec->invalid = rect_union(rec->invalid, add);
    ++g_plat.activity;
}

void plat_validate(PlatWindow w, const PlatRect* r) {
    WindowRec* rec = find_window(w);
    if (!rec) return;
    PlatRect& inv = rec->invalid;
    // A null rect validates everything.
    if (!r) { inv = {0, 0, 0, 0}; return; }
    PlatRect v = rect_intersect(*r, inv);
    if (rect_empty(v)) return;
    // a single rectangle can only lose a full-width or full-height band at an edge
    if (v.left == inv.left && v.right == inv.right) {
        if (v.top == inv.top) inv.top = v.bottom;
        else if (v.bottom == inv.bottom) inv.bottom = v.top;
    } else if (v.top == inv.top && v.bottom == inv.bottom) {
        if (v.left == inv.left) inv.left = v.right;
        else if (v.right == inv.right) inv.right = v.left;
    }
    // An emptied rect is stored as all zeros, so a later union does not stretch from a leftover
    // corner.
    if (rect_empty(inv)) inv = {0, 0, 0, 0};
}

bool plat_invalid_rect(PlatWindow w, PlatRect* r) {
    WindowRec* rec = find_window(w);
    PlatRect inv = rec ? rec->invalid : PlatRect{0, 0, 0, 0};
    if (r) *r = inv;
    return !rect_empty(inv);
}

// Dispatches a paint message for the invalid rect only when the window is visible and something is
// invalid; the rect stays invalid until plat_begin_paint takes it.
void plat_update_window(PlatWindow w) {
    WindowRec* rec = find_window(w);
    if (!rec || !rec->visible || rect_empty(rec->invalid)) return;
    PlatMsg m = make_msg(w, PLAT_MSG_PAINT);
    m.x = rec->invalid.left;
    m.y = rec->invalid.top;
    m.w = rec->invalid.right - rec->invalid.left;
    m.h = rec->invalid.bottom - rec->invalid.top;
    plat_dispatch_message(&m);
}

PlatDC* plat_begin_paint(PlatWindow w, PlatRect* r) {
    WindowRec* rec = find_window(w);
    if (!rec) {
        if (r) *r = {0, 0, 0, 0};
        return nullptr;
    }
    // The invalid rect is taken and cleared here, so invalidation during painting starts a new
    // one; painted lets present_window know a frame has been drawn.
    PlatRect inv = rec->invalid;
    rec->invalid = {0, 0, 0, 0};
    if (r) *r = inv;
    painted = true;
    PlatDC* dc = plat_get_dc(w);
    plat_dc_set_clip(dc, &inv);
    return dc;
}

void plat_end_paint(PlatWindow, PlatDC* dc) { plat_release_dc(dc); }

void plat_scroll(PlatWindow w, const PlatRect* area, int dx, int dy) {
    WindowRec* rec = find_window(w);
    if (!rec) return;
    Surface& s = rec->surf;
    // Area, dx and dy are logical units, clipped to the client area.
    PlatRect a = area ? rect_intersect(*area, rec->client()) : rec->client();
    if (rect_empty(a) || (dx == 0 && dy == 0)) return;
    // the pixels move in whole blocks of the scale
    const int k = g_plat.scale;
    const PlatRect pa{a.left * k, a.top * k, a.right * k, a.bottom * k};
    const int pdx = dx * k, pdy = dy * k;
    int aw = pa.right - pa.left, ah = pa.bottom - pa.top;
    int bpp = s.indexed ? 1 : 4;
    auto row = [&](int y) -> std::uint8_t* {
        return s.indexed ? &s.px8[std::size_t(y) * s.width] : reinterpret_cast<std::uint8_t*>(&s.px32[std::size_t(y) * s.width]);
    };
    // copy the part that stays inside the area; rows in an order that never overwrites a source
    int w_copy = aw - std::abs(pdx), h_copy = ah - std::abs(pdy);
    if (w_copy > 0 && h_copy > 0) {
        // For a leftward shift the source starts pdx pixels in: with pdx = -4, sx = left+4 and tx
        // = left.
        int sx = pdx >= 0 ? pa.left : pa.left - pdx, tx = sx + pdx;
        for (int i = 0; i < h_copy; ++i) {
            int n = pdy > 0 ? h_copy - 1 - i : i;
            int sy = (pdy >= 0 ? pa.top : pa.top - pdy) + n;
            std::memmove(row(sy + pdy) + std::size_t(tx) * bpp, row(sy) + std::size_t(sx) * bpp,
                         std::size_t(w_copy) * bpp);
        }
    }
    // The whole area is dirty, so presenting sends it all.
    s.mark(pa);
    // pending invalid parts inside the area move with the pixels
    PlatRect& inv = rec->invalid;
    // Only an invalid rect lying wholly inside the area moves with the pixels; one reaching
    // outside is left where it is.
    if (!rect_empty(inv) && inv.left >= a.left && inv.right <= a.right && inv.top >= a.top && inv.bottom <= a.bottom)
        inv = rect_intersect({inv.left + dx, inv.top + dy, inv.right + dx, inv.bottom + dy}, a);
    // the uncovered strips must be repainted
    PlatRect strip_y = dy > 0 ? PlatRect{a.left, a.top, a.right, a.top + dy}
                              : PlatRect{a.left, a.bottom + dy, a.right, a.bottom};
    PlatRect strip_x = dx > 0 ? PlatRect{a.left, a.top, a.left + dx, a.bottom}
                              : PlatRect{a.right + dx, a.top, a.right, a.bottom};
    if (dy != 0) plat_invalidate(w, &strip_y);
    if (dx != 0) plat_invalidate(w, &strip_x);
}

// ---------------------------------------------------------------- presenting

void present_window(WindowRec* w) {
    Surface& s = w->surf;
    // The dirty rect is taken and cleared before presenting.
    if (rect_empty(s.dirty) || !w->visible) return;
    PlatRect dirty = s.dirty;
    s.dirty = {0, 0, 0, 0};
    if (!s.indexed) {
        g_plat.backend->present(g_plat.backend, w->id, s.px32.data(), s.width, s.height, s.width, dirty);
    } else {
        // The whole surface is converted whatever the dirty rect, into one buffer kept between
        // calls; the stride equals the width.
        static std::vector<std::uint32_t> conv;  // palette surfaces are shown through the system palette
        conv.resize(s.px8.size());
        const std::uint32_t* pal = syspal_xrgb();
        for (std::size_t i = 0; i < s.px8.size(); ++i) conv[i] = pal[s.px8[i]];
        g_plat.backend->present(g_plat.backend, w->id, conv.data(), s.width, s.height, s.width, dirty);
    }
    if (painted && exit_at_first_frame()) {
        // Output is flushed, then the process ends without running exit handlers or destructors.
        std::fflush(nullptr);
        std::_Exit(0);
    }
}

// scratch must hold s.width values; a 32-bit surface returns a pointer into its own pixels and
// leaves scratch untouched.
const std::uint32_t* window_xrgb_row(const WindowRec* w, int y, std::uint32_t* scratch) {
    const Surface& s = w->surf;
    if (!s.indexed) return &s.px32[std::size_t(y) * s.width];
    const std::uint32_t* pal = syspal_xrgb();
    const std::uint8_t* src = &s.px8[std::size_t(y) * s.width];
    for (int x = 0; x < s.width; ++x) scratch[x] = pal[src[x]];
    return scratch;
}

void present_dirty() {
    if (!g_plat.backend) return;
    // Loops over a copy of zorder, bottom to top, skipping ids that no longer exist.
    for (PlatWindow id : std::vector<PlatWindow>(g_plat.zorder))
        if (WindowRec* w = find_window(id)) present_window(w);
}

// ---------------------------------------------------------------- cursors

struct PlatCursor {
    PlatCursorShape shape;
    // custom marks a cursor from plat_cursor_create, the only kind plat_cursor_destroy deletes.
    bool custom;
    int width, height, hot_x, hot_y;
};

PlatCursor* plat_cursor_standard(PlatCursorShape shape) {
    static PlatCursor standard[3] = {{PLAT_CURSOR_ARROW, false, 0, 0, 0, 0},
                                     {PLAT_CURSOR_CROSS, false, 0, 0, 0, 0},
                                     {PLAT_CURSOR_WAIT, false, 0, 0, 0, 0}};
    // standard[shape] picks the entry, which matches only while ARROW, CROSS and WAIT count 0, 1
    // and 2; any larger shape gets the arrow.
    return shape <= PLAT_CURSOR_WAIT ? &standard[shape] : &standard[0];
}

PlatCursor* plat_cursor_create(int width, int height, int hot_x, int hot_y) {
    if (width <= 0 || height <= 0) return nullptr;
    // A nonpositive size gives null.
    return new PlatCursor{PLAT_CURSOR_ARROW, true, width, height, hot_x, hot_y};
}

void plat_cursor_destroy(PlatCursor* c) {
    if (!c || !c->custom) return;
    // Every window and the global setting that point at it are reset to null before it is freed.
    for (auto& [id, w] : g_plat.windows)
        if (w->cursor == c) w->cursor = nullptr;
    if (g_plat.current_cursor == c) g_plat.current_cursor = nullptr;
    delete c;
}

void plat_set_cursor(PlatWindow w, PlatCursor* c) {
    if (!g_plat.backend) return;
    // A known window keeps c as its own cursor, a nonzero unknown id is ignored, and 0 sets the
    // global cursor.
    if (WindowRec* r = find_window(w)) r->cursor = c;
    else if (w) return;
    else g_plat.current_cursor = c;
    // A null c is stored as null but shown as the arrow.
    if (!c) c = plat_cursor_standard(PLAT_CURSOR_ARROW);
    g_plat.backend->set_cursor(g_plat.backend, w, c->shape, c->custom, c->width, c->height, c->hot_x, c->hot_y);
}

// Null for an unknown window or one with no cursor of its own.
PlatCursor* plat_window_cursor(PlatWindow w) {
    WindowRec* r = find_window(w);
    return r ? r->cursor : nullptr;
}
