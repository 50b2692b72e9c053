// The window system the toolkit runs on: windows, one message queue, paint
// bracketing, drawing contexts on software surfaces, fonts, palettes, timer,
// clock, beep, clipboard, cursors and capture. One interface; the display
// backend underneath (sdl or headless) is chosen at plat_open.
//
// Conventions: coordinates are pixels, x right, y down. Rectangles are
// {left, top, right, bottom} with right and bottom exclusive. A window's
// client area is a surface owned by the platform. Everything runs on one
// thread.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------- basic types

using PlatWindow = std::uint32_t;  // 0 = no window
using PlatColor = std::uint32_t;   // see PLAT_RGB and PLAT_PALETTE_INDEX

struct PlatRect {
    int left, top, right, bottom;  // right and bottom exclusive
};

struct PlatPoint {
    int x, y;
};

// red | green << 8 | blue << 16: a true colour.
constexpr PlatColor PLAT_RGB(int r, int g, int b) {
    return PlatColor(r & 0xFF) | PlatColor(g & 0xFF) << 8 | PlatColor(b & 0xFF) << 16;
}
// An entry of the drawing context's selected logical palette.
constexpr PlatColor PLAT_PALETTE_INDEX(int i) { return 0x01000000u | PlatColor(i & 0xFFFF); }
constexpr bool plat_is_palette_index(PlatColor c) { return (c & 0xFF000000u) == 0x01000000u; }

// ---------------------------------------------------------------- messages

enum PlatMsgKind : std::uint16_t {
    PLAT_MSG_NONE = 0,
    PLAT_MSG_MOVE,            // x, y = client area origin in screen coordinates
    PLAT_MSG_SIZE,            // x, y = client width, height
    PLAT_MSG_FOCUS_IN,        // the window got the keyboard focus
    PLAT_MSG_FOCUS_OUT,       // the window lost it
    PLAT_MSG_PAINT,           // x, y, w, h: the invalid rectangle at the time of the message
    PLAT_MSG_CLOSE,           // the user asked to close the window
    PLAT_MSG_KEY_DOWN,        // wparam = virtual key, lparam = scan | extended bit
    PLAT_MSG_SYS_KEY_DOWN,    // the same while Alt is held
    PLAT_MSG_KEY_UP,          // wparam, lparam as for key-down
    PLAT_MSG_CHAR,            // wparam = character (Latin-1, 0x20..0xFF), lparam as the key's
    PLAT_MSG_MOUSE_MOVE,      // x, y = client coordinates (negative allowed under capture), state
    PLAT_MSG_BUTTON_DOWN,     // wparam = button 1 left, 2 middle, 3 right; x, y, state
    PLAT_MSG_BUTTON_UP,       // as button-down
    PLAT_MSG_MOUSE_ACTIVATE,  // sent (never queued) before a click or the window system
                              // activates a window (wparam = button, 0 for the window system):
                              // return PLAT_REFUSE to refuse the activation and drop the click
    PLAT_MSG_CLIPBOARD_LOST,  // another program (or window) took the clipboard
    PLAT_MSG_PALETTE_CHANGED, // wparam = the window that realized a palette
    PLAT_MSG_TIMER,           // wparam = timer id; dispatching calls the timer's procedure
    PLAT_MSG_QUIT,            // wparam = exit code; get-message returns false on it
    PLAT_MSG_DESTROY,         // sent while the window is being destroyed
    PLAT_MSG_WHEEL,           // one wheel notch: wparam = 4 away from the user, 5 towards,
                              // 6 left, 7 right; or a side button pressed: 8 back, 9 forward;
                              // x, y = pointer in client coordinates, state
    PLAT_MSG_DROP_FILE,       // a file dropped on the window: wparam names it to plat_dropped_file
};

// Bits of PlatMsg::state and of plat_key_state().
enum : std::uint16_t {
    PLAT_STATE_SHIFT = 0x0001,
    PLAT_STATE_CONTROL = 0x0004,
    PLAT_STATE_ALT = 0x0008,
    PLAT_STATE_NUMLOCK = 0x0010,  // Num Lock on (only in plat_key_state)
    PLAT_STATE_LBUTTON = 0x0100,
    PLAT_STATE_MBUTTON = 0x0200,
    PLAT_STATE_RBUTTON = 0x0400,
};

