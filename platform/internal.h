// State shared by the files of the common layer; not for the toolkit.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend.h"
#include "platform.h"

// ---------------------------------------------------------------- rectangles

inline bool rect_empty(const PlatRect& r) { return r.right <= r.left || r.bottom <= r.top; }
inline PlatRect rect_intersect(const PlatRect& a, const PlatRect& b) {
    PlatRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
    if (rect_empty(r)) r = {0, 0, 0, 0};
    return r;
}
inline PlatRect rect_union(const PlatRect& a, const PlatRect& b) {
    if (rect_empty(a)) return b;
    if (rect_empty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// ---------------------------------------------------------------- surfaces

// Memory for pixels that comes zeroed from the system, so that a new surface
// is not written twice (once with zeros, once when painted); large ones in
// huge pages, which cost one page fault each instead of 512.
void* pixels_alloc(std::size_t bytes);
void pixels_free(void* p, std::size_t bytes);
template <class T>
struct PixelAlloc {
    using value_type = T;
    PixelAlloc() = default;
    template <class U>
    PixelAlloc(const PixelAlloc<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(pixels_alloc(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { pixels_free(p, n * sizeof(T)); }
    // the memory is zero already: elements made without a value are left as they are
    template <class U>
    void construct(U* p) { ::new (static_cast<void*>(p)) U; }
    template <class U, class... A>
    void construct(U* p, A&&... a) { ::new (static_cast<void*>(p)) U(std::forward<A>(a)...); }
    template <class U>
    bool operator==(const PixelAlloc<U>&) const { return true; }
};
template <class T>
using PixelVector = std::vector<T, PixelAlloc<T>>;

// A window's pixels: XRGB8888, or palette indices on the palette display.
// With the display scale k it holds k x k pixels for each pixel of the
// window's client area; width and height count the surface's own pixels.
struct Surface {
    int width = 0, height = 0;
    bool indexed = false;
    PixelVector<std::uint32_t> px32;
    PixelVector<std::uint8_t> px8;
    PlatRect dirty{0, 0, 0, 0};  // changed since the last present

    // keep: the top-left part stays, as a window system keeps a shown
    // window's pixels; otherwise every pixel is 0
    void resize(int w, int h, bool idx, bool keep);
    void mark(const PlatRect& r) { dirty = rect_union(dirty, rect_intersect(r, {0, 0, width, height})); }
};

// Where the rasterizer draws: a surface and a clip rectangle inside it.
// Coordinates given to the rasterizer are the surface's own pixels unless a
// function says "blocks": then they are client pixels, each one k x k.
struct Canvas {
    Surface* s;
    PlatRect clip;  // already inside the surface
    int k = 1;      // the display scale
};

// Rasterizer (raster.cpp). `value` is a pixel value of the surface's format.
void raster_pixel(Canvas& c, int x, int y, std::uint32_t value, bool xr);
void raster_line(Canvas& c, int x1, int y1, int x2, int y2, std::uint32_t v, bool xr, bool last);
void raster_polyline(Canvas& c, const PlatPoint* p, int n, std::uint32_t v, bool xr);
void raster_fill_rect(Canvas& c, int x, int y, int w, int h, std::uint32_t v);
void raster_box(Canvas& c, int x, int y, int w, int h, std::uint32_t v, bool xr);
void raster_fill_polygon(Canvas& c, const PlatPoint* p, int n, std::uint32_t v);
// hw[i] = half width of row dy = i - ry of an ellipse.
void raster_ellipse(Canvas& c, int cx, int cy, int rx, int ry, bool fill, std::uint32_t fillv,
                    std::uint32_t pen, bool xr);
void raster_arc(Canvas& c, int cx, int cy, int r, int a1, int a2, bool pie, std::uint32_t fillv,
                std::uint32_t pen, bool xr);
PlatPoint raster_arc_point(int cx, int cy, int r, int angle);

// At a display scale k > 1 (client coordinates in, k x k blocks or a pen k
// pixels wide out). Filled areas cover exactly the blocks of what the same
// call covers at scale 1; lines and outlines are drawn at the surface's
// resolution. Every pixel is touched once, so exclusive-or twice restores.
void raster_block_rect(Canvas& c, int x, int y, int w, int h, std::uint32_t v, bool xr);
void raster_block_box(Canvas& c, int x, int y, int w, int h, std::uint32_t v, bool xr);
void raster_block_polygon(Canvas& c, const PlatPoint* p, int n, std::uint32_t v);
// A polyline of n points; `closed` leaves out nothing (the pen covers the
// joints once either way).
void raster_wide_polyline(Canvas& c, const PlatPoint* p, int n, std::uint32_t v, bool xr);
void raster_wide_ellipse(Canvas& c, int cx, int cy, int rx, int ry, bool fill, std::uint32_t fillv,
                         std::uint32_t pen, bool xr);
void raster_wide_arc(Canvas& c, int cx, int cy, int r, int a1, int a2, bool pie, std::uint32_t fillv,
                     std::uint32_t pen, bool xr);

// ---------------------------------------------------------------- palettes (palette.cpp)

struct PlatPalette {
    std::vector<PlatPaletteEntry> entries;
    std::vector<int> map;  // system index for each entry, -1 = not realized
};

// The 256-entry system palette of the emulated palette display.
void syspal_reset();
PlatColor syspal_color(int index);       // as PLAT_RGB
int syspal_nearest(PlatColor rgb);       // among the entries in use
const std::uint32_t* syspal_xrgb();      // 256 entries, 0x00RRGGBB
void syspal_release(PlatPalette* p);     // a palette goes away: free its entries

// ---------------------------------------------------------------- fonts (font.cpp)

struct Glyph {
    int advance = 0;
    int left = 0, top = 0;  // bitmap offset from the pen position on the baseline
    int width = 0, height = 0;
    std::vector<std::uint8_t> cover;  // width * height coverage, 0..255
};
// The glyph rendered at k times the font's size (k = 1: the font itself);
// its advance is the one at scale 1, so text keeps its measured width.
const Glyph& font_glyph(PlatFont* f, unsigned char ch, bool mono, int k = 1);
void font_shutdown();  // releases FreeType and fontconfig (fonts must be gone)
// FreeType itself, started when first asked and released with the fonts,
// for strokes drawn by its rasterizer (stroke.cpp); null when it cannot start.
struct FT_LibraryRec_;
FT_LibraryRec_* font_freetype();

// ---------------------------------------------------------------- strokes (stroke.cpp)

// The coverage of a stroke through n points (xy pairs, each moved by dx, dy,
// then scale device pixels for each), width across before the scale, with
// round joins and ends: span(ctx, y, x, len, cover) for each run of device
// pixels of one coverage (1 .. 255) within clip. False when nothing could
// be made of it (FreeType missing, no points, no width).
bool stroke_coverage(const double* xy, int n, double dx, double dy, double scale, double width, const PlatRect& clip,
                     void (*span)(void*, int y, int x, int len, unsigned cover), void* ctx);
long font_glyph_loads();  // FreeType glyph loads so far
long font_config_matches();  // faces fontconfig was asked for so far
// The folder where the Liberation faces are looked for before fontconfig is
// asked; null: fontconfig only. Forgets the faces found so far.
void font_set_direct_dir(const char* dir);
const char* font_direct_dir();

// ---------------------------------------------------------------- compose cache (compose_cache.cpp)

// What decides where Xlib may keep its parsed compose table.
struct ComposeCacheSources {
    static constexpr unsigned kThisUser = ~0u;
    const char* xcomposecache = nullptr;   // XCOMPOSECACHE
    const char* xdg_cache_home = nullptr;  // XDG_CACHE_HOME
    const char* home = nullptr;            // HOME
    bool root = false;                     // Xlib keeps no cache for root (or set-uid)
    bool home_cache_exists = false;        // ~/.compose-cache, Xlib's own choice
    bool x_display = true;                 // DISPLAY is set: SDL may use Xlib's input method
    unsigned uid = kThisUser;              // whose folders they must be (kThisUser: getuid())
    // Asked once before the first folder is made: whether the display
    // opens (nothing is made for a program that cannot use it); null: yes.
    bool (*display_opens)() = nullptr;
};
// The folder to name in XCOMPOSECACHE as the variables give it:
// <cache home>/yalo/compose, or "" when there is no X display, the user has
// a cache already, none can be kept or the path would be too long.
std::string compose_cache_dir(const ComposeCacheSources& src);
// Checks every folder of that path and makes the missing ones it may make
// (the cache home, `yalo`, `compose`, mode 0700; never HOME); returns the
// folder's path with any system link above the user's folders resolved, or
// "" (and nothing made) when a folder on the way is a symbolic link, not
// the user's (root's above HOME), writable by others (unless root's and
// sticky), or missing where it may not be made.
std::string compose_cache_make(const ComposeCacheSources& src);
// compose_cache_make, then XCOMPOSECACHE set to the folder; false when
// there is none.
bool compose_cache_apply(const ComposeCacheSources& src);
// The same from this process's environment; called before the display
// opens, with a way to find out whether it will.
void compose_cache_prepare(bool (*display_opens)());

// ---------------------------------------------------------------- display scale (scale.cpp)

// Where the scale may come from, in the order they are asked.
struct ScaleSources {
    const char* yalo_scale = nullptr;  // YALO_SCALE
    const char* gdk_scale = nullptr;   // GDK_SCALE
    double output_scale = 0;           // the Wayland output's scale, 0 when unknown
    const char* xft_dpi = nullptr;     // the X resource Xft.dpi, as text
    double display_dpi = 0;            // the display's own DPI, 0 when unknown
};
// The scale, 1 to 8. A YALO_SCALE that is no integer 1 to 8 gives 1 and a
// message in *warning (otherwise left empty).
int scale_choose(const ScaleSources& src, std::string* warning);
// Whether YALO_SCALE or GDK_SCALE decide the scale: it then stays what they
// say whatever the output's scale becomes.
bool scale_given_by_user(const ScaleSources& src);
// The whole scale to draw a Wayland output of the given scale at: the
// output's scale rounded up, 1 to 8; 0 when the scale is unknown (not above 0).
int scale_whole_output(double output_scale);
// The value of the resource `name` in an X resource string
// ("Xft.dpi:\t192\n..."), or "" when it is not there.
std::string scale_x_resource(const char* resources, const char* name);
// scale_choose with only YALO_SCALE (the headless display), the warning on stderr.
int scale_from_environment();

// ---------------------------------------------------------------- windows and queue

struct WindowRec {
    PlatWindow id = 0;
    std::string title;
    std::uint32_t flags = 0;
    PlatWndProc proc = nullptr;
    void* user = nullptr;
    PlatRect rect{0, 0, 0, 0};  // client area, screen coordinates
    bool visible = false;
    PlatRect invalid{0, 0, 0, 0};
    Surface surf;
    PlatCursor* cursor = nullptr;
    PlatWindow owner = 0;  // kept above this window (plat_window_set_owner)
    int min_width = 0, min_height = 0;  // what the user may size it down to
    // headless_watch_fills: a size, and the fills of a rectangle of exactly
    // that size, none of it clipped away, since it was given
    int watched_w = 0, watched_h = 0;
    int watched_fills = 0;

    // The client area's extent in client pixels (the surface may be finer).
    PlatRect client() const { return {0, 0, rect.right - rect.left, rect.bottom - rect.top}; }
};

struct Timer {
    int id;
    unsigned interval;
    std::uint64_t due;
    PlatTimerProc proc;
    void* data;
};

struct PlatState {
    PlatBackend* backend = nullptr;
    bool palette_display = false;
    int scale = 1;  // surface pixels per client pixel, each way
    std::map<PlatWindow, std::unique_ptr<WindowRec>> windows;
    std::vector<PlatWindow> zorder;  // bottom to top, every window (hidden too)
    PlatWindow next_id = 1;
    PlatWindow active = 0, focus = 0, capture = 0;
    std::deque<PlatMsg> queue;
    std::vector<Timer> timers;
    int next_timer = 1;
    std::uint64_t activity = 0;
    // input state
    bool keys[256] = {};
    int ptr_x = 0, ptr_y = 0;    // screen coordinates
    std::uint16_t buttons = 0;   // PLAT_STATE_*BUTTON
    std::uint16_t swallowed = 0; // buttons whose press was refused: their release is dropped too
    PlatWindow refused_focus = 0; // the window system focused it, its procedure refused
    // clipboard
    // a headless screen asked to keep no pixels: surfaces stay empty and
    // drawing goes nowhere
    bool no_pixels = false;
    PlatWindow clip_owner = 0;
    std::string clip_text;
    PlatCursor* current_cursor = nullptr;
};

extern PlatState g_plat;

WindowRec* find_window(PlatWindow w);
// Gives a window's surface the client area's size at the display's scale.
// A surface above the limit, or one the memory cannot hold, ends the
// program (status 1) with a message naming the size. `keep` as in
// Surface::resize. On a screen that keeps no pixels it stays empty.
void resize_surface(Surface& surf, int width, int height, bool keep);
// Sends FOCUS_OUT/FOCUS_IN (sent now or queued) and makes w active with the focus.
void activate_window(PlatWindow w, bool send_now);
// XRGB pixels of row y of the window's surface as they show (a palette
// surface through the system palette, converted into `scratch`, which has
// room for the surface's width).
const std::uint32_t* window_xrgb_row(const WindowRec* w, int y, std::uint32_t* scratch);
// Presents every visible window with something changed.
void present_dirty();
void present_window(WindowRec* w);
PlatMsg make_msg(PlatWindow w, PlatMsgKind kind);
void queue_msg(const PlatMsg& m);
std::uint16_t current_state();

// palette.cpp
int palette_realize(PlatPalette* p);
int palette_system_index(PlatPalette* p, int i);