// Long parameter of key messages: PC set-1 scan code in bits 16-23, the
// extended-key bit (grey cursor keys, right Control/Alt, keypad Enter and /) in bit 24.
constexpr std::uint32_t plat_key_lparam(int scan, bool extended) {
    return std::uint32_t(scan & 0xFF) << 16 | (extended ? 1u << 24 : 0u) | 1u;
}
constexpr int plat_key_scan(std::uint32_t lparam) { return int(lparam >> 16 & 0xFF); }
constexpr bool plat_key_extended(std::uint32_t lparam) { return (lparam >> 24 & 1) != 0; }

struct PlatMsg {
    PlatWindow window;      // 0 for thread messages (timer, quit)
    PlatMsgKind kind;
    std::uint32_t wparam;
    std::uint32_t lparam;
    int x, y;               // see the message kinds
    int w, h;               // paint rectangle extent
    std::uint16_t state;    // PLAT_STATE_* at the time of the input
    std::uint16_t ch;       // key-down only: character the key gives (0 = none); used by translate
    std::uint64_t time;     // platform clock in ms
};

constexpr std::intptr_t PLAT_REFUSE = 4;  // answer to PLAT_MSG_MOUSE_ACTIVATE

// The window procedure. Returns 0 unless a message says otherwise.
using PlatWndProc = std::intptr_t (*)(const PlatMsg* msg);
using PlatTimerProc = void (*)(int timer_id, void* data);

// ---------------------------------------------------------------- start and stop

// Opens the display backend named by `backend` (null: YALO_BACKEND, else sdl
// when a display is available). On failure prints one line on stderr and
// returns false; the caller exits with a non-zero status.
bool plat_open(const char* backend);
// Screen size the headless backend takes at the next plat_open when
// YALO_SCREEN gives none; 0 x 0 (the initial value): 1024x768.
void plat_set_headless_screen(int width, int height);
// Whether the headless backend's windows keep their pixels (the initial
// value: they do). Without them everything lays out, measures and paints as
// usual but draws nowhere, which costs nothing: for a program that only
// writes a picture of its own. Taken at the next plat_open.
void plat_set_headless_pixels(bool kept);
bool plat_headless_pixels_kept();
// The headless display made again as plat_open would make it now (its
// screen, pixels and scale from the calls above and the environment), the
// rest of the platform (fonts, timers, cursors) kept: for a process forked
// from a program that opened the display before it knew what each of its
// children would need. False, and nothing changed, unless the open backend
// is headless and no window exists.
bool plat_headless_reopen();
// Destroys every window, timer, font cache and the backend. Safe to call twice.
void plat_close();
// Name of the open backend ("sdl", "headless"), or "" when closed.
const char* plat_backend_name();

// ---------------------------------------------------------------- windows

enum : std::uint32_t {
    PLAT_WIN_FRAME = 0x0001,      // caption and sizing frame
    PLAT_WIN_POPUP = 0x0002,      // no decoration (menus, help popups)
    PLAT_WIN_SAVE_BITS = 0x0004,  // the platform restores what the window covered
};
constexpr int PLAT_DEFAULT = INT32_MIN;  // default position or size at creation

struct PlatWindowDesc {
    const char* title;
    std::uint32_t flags;
    PlatWndProc proc;
    void* user;               // returned by plat_window_user
    int x, y, width, height;  // client area in screen coordinates, or PLAT_DEFAULT
};

// Creates a hidden window; returns 0 when the backend refuses.
PlatWindow plat_window_create(const PlatWindowDesc* desc);
// Sends PLAT_MSG_DESTROY, releases the capture and focus it held, frees its surface.
void plat_window_destroy(PlatWindow w);
bool plat_window_exists(PlatWindow w);
void* plat_window_user(PlatWindow w);
// Shows the window on top; with activate it becomes the active window and
// gets the focus (FOCUS_OUT/FOCUS_IN are sent at once). Without activate the
// z-order is kept when keep_order is set.
void plat_window_show(PlatWindow w, bool activate, bool keep_order = false);
void plat_window_hide(PlatWindow w);
bool plat_window_visible(PlatWindow w);
// Moves and resizes the client area (screen coordinates); sends MOVE and SIZE
// when they change and invalidates the whole client area on a size change.
void plat_window_move(PlatWindow w, int x, int y, int width, int height);
// Client area in screen coordinates.
PlatRect plat_window_rect(PlatWindow w);
// The smallest client area the user may size a framed window to (0 x 0:
// no limit); the window system is asked to keep to it.
void plat_window_set_min_size(PlatWindow w, int width, int height);
// The smallest client area set for w (0 x 0 when none).
PlatPoint plat_window_min_size(PlatWindow w);
void plat_window_set_title(PlatWindow w, const char* title);
// Copies at most cap - 1 characters and a terminator; returns the length copied.
int plat_window_title(PlatWindow w, char* buf, int cap);
void plat_window_raise(PlatWindow w);
// Makes w belong to `owner` (0: to no window): the window system keeps it
// above its owner, and raising the owner raises it too; a modal one also
// blocks the owner for the window system. Set it before showing w.
void plat_window_set_owner(PlatWindow w, PlatWindow owner, bool modal);
PlatWindow plat_window_owner(PlatWindow w);
// Windows from bottom to top of the z-order (visible ones only); returns the count.
int plat_window_zorder(PlatWindow* out, int cap);
// Topmost visible window whose client area holds the screen point, or 0.
PlatWindow plat_window_at(int x, int y);

PlatWindow plat_active_window();
PlatWindow plat_focus_window();
// Gives the keyboard focus (and activation) to w; 0 removes it.
void plat_set_focus(PlatWindow w);

// Pointer capture: motion and buttons go to w also outside it, in its client coordinates.
void plat_set_capture(PlatWindow w);
void plat_release_capture();
PlatWindow plat_capture_window();

// ---------------------------------------------------------------- screen

void plat_screen_size(int* width, int* height);
// 8 on the emulated palette display (YALO_PALETTE=1), else 32.
int plat_bits_per_pixel();
// 256 on the palette display, else 0.
int plat_palette_size();
// Display pixels per platform pixel, each way (1 to 8). Everything the
// platform takes and reports is in platform pixels; only window surfaces,
// what backends present and headless screenshots are that much finer.
int plat_scale();

// ---------------------------------------------------------------- messages

// Waits for a message (paints and timer ticks included); false on PLAT_MSG_QUIT.
bool plat_get_message(PlatMsg* msg);
// Takes (remove) or looks at the next message without waiting; false when none.
bool plat_peek_message(PlatMsg* msg, bool remove);
// Key-down that gives a character: queues exactly one PLAT_MSG_CHAR for it.
void plat_translate_message(const PlatMsg* msg);
// Calls the window procedure (or the timer procedure), then presents what changed.
std::intptr_t plat_dispatch_message(const PlatMsg* msg);
// Calls the window procedure at once, without queueing.
std::intptr_t plat_send_message(const PlatMsg* msg);
// Default processing of messages the window procedure does not handle.
std::intptr_t plat_default_proc(const PlatMsg* msg);
void plat_post_message(const PlatMsg* msg);
void plat_post_quit(int code);

// ---------------------------------------------------------------- paint

// Adds r (null: the whole client area) to the window's invalid rectangle.
void plat_invalidate(PlatWindow w, const PlatRect* r);
// Removes r (null: all) from it, as far as a rectangle can express the rest.
void plat_validate(PlatWindow w, const PlatRect* r);
// The invalid rectangle; false (and an empty rect) when nothing is invalid.
bool plat_invalid_rect(PlatWindow w, PlatRect* r);
// Sends PLAT_MSG_PAINT now if anything is invalid.
void plat_update_window(PlatWindow w);
// Moves the pixels of `area` by (dx, dy), clipped to area; the uncovered part
// becomes invalid, and pending invalid parts inside area move along.
void plat_scroll(PlatWindow w, const PlatRect* area, int dx, int dy);

struct PlatDC;

// Paint bracketing: hands over the invalid rectangle in *r, validates it and
// returns a context clipped to it. End with plat_end_paint.
PlatDC* plat_begin_paint(PlatWindow w, PlatRect* r);
void plat_end_paint(PlatWindow w, PlatDC* dc);

// ---------------------------------------------------------------- drawing contexts

// A context on the window's surface, clip = whole client area; null if no window.
PlatDC* plat_get_dc(PlatWindow w);
void plat_release_dc(PlatDC* dc);
PlatWindow plat_dc_window(const PlatDC* dc);

enum PlatRop : std::uint8_t { PLAT_ROP_COPY, PLAT_ROP_XOR };
enum PlatBkMode : std::uint8_t { PLAT_BK_TRANSPARENT, PLAT_BK_OPAQUE };

// Clip rectangle in client coordinates (null: whole surface); an empty one clips everything.
void plat_dc_set_clip(PlatDC* dc, const PlatRect* r);
PlatRect plat_dc_clip(const PlatDC* dc);
void plat_dc_set_pen(PlatDC* dc, PlatColor c);
void plat_dc_set_brush(PlatDC* dc, PlatColor c);
// Exclusive-or applies to pen drawing: pixels, lines, polylines, outlines.
void plat_dc_set_rop(PlatDC* dc, PlatRop rop);
void plat_dc_set_text_color(PlatDC* dc, PlatColor c);
void plat_dc_set_bk_color(PlatDC* dc, PlatColor c);
void plat_dc_set_bk_mode(PlatDC* dc, PlatBkMode m);
struct PlatFont;
void plat_dc_select_font(PlatDC* dc, PlatFont* f);
struct PlatPalette;
// Returns the palette selected before.
PlatPalette* plat_dc_select_palette(PlatDC* dc, PlatPalette* p);

// The colour a pixel of the surface would hold for c, as red/green/blue.
PlatColor plat_dc_resolve(const PlatDC* dc, PlatColor c);
// Pixel read back as true colour (palette surfaces through the system palette).
PlatColor plat_dc_get_pixel(const PlatDC* dc, int x, int y);

// Primitives. Pen drawing honours the raster operation; fills use the brush.
void plat_set_pixel(PlatDC* dc, int x, int y, PlatColor c);  // raster operation ignored
// Both ends included; every pixel touched once.
void plat_draw_line(PlatDC* dc, int x1, int y1, int x2, int y2);
// Each segment without its last pixel; the final point is drawn unless it
// repeats the first (closed outlines touch every pixel once).
void plat_draw_polyline(PlatDC* dc, const PlatPoint* pts, int n);
// A smooth stroke in the pen's colour through n points (xy: x, y pairs in
// client coordinates, each moved by dx, dy; pixel c covers c .. c + 1),
// width client pixels across with round joins and ends: each device pixel
// takes the colour in the share the stroke covers of it, blended over what
// is there, as glyphs are (FreeType's coverage rasterizer draws both); on a
// palette surface the pixels at least half covered. The raster operation
// is ignored.
void plat_draw_stroke(PlatDC* dc, const double* xy, int n, double dx, double dy, double width);
// Outline of the pixels x .. x + w - 1, y .. y + h - 1.
void plat_draw_box(PlatDC* dc, int x, int y, int w, int h);
void plat_fill_rect(PlatDC* dc, int x, int y, int w, int h);
// Filled by the alternate (even-odd) rule with the brush, outlined with the pen.
void plat_fill_polygon(PlatDC* dc, const PlatPoint* pts, int n);
// Ellipse with centre (cx, cy) and radii: the outermost pixels are
// (cx +- rx, cy) and (cx, cy +- ry). Filled: brush inside, pen outline.
void plat_draw_ellipse(PlatDC* dc, int cx, int cy, int rx, int ry, bool filled);
// Arc of the circle counter-clockwise from angle a1 to a2 (whole degrees,
// 0 = 3 o'clock, y up), from (cx + trunc(r cos a1), cy - trunc(r sin a1)).
// Equal angles give the whole circle.
void plat_draw_arc(PlatDC* dc, int cx, int cy, int r, int a1, int a2);
// The sector of the same arc closed by its two radii, brush inside, pen outline.
void plat_draw_pie(PlatDC* dc, int cx, int cy, int r, int a1, int a2);

// Device-independent bitmap data: rows bottom-up, each row_bytes long.
// Depth 1: bit 7 first; 4: high nibble first; 8: one index; 24: blue, green, red.
struct PlatDib {
    int width, height, depth, row_bytes;
    const std::uint8_t* pixels;
    const std::uint8_t* cmap;  // 4 bytes per entry: blue, green, red, unused
    int cmap_size;
};
// Copies the w x h pixels at (sx, sy) of the image (counted from its top) to (dx, dy).
void plat_draw_dib(PlatDC* dc, const PlatDib* dib, int sx, int sy, int w, int h, int dx, int dy);

// Writes n characters (Latin-1) with the top-left of the first cell at (x, y),
// in the selected font and text colour; opaque mode fills the cells with the
// background colour.
void plat_draw_text(PlatDC* dc, int x, int y, const char* text, int n);

// ---------------------------------------------------------------- fonts

// Finds a face by family name through fontconfig ("Courier new", "Courier",
// "Times", "Arial" map to Liberation Mono/Serif/Sans; unknown names give the
// default face). height = cell height (ascent + descent) in pixels; weight
// 400 regular, 700 bold. Null only when no face at all can be loaded.
PlatFont* plat_font_create(const char* family, int height, int weight, bool italic);
void plat_font_destroy(PlatFont* f);
// Width and cell height of the first n characters.
void plat_font_text_extent(PlatFont* f, const char* text, int n, int* width, int* height);
int plat_font_cell_height(PlatFont* f);
int plat_font_ascent(PlatFont* f);
// Path of the face file fontconfig chose (for diagnostics and tests).
const char* plat_font_file(PlatFont* f);

// ---------------------------------------------------------------- palettes

enum : std::uint8_t { PLAT_PE_RESERVED = 0x01 };  // entry kept for animation
struct PlatPaletteEntry {
    std::uint8_t red, green, blue, flags;
};
PlatPalette* plat_palette_create(const PlatPaletteEntry* entries, int n);
void plat_palette_destroy(PlatPalette* p);
int plat_palette_entry_count(const PlatPalette* p);
void plat_palette_set_entries(PlatPalette* p, int start, int n, const PlatPaletteEntry* e);
void plat_palette_get_entries(const PlatPalette* p, int start, int n, PlatPaletteEntry* e);
// Changes reserved entries in place: pixels drawn with them change on the
// next present without a redraw.
void plat_palette_animate(PlatPalette* p, int start, int n, const PlatPaletteEntry* e);
// Index of the entry nearest to the true colour c.
int plat_palette_nearest_index(const PlatPalette* p, PlatColor c);
// Maps the selected palette into the system palette; returns the number of
// entries whose mapping changed. On a true-colour display returns 0.
int plat_realize_palette(PlatDC* dc);
// The colour the display really shows for c (the nearest system palette
// colour on a palette display, c itself in true colour).
PlatColor plat_nearest_color(PlatColor c);

// ---------------------------------------------------------------- input state

// Virtual keys: letters and digits are their upper-case characters.
enum : std::uint16_t {
    PLAT_VK_BACK = 0x08, PLAT_VK_TAB = 0x09, PLAT_VK_RETURN = 0x0D,
    PLAT_VK_SHIFT = 0x10, PLAT_VK_CONTROL = 0x11, PLAT_VK_MENU = 0x12 /* Alt */,
    PLAT_VK_PAUSE = 0x13, PLAT_VK_CAPITAL = 0x14, PLAT_VK_ESCAPE = 0x1B, PLAT_VK_SPACE = 0x20,
    PLAT_VK_PRIOR = 0x21, PLAT_VK_NEXT = 0x22, PLAT_VK_END = 0x23, PLAT_VK_HOME = 0x24,
    PLAT_VK_LEFT = 0x25, PLAT_VK_UP = 0x26, PLAT_VK_RIGHT = 0x27, PLAT_VK_DOWN = 0x28,
    PLAT_VK_INSERT = 0x2D, PLAT_VK_DELETE = 0x2E,
    PLAT_VK_NUMPAD0 = 0x60 /* .. 0x69 */, PLAT_VK_MULTIPLY = 0x6A, PLAT_VK_ADD = 0x6B,
    PLAT_VK_SUBTRACT = 0x6D, PLAT_VK_DECIMAL = 0x6E, PLAT_VK_DIVIDE = 0x6F,
    PLAT_VK_F1 = 0x70 /* .. F12 = 0x7B */, PLAT_VK_NUMLOCK = 0x90, PLAT_VK_SCROLL = 0x91,
    PLAT_VK_OEM_1 = 0xBA /* ;: */, PLAT_VK_OEM_PLUS = 0xBB, PLAT_VK_OEM_COMMA = 0xBC,
    PLAT_VK_OEM_MINUS = 0xBD, PLAT_VK_OEM_PERIOD = 0xBE, PLAT_VK_OEM_2 = 0xBF /* /? */,
    PLAT_VK_OEM_3 = 0xC0 /* `~ */, PLAT_VK_OEM_4 = 0xDB /* [{ */, PLAT_VK_OEM_5 = 0xDC /* \| */,
    PLAT_VK_OEM_6 = 0xDD /* ]} */, PLAT_VK_OEM_7 = 0xDE /* '" */,
};

// Shift, Control, Alt held and Num Lock on, as PLAT_STATE_* bits.
std::uint16_t plat_key_state();
// Whether the virtual key is held now.
bool plat_key_down(int vk);

// ---------------------------------------------------------------- cursors

enum PlatCursorShape : std::uint8_t { PLAT_CURSOR_ARROW, PLAT_CURSOR_CROSS, PLAT_CURSOR_WAIT };
struct PlatCursor;
// The platform's own cursors; never destroyed by the caller.
PlatCursor* plat_cursor_standard(PlatCursorShape shape);
// A cursor of the given size that inverts the screen under it, with its hot spot.
PlatCursor* plat_cursor_create(int width, int height, int hot_x, int hot_y);
void plat_cursor_destroy(PlatCursor* c);
// Makes c the cursor shown over w (null window: the current cursor everywhere).
void plat_set_cursor(PlatWindow w, PlatCursor* c);
PlatCursor* plat_window_cursor(PlatWindow w);

// ---------------------------------------------------------------- time, beep, clipboard

// The file (a UTF-8 path) that the PLAT_MSG_DROP_FILE with this wparam
// names; null when it is kept no longer (the last 16 are).
const char* plat_dropped_file(std::uint32_t id);

// Periodic timer: a PLAT_MSG_TIMER every `ms` milliseconds while a loop
// runs (ticks do not pile up); dispatching it calls proc. Returns an id > 0.
int plat_timer_start(unsigned ms, PlatTimerProc proc, void* data);
void plat_timer_stop(int id);
// The timer's next tick comes within `ms` milliseconds (0: at the next
// look at the queue) instead of at the end of its period, when that is
// sooner; its period starts again from that tick. Unknown ids are ignored.
void plat_timer_due_in(int id, unsigned ms);
// Milliseconds since plat_open (virtual under headless).
std::uint64_t plat_clock_ms();
// Seconds since 1970 (virtual under headless: a fixed start plus the virtual clock).
std::int64_t plat_wall_time();
void plat_beep();
// Shows a message box with one OK button, owned by no window (text Latin-1,
// lines split by '\n'); returns when it is answered. Headless records it and
// answers at once.
void plat_message_box(const char* title, const char* text);
// Puts text on the system clipboard as plain text; the owner window gets
// PLAT_MSG_CLIPBOARD_LOST when someone else replaces it.
bool plat_clipboard_set_text(PlatWindow owner, const char* text);
// Clipboard text (null when none); owned by the platform until the next clipboard call.
const char* plat_clipboard_text();
