// Headless backend: a virtual screen in memory for tests and batch
// rendering. Scripted keys, text, pointer and buttons enter through the same
// plat_input_* calls a real display uses, so tests exercise the normal
// message path. Time is virtual and moves only when the test advances it.
// A loop that would block with nothing scripted calls the idle hook, and
// stops the program with a clear message when the hook adds nothing.
#include "headless/headless.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "backend.h"
#include "internal.h"
#include "png_write.h"

namespace {

// Where a window shows on the virtual screen. Its pixels are not copied at
// each present: the common layer presents after every message, so between
// messages the window's surface is what the screen shows, and a second
// full-size copy would only cost time and memory.
struct Frame {
    // The client rectangle in platform pixels, as last given to window_create or window_move;
    // composite multiplies it by the scale before placing the surface.
    PlatRect rect{0, 0, 0, 0};
    // False until window_show, and composite skips hidden frames, so a newly created window does
    // not appear on the virtual screen.
    bool visible = false;
};

// The state of one headless backend, reached through PlatBackend::data and deleted in b_destroy;
// the screen size starts at 1024x768 unless YALO_SCREEN or plat_set_headless_screen gives another
// when the backend is created.
struct Headless {
    int screen_w = 1024, screen_h = 768;
    // Virtual milliseconds: only headless_advance moves it. b_clock_ms returns it as is, and
    // b_wall_time adds its whole seconds to a fixed start.
    std::uint64_t clock = 0;
    // Keyed by window handle. show, hide and move use operator[], so they add a default Frame for
    // a handle that has none.
    std::map<PlatWindow, Frame> frames;
    // Called by b_pump when the loop would block; a null hook makes such a wait stop the program.
    HeadlessIdleHook hook = nullptr;
    void* hook_data = nullptr;
    int beeps = 0;
    int boxes = 0;  // message boxes shown, the last one's title and text
    std::string box_title, box_text;
    // Counts every b_present call, whichever window presented.
    int presents = 0;
    // On by default. It decides whether the keypad keys send digits or cursor keys, and
    // b_lock_state reports it.
    bool numlock = true;
    std::string clipboard;
    // Tells a clipboard never set apart from one set to an empty string: b_clipboard_get returns
    // null only before the first set.
    bool has_clipboard = false;
    // When not empty, every present writes a PNG of the whole virtual screen into this folder.
    std::string frames_dir;  // YALO_HEADLESS_FRAMES
    std::vector<std::uint32_t> screen;  // composite of the frames, rebuilt when stale
    // True at start so that the first composite builds the screen; every change to a frame and
    // every present sets it again.
    bool screen_stale = true;
    // Number of the next frame file, written with five zero-padded digits, so frame-00000.png
    // comes first.
    int frame_no = 0;
};

// Returns the state only when the current backend is the one named "headless". The scripting calls
// below check it, so under a real display they do nothing and return false, zero, null or an empty
// string.
Headless* hs() {
    if (!g_plat.backend || std::strcmp(g_plat.backend->name, "headless") != 0) return nullptr;
    return static_cast<Headless*>(g_plat.backend->data);
}

// An unchecked cast, used only by the b_* functions, which are installed only in the record
// plat_headless_create builds.
Headless* data(PlatBackend* b) { return static_cast<Headless*>(b->data); }

const std::uint32_t desktop = 0x3A6EA5;  // plain blue background of the virtual screen

// The screen's pixels each way: the screen in platform pixels times the scale.
int scaled_w(const Headless* h) { return h->screen_w * plat_scale(); }
// For example a 1024x768 screen at scale 2 is 2048x1536 display pixels.
int scaled_h(const Headless* h) { return h->screen_h * plat_scale(); }

// The virtual screen as last presented; rebuilt only after something changed.
const std::vector<std::uint32_t>& composite(Headless* h) {
    if (!h->screen_stale) return h->screen;
    // Cleared before the rebuild, so later reads reuse the result until a window change or present
    // marks it stale again.
    h->screen_stale = false;
    std::vector<std::uint32_t>& s = h->screen;
    const int k = plat_scale(), sw = scaled_w(h), sh = scaled_h(h);
    // Every pixel starts as the desktop colour, so any area no visible window covers shows it.
    s.assign(std::size_t(sw) * sh, desktop);
    PlatWindow order[256];
    // At most 256 windows are drawn; the min keeps the loop inside the array whatever count
    // plat_window_zorder returns.
    int n = std::min(plat_window_zorder(order, 256), 256);
    std::vector<std::uint32_t> scratch;
    // Each window is copied over what earlier ones left, so an entry later in the order covers an
    // earlier one where they overlap.
    for (int i = 0; i < n; ++i) {
        auto it = h->frames.find(order[i]);
        const WindowRec* w = find_window(order[i]);
        // A window needs a frame, must be visible and must still have a record to be drawn.
        if (it == h->frames.end() || !it->second.visible || !w) continue;
        // the surface has the display's pixels: k for each platform pixel
        const int left = it->second.rect.left * k, top = it->second.rect.top * k;
        // Horizontal clipping in display pixels. With left = -10, a surface 100 wide and a screen
        // 1024 wide: x0 = 10 and x1 = 100, so 90 columns land on screen columns 0 to 89.
        int x0 = std::max(0, -left), x1 = std::min(w->surf.width, sw - left);
        // The window lies wholly left or right of the screen.
        if (x1 <= x0) continue;
        // Room for one whole surface row, handed to window_xrgb_row for the surface's rows in XRGB
        // form.
        scratch.resize(std::size_t(w->surf.width));
        // Rows are clipped the same way: start where top + y reaches 0 and stop at the surface's
        // last row or the screen's bottom edge.
        for (int y = std::max(0, -top); y < w->surf.height && top + y < sh; ++y) {
            const std::uint32_t* row = window_xrgb_row(w, y, scratch.data());
            // Four bytes per pixel, copying only the visible columns x0 to x1 of the row.
            std::memcpy(&s[std::size_t(top + y) * sw + left + x0], row + x0,
                        std::size_t(x1 - x0) * 4);
        }
    }
    return s;
}

// Writes the composited screen: png_write asks for rows through the callback, which returns
// pointers straight into the composite and leaves its scratch row unused.
bool write_screen_png(Headless* h, const char* path) {
    struct Screen {
        const std::uint32_t* px;
        int width;
    } screen{composite(h).data(), scaled_w(h)};
    // Width and height are the scaled screen, matching the composite's row length used by the
    // callback.
    PngSource src{scaled_w(h), scaled_h(h),
                  [](const void* d, int y, std::uint32_t*) {
                      const Screen* s = static_cast<const Screen*>(d);
                      return s->px + std::size_t(y) * s->width;
                  },
                  &screen};
    // Returns whether png_write succeeded.
    return png_write(path, src);
}

// ---------------------------------------------------------------- backend record

void b_destroy(PlatBackend* b) {
    // The state first, then the record that pointed to it.
    delete data(b);
    delete b;
}

// Only the rectangle is recorded: the new frame is invisible, so the screen needs no rebuild.
// Title and style are ignored.
bool b_window_create(PlatBackend* b, PlatWindow w, const char*, std::uint32_t, PlatRect client) {
    data(b)->frames[w].rect = client;
    return true;
}

void b_window_destroy(PlatBackend* b, PlatWindow w) {
    data(b)->frames.erase(w);
    data(b)->screen_stale = true;
}
// Any show makes the frame visible, whatever its flag argument says.
void b_window_show(PlatBackend* b, PlatWindow w, bool) {
    data(b)->frames[w].visible = true;
    data(b)->screen_stale = true;
}
void b_window_hide(PlatBackend* b, PlatWindow w) {
    data(b)->frames[w].visible = false;
    data(b)->screen_stale = true;
}
void b_window_move(PlatBackend* b, PlatWindow w, PlatRect client) {
    data(b)->frames[w].rect = client;
    data(b)->screen_stale = true;
}
void b_window_set_title(PlatBackend*, PlatWindow, const char*) {}
// Only marks the screen stale: the stacking order comes from plat_window_zorder when the screen is
// next composited.
void b_window_raise(PlatBackend* b, PlatWindow) { data(b)->screen_stale = true; }

// The pixels passed in are ignored: composite reads each window's surface directly, so a present
// only marks the screen stale, counts, and may save a frame.
void b_present(PlatBackend* b, PlatWindow, const std::uint32_t*, int, int, int, PlatRect) {
    Headless* h = data(b);
    ++h->presents;
    h->screen_stale = true;
    if (!h->frames_dir.empty()) {
        char path[4096];
        // A path longer than the buffer is cut short by snprintf; a failed write is not reported.
        std::snprintf(path, sizeof path, "%s/frame-%05d.png", h->frames_dir.c_str(), h->frame_no++);
        write_screen_png(h, path);
    }
}

// Stands in for waiting on a display. It returns true when there is something to do, and otherwise
// ends the process with status 3.
bool b_pump(PlatBackend* b, int timeout_ms) {
    // A zero timeout is a poll: it returns at once without calling the hook.
    if (timeout_ms == 0) return true;
    Headless* h = data(b);
    // plat_activity changes when something happens; headless_advance calls plat_note_activity, so
    // advancing the clock from the hook counts as progress.
    std::uint64_t before = plat_activity();
    if (h->hook) h->hook(h->hook_data);
    if (plat_activity() != before) return true;
    std::fprintf(stderr,
                 "yalo headless: the message loop would wait for input, but %s; stopping instead of hanging\n",
                 h->hook ? "the idle hook scripted nothing" : "no idle hook is set and nothing is scripted");
    // at once: the program is stuck mid-way, so nothing it holds is worth releasing
    std::fflush(nullptr);
    // _Exit runs no atexit handlers or destructors, so the fflush above is what keeps buffered
    // output from being lost.
    std::_Exit(3);
}

void b_set_capture(PlatBackend*, PlatWindow) {}
void b_set_cursor(PlatBackend*, PlatWindow, PlatCursorShape, bool, int, int, int, int) {}
void b_beep(PlatBackend* b) { ++data(b)->beeps; }

// Stores a copy of the text; has_clipboard stays true from then on.
bool b_clipboard_set(PlatBackend* b, const char* utf8) {
    data(b)->clipboard = utf8;
    data(b)->has_clipboard = true;
    return true;
}

const char* b_clipboard_get(PlatBackend* b) {
    return data(b)->has_clipboard ? data(b)->clipboard.c_str() : nullptr;
}

// In platform pixels, not multiplied by the scale.
void b_screen_size(PlatBackend* b, int* w, int* h) {
    *w = data(b)->screen_w;
    *h = data(b)->screen_h;
}

// Nobody can answer: note it, say it on stderr, answer OK at once.
void b_message_box(PlatBackend* b, const char* title, const char* text) {
    // Only the last box's title and text are kept; the count tells how many were shown.
    Headless* h = data(b);
    ++h->boxes;
    h->box_title = title;
    h->box_text = text;
    std::fprintf(stderr, "yalo headless: message box \"%s\": %s\n", title, text);
}
// Only Num Lock is ever reported.
std::uint16_t b_lock_state(PlatBackend* b) { return data(b)->numlock ? PLAT_STATE_NUMLOCK : 0; }
std::uint64_t b_clock_ms(PlatBackend* b) { return data(b)->clock; }
// a fixed start (2026-01-01 00:00 UTC) keeps runs reproducible
std::int64_t b_wall_time(PlatBackend* b) { return 1767225600 + std::int64_t(data(b)->clock / 1000); }

// ---------------------------------------------------------------- key table

struct KeyDef {
    // name is what headless_key looks up; plain and shifted are the characters sent with the key
    // and are zero for keys that type nothing. ext marks the extended form of a scan code, as
    // KP_Enter shares Return's 0x1C.
    const char* name;
    std::uint8_t vk, scan;
    bool ext;
    char plain, shifted;
};

// A US layout: names as the X keysyms, PC set-1 scan codes.
const KeyDef keys[] = {
    {"Escape", PLAT_VK_ESCAPE, 0x01, false, 0, 0},
    {"1", '1', 0x02, false, '1', '!'}, {"2", '2', 0x03, false, '2', '@'}, {"3", '3', 0x04, false, '3', '#'},
    {"4", '4', 0x05, false, '4', '$'}, {"5", '5', 0x06, false, '5', '%'}, {"6", '6', 0x07, false, '6', '^'},
    {"7", '7', 0x08, false, '7', '&'}, {"8", '8', 0x09, false, '8', '*'}, {"9", '9', 0x0A, false, '9', '('},
    {"0", '0', 0x0B, false, '0', ')'}, {"minus", PLAT_VK_OEM_MINUS, 0x0C, false, '-', '_'},
    {"equal", PLAT_VK_OEM_PLUS, 0x0D, false, '=', '+'}, {"BackSpace", PLAT_VK_BACK, 0x0E, false, 0, 0},
    {"Tab", PLAT_VK_TAB, 0x0F, false, 0, 0},
    {"q", 'Q', 0x10, false, 'q', 'Q'}, {"w", 'W', 0x11, false, 'w', 'W'}, {"e", 'E', 0x12, false, 'e', 'E'},
    {"r", 'R', 0x13, false, 'r', 'R'}, {"t", 'T', 0x14, false, 't', 'T'}, {"y", 'Y', 0x15, false, 'y', 'Y'},
    {"u", 'U', 0x16, false, 'u', 'U'}, {"i", 'I', 0x17, false, 'i', 'I'}, {"o", 'O', 0x18, false, 'o', 'O'},
    {"p", 'P', 0x19, false, 'p', 'P'}, {"bracketleft", PLAT_VK_OEM_4, 0x1A, false, '[', '{'},
    {"bracketright", PLAT_VK_OEM_6, 0x1B, false, ']', '}'}, {"Return", PLAT_VK_RETURN, 0x1C, false, 0, 0},
    {"Control", PLAT_VK_CONTROL, 0x1D, false, 0, 0},
    {"a", 'A', 0x1E, false, 'a', 'A'}, {"s", 'S', 0x1F, false, 's', 'S'}, {"d", 'D', 0x20, false, 'd', 'D'},
    {"f", 'F', 0x21, false, 'f', 'F'}, {"g", 'G', 0x22, false, 'g', 'G'}, {"h", 'H', 0x23, false, 'h', 'H'},
    {"j", 'J', 0x24, false, 'j', 'J'}, {"k", 'K', 0x25, false, 'k', 'K'}, {"l", 'L', 0x26, false, 'l', 'L'},
    {"semicolon", PLAT_VK_OEM_1, 0x27, false, ';', ':'}, {"apostrophe", PLAT_VK_OEM_7, 0x28, false, '\'', '"'},
    {"grave", PLAT_VK_OEM_3, 0x29, false, '`', '~'}, {"Shift", PLAT_VK_SHIFT, 0x2A, false, 0, 0},
    {"backslash", PLAT_VK_OEM_5, 0x2B, false, '\\', '|'},
    {"z", 'Z', 0x2C, false, 'z', 'Z'}, {"x", 'X', 0x2D, false, 'x', 'X'}, {"c", 'C', 0x2E, false, 'c', 'C'},
    {"v", 'V', 0x2F, false, 'v', 'V'}, {"b", 'B', 0x30, false, 'b', 'B'}, {"n", 'N', 0x31, false, 'n', 'N'},
    {"m", 'M', 0x32, false, 'm', 'M'}, {"comma", PLAT_VK_OEM_COMMA, 0x33, false, ',', '<'},
    {"period", PLAT_VK_OEM_PERIOD, 0x34, false, '.', '>'}, {"slash", PLAT_VK_OEM_2, 0x35, false, '/', '?'},
    {"KP_Multiply", PLAT_VK_MULTIPLY, 0x37, false, '*', '*'}, {"Alt", PLAT_VK_MENU, 0x38, false, 0, 0},
    {"space", PLAT_VK_SPACE, 0x39, false, ' ', ' '},
    {"F1", PLAT_VK_F1, 0x3B, false, 0, 0}, {"F2", PLAT_VK_F1 + 1, 0x3C, false, 0, 0},
    {"F3", PLAT_VK_F1 + 2, 0x3D, false, 0, 0}, {"F4", PLAT_VK_F1 + 3, 0x3E, false, 0, 0},
    {"F5", PLAT_VK_F1 + 4, 0x3F, false, 0, 0}, {"F6", PLAT_VK_F1 + 5, 0x40, false, 0, 0},
    {"F7", PLAT_VK_F1 + 6, 0x41, false, 0, 0}, {"F8", PLAT_VK_F1 + 7, 0x42, false, 0, 0},
    {"F9", PLAT_VK_F1 + 8, 0x43, false, 0, 0}, {"F10", PLAT_VK_F1 + 9, 0x44, false, 0, 0},
    {"F11", PLAT_VK_F1 + 10, 0x57, false, 0, 0}, {"F12", PLAT_VK_F1 + 11, 0x58, false, 0, 0},
    {"KP_Subtract", PLAT_VK_SUBTRACT, 0x4A, false, '-', '-'}, {"KP_Add", PLAT_VK_ADD, 0x4E, false, '+', '+'},
    {"KP_Enter", PLAT_VK_RETURN, 0x1C, true, 0, 0}, {"KP_Divide", PLAT_VK_DIVIDE, 0x35, true, '/', '/'},
    // grey cursor block: extended
    {"Home", PLAT_VK_HOME, 0x47, true, 0, 0}, {"Up", PLAT_VK_UP, 0x48, true, 0, 0},
    {"Prior", PLAT_VK_PRIOR, 0x49, true, 0, 0}, {"Left", PLAT_VK_LEFT, 0x4B, true, 0, 0},
    {"Right", PLAT_VK_RIGHT, 0x4D, true, 0, 0}, {"End", PLAT_VK_END, 0x4F, true, 0, 0},
    {"Down", PLAT_VK_DOWN, 0x50, true, 0, 0}, {"Next", PLAT_VK_NEXT, 0x51, true, 0, 0},
    {"Insert", PLAT_VK_INSERT, 0x52, true, 0, 0}, {"Delete", PLAT_VK_DELETE, 0x53, true, 0, 0},
};

// Keypad keys: digits with Num Lock on, the cursor keys (not extended) with it off.
struct PadDef {
    // scan is sent in both Num Lock states; vk_off is the key sent with Num Lock off, and digit is
    // both the character and the keypad offset with it on.
    const char* name;
    std::uint8_t scan, vk_off;
    char digit;
};
const PadDef pad[] = {
    {"KP_7", 0x47, PLAT_VK_HOME, '7'}, {"KP_8", 0x48, PLAT_VK_UP, '8'},     {"KP_9", 0x49, PLAT_VK_PRIOR, '9'},
    {"KP_4", 0x4B, PLAT_VK_LEFT, '4'}, {"KP_5", 0x4C, 0x0C, '5'},           {"KP_6", 0x4D, PLAT_VK_RIGHT, '6'},
    {"KP_1", 0x4F, PLAT_VK_END, '1'},  {"KP_2", 0x50, PLAT_VK_DOWN, '2'},   {"KP_3", 0x51, PLAT_VK_NEXT, '3'},
    {"KP_0", 0x52, PLAT_VK_INSERT, '0'}, {"KP_Decimal", 0x53, PLAT_VK_DELETE, '.'},
};

// Right Alt: Alt on the US layout, the third-level shift (AltGr) on a
// layout that gives its keys a character there.
const KeyDef altgr_key = {"AltGr", PLAT_VK_MENU, 0x38, true, 0, 0};

// The layout the test described (empty: US), and whether AltGr is held.
std::vector<HeadlessKeyMap> layout;
// Set and cleared by send_key as the AltGr key goes down or up, and reset by headless_set_layout.
// Like layout, it is shared by every backend rather than kept in Headless.
bool altgr_held = false;

// The first layout entry whose key equals the name exactly; entries with a null key never match.
const HeadlessKeyMap* layout_entry(const char* name) {
    for (const HeadlessKeyMap& e : layout)
        if (e.key && std::strcmp(e.key, name) == 0) return &e;
    return nullptr;
}

// ASCII letters only.
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// As the real display does: a letter key's virtual key is the letter the
// layout types, a key that types no letter has no letter's virtual key.
std::uint8_t layout_vk(const KeyDef& k, const HeadlessKeyMap& e) {
    // Clearing bit 0x20 upper-cases: a key whose layout types 'z' reports 'Z'. A key whose US
    // virtual key is a letter but whose layout types no letter gets 0xDF; every other key keeps
    // its US virtual key.
    if (is_letter(e.plain)) return std::uint8_t(e.plain & ~0x20);
    if (k.vk >= 'A' && k.vk <= 'Z') return 0xDF;
    return k.vk;
}

// Shift comes from plat_key_down, so a Shift pressed earlier through headless_key changes the
// character sent here.
void send_key(const KeyDef& k, bool down) {
    if (&k == &altgr_key) altgr_held = down;
    const bool shift = plat_key_down(PLAT_VK_SHIFT);
    const HeadlessKeyMap* e = layout_entry(k.name);
    // A key the layout does not describe keeps the US table's virtual key and characters.
    if (!e) {
        char c = shift ? k.shifted : k.plain;
        plat_input_key(k.vk, k.scan, k.ext, down, std::uint16_t(static_cast<unsigned char>(c)));
        return;
    }
    const std::uint8_t vk = layout_vk(k, *e);
    // The third level needs AltGr held, a character on that level, and Control up.
    if (altgr_held && e->altgr && !plat_key_down(PLAT_VK_CONTROL)) {
        // the window system reports the key, then its third-level text
        plat_input_key(vk, k.scan, k.ext, down, 0);
        if (down) {
            const char text[2] = {e->altgr, 0};
            plat_input_text_altgr(text);
        }
        return;
    }
    // Otherwise the layout's first or second level, with the virtual key layout_vk chose.
    char c = shift ? e->shifted : e->plain;
    plat_input_key(vk, k.scan, k.ext, down, std::uint16_t(static_cast<unsigned char>(c)));
}

}  // namespace

// Always true here.
bool plat_headless_available() { return true; }

namespace {
// Zero means unset. YALO_SCREEN, when present, takes precedence over these.
int default_screen_w = 0, default_screen_h = 0;  // plat_set_headless_screen
// True by default; this file only stores and reports it.
bool pixels_kept = true;                          // plat_set_headless_pixels
}  // namespace

void plat_set_headless_pixels(bool kept) { pixels_kept = kept; }
bool plat_headless_pixels_kept() { return pixels_kept; }

// Read only by plat_headless_create, so a backend already made keeps its size.
void plat_set_headless_screen(int width, int height) {
    default_screen_w = width;
    default_screen_h = height;
}

PlatBackend* plat_headless_create() {
    auto* h = new Headless;
    if (const char* s = std::getenv("YALO_SCREEN")) {
        // digit by digit: a number too large for an int must not wrap into range
        auto number = [](const char*& p) {
            // Reads digits until the value passes 16384, so a long number cannot overflow. With
            // "800x600" w is 800, p stops at 'x', hh is 600 and p ends at the terminator; with
            // "99999999999x10" reading stops at 99999 with p on a digit, so the string is
            // rejected.
            long v = 0;
            const char* start = p;
            for (; *p >= '0' && *p <= '9' && v <= 16384; ++p) v = v * 10 + (*p - '0');
            return p == start ? -1L : v;
        };
        const char* p = s;
        long w = number(p), hh = *p == 'x' ? number(++p) : -1;
        // The whole string must be used and both sizes must lie in 1..16384; otherwise the default
        // size stays and a warning is printed.
        if (*p == '\0' && w > 0 && hh > 0 && w <= 16384 && hh <= 16384) {
            h->screen_w = int(w);
            h->screen_h = int(hh);
        } else {
            std::fprintf(stderr, "yalo headless: YALO_SCREEN=\"%s\" is not WxH; using 1024x768\n", s);
        }
    } else if (default_screen_w > 0 && default_screen_h > 0) {
        h->screen_w = default_screen_w;
        h->screen_h = default_screen_h;
    }
    if (const char* d = std::getenv("YALO_HEADLESS_FRAMES")) h->frames_dir = d;
    // Value-initialised, so any function pointer not set below is null.
    auto* b = new PlatBackend{};
    b->name = "headless";
    b->data = h;
    b->destroy = b_destroy;
    b->window_create = b_window_create;
    b->window_destroy = b_window_destroy;
    b->window_show = b_window_show;
    b->window_hide = b_window_hide;
    b->window_move = b_window_move;
    b->window_set_title = b_window_set_title;
    b->window_raise = b_window_raise;
    b->present = b_present;
    b->pump = b_pump;
    b->set_capture = b_set_capture;
    b->set_cursor = b_set_cursor;
    b->beep = b_beep;
    b->clipboard_set = b_clipboard_set;
    b->clipboard_get = b_clipboard_get;
    b->screen_size = b_screen_size;
    b->lock_state = b_lock_state;
    b->clock_ms = b_clock_ms;
    b->wall_time = b_wall_time;
    b->message_box = b_message_box;
    b->scale = scale_from_environment();
    return b;
}

// ---------------------------------------------------------------- scripting

bool headless_active() { return hs() != nullptr; }

void headless_set_layout(const HeadlessKeyMap* entries, int count) {
    // A null array or a count of zero or less empties the layout, which puts back the US table
    // alone.
    layout.assign(entries, entries + (entries && count > 0 ? count : 0));
    altgr_held = false;
}

// Names are case-sensitive and tried as AltGr, then the main table, then the keypad. An unknown
// name, or no headless backend, returns false.
bool headless_key(const char* name, bool down) {
    Headless* h = hs();
    if (!h || !name) return false;
    if (std::strcmp(name, altgr_key.name) == 0) {
        send_key(altgr_key, down);
        return true;
    }
    for (const KeyDef& k : keys)
        if (std::strcmp(k.name, name) == 0) {
            send_key(k, down);
            return true;
        }
    for (const PadDef& p : pad)
        if (std::strcmp(p.name, name) == 0) {
            // With Num Lock on, the keypad sends VK_NUMPAD0 plus the digit, with KP_Decimal using
            // its own offset, and the digit as its character. With it off, it sends the cursor key
            // with no character and without the extended flag the grey cursor block carries.
            if (h->numlock)
                plat_input_key(PLAT_VK_NUMPAD0 + (p.digit == '.' ? 0x0E : p.digit - '0'), p.scan, false, down,
                               std::uint16_t(p.digit));
            else
                plat_input_key(p.vk_off, p.scan, false, down, 0);
            return true;
        }
    return false;
}

// Splits on '+', so "Control+Shift+Tab" presses Control and Shift, presses and releases Tab, then
// lets go of Shift and Control.
bool headless_key_press(const char* combo) {
    if (!hs() || !combo) return false;
    std::vector<std::string> parts;
    std::string s = combo;
    for (std::size_t at = 0;;) {
        std::size_t plus = s.find('+', at);
        parts.push_back(s.substr(at, plus == std::string::npos ? std::string::npos : plus - at));
        if (plus == std::string::npos) break;
        at = plus + 1;
    }
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
        if (!headless_key(parts[i].c_str(), true)) return false;
    bool ok = headless_key(parts.back().c_str(), true) && headless_key(parts.back().c_str(), false);
    // Releases the modifiers in reverse order; i-- > 0 runs from the second-to-last part down to
    // the first.
    for (std::size_t i = parts.size() - 1; i-- > 0;) headless_key(parts[i].c_str(), false);
    return ok;
}

// Types each character as the key presses a user would make. It stops and returns false at the
// first character no key can type, after the earlier ones have been sent.
bool headless_type(const char* text) {
    if (!hs() || !text) return false;
    for (const char* p = text; *p; ++p) {
        // The result of these presses is not checked.
        if (*p == '\n' || *p == '\t') {  // line breaks and tabs are typed as their keys
            headless_key_press(*p == '\n' ? "Return" : "Tab");
            continue;
        }
        // the described layout first, with the modifiers its level needs
        const HeadlessKeyMap* le = nullptr;
        int level = 0;
        // The first entry with the character on any level wins; within an entry the first level is
        // checked before the second and the second before the third.
        for (const HeadlessKeyMap& e : layout) {
            level = e.plain == *p ? 1 : e.shifted == *p ? 2 : e.altgr == *p ? 3 : 0;
            if (level) { le = &e; break; }
        }
        // The modifier is held around the key so that send_key sees Shift down or AltGr held.
        if (le) {
            const char* mod = level == 2 ? "Shift" : level == 3 ? "AltGr" : nullptr;
            if (mod) headless_key(mod, true);
            headless_key(le->key, true);
            headless_key(le->key, false);
            if (mod) headless_key(mod, false);
            continue;
        }
        const KeyDef* found = nullptr;
        bool shift = false;
        // Falls back to the US table, skipping keys the layout describes.
        for (const KeyDef& k : keys) {
            if (layout_entry(k.name)) continue;  // the layout moved what it types
            // A first-level match ends the search. The keypad operators are excluded, so '+' comes
            // from Shift with the equal key rather than from KP_Add, and '*' from Shift with 8.
            if (k.plain == *p && k.vk != PLAT_VK_MULTIPLY && k.vk != PLAT_VK_SUBTRACT && k.vk != PLAT_VK_ADD &&
                k.vk != PLAT_VK_DIVIDE) { found = &k; break; }
            // A second-level match is kept only while no first-level match has been found, and the
            // loop keeps looking for one.
            if (k.shifted == *p && k.plain != *p && !found) { found = &k; shift = true; }
        }
        if (!found) return false;
        // Shift goes through headless_key, so plat_key_down reports it when send_key picks the
        // character.
        if (shift) headless_key("Shift", true);
        send_key(*found, true);
        send_key(*found, false);
        if (shift) headless_key("Shift", false);
    }
    return true;
}

// Affects only later keypad presses; no key message is sent for the change.
void headless_set_numlock(bool on) {
    if (Headless* h = hs()) h->numlock = on;
}

void headless_wheel(int button) {
    if (hs()) plat_input_wheel(button);
}

void headless_drop_file(PlatWindow w, const char* path) {
    if (hs()) plat_input_drop_file(w, path);
}

void headless_pointer_move(int x, int y) {
    if (hs()) plat_input_pointer(0, x, y);
}

void headless_button(int button, bool down) {
    if (hs()) plat_input_button(button, down);
}

// The pointer moves first, so both button messages happen at (x, y).
void headless_click(int button, int x, int y) {
    headless_pointer_move(x, y);
    headless_button(button, true);
    headless_button(button, false);
}

// A zero step does nothing at all; any other step moves the clock and counts as activity, which
// lets a waiting b_pump go on.
void headless_advance(std::uint64_t ms) {
    Headless* h = hs();
    if (!h || ms == 0) return;
    h->clock += ms;
    plat_note_activity();
}

// Does nothing unless the headless backend is active.
void headless_set_idle_hook(HeadlessIdleHook hook, void* d) {
    if (Headless* h = hs()) {
        h->hook = hook;
        h->hook_data = d;
    }
}

int headless_beep_count() {
    Headless* h = hs();
    return h ? h->beeps : 0;
}

int headless_message_box_count() {
    Headless* h = hs();
    return h ? h->boxes : 0;
}
const char* headless_message_box_title() {
    Headless* h = hs();
    return h ? h->box_title.c_str() : "";
}
const char* headless_message_box_text() {
    Headless* h = hs();
    return h ? h->box_text.c_str() : "";
}

PlatCursor* headless_cursor(PlatWindow w) { return hs() ? plat_window_cursor(w) : nullptr; }

PlatColor headless_screen_pixel(int x, int y) {
    Headless* h = hs();
    // Coordinates are display pixels of the composited screen; anything outside it returns 0, the
    // same value as black.
    if (!h || x < 0 || y < 0 || x >= scaled_w(h) || y >= scaled_h(h)) return 0;
    std::uint32_t v = composite(h)[std::size_t(y) * scaled_w(h) + x];
    return PLAT_RGB(int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF));
}

// Reads one surface pixel in display pixels; the window must have a frame, and any position
// outside the surface returns 0.
PlatColor headless_window_pixel(PlatWindow w, int x, int y) {
    Headless* h = hs();
    const WindowRec* r = h ? find_window(w) : nullptr;
    if (!r || h->frames.find(w) == h->frames.end()) return 0;
    if (x < 0 || y < 0 || x >= r->surf.width || y >= r->surf.height) return 0;
    // An indexed surface goes through the system palette to XRGB; red, green and blue are then
    // taken from bits 16, 8 and 0.
    std::uint32_t v = r->surf.indexed ? syspal_xrgb()[r->surf.px8[std::size_t(y) * r->surf.width + x]]
                                      : r->surf.px32[std::size_t(y) * r->surf.width + x];
    return PLAT_RGB(int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF));
}

// Records the size and sets the count to zero; headless_watched_fills reads the count back.
void headless_watch_fills(PlatWindow w, int width, int height) {
    WindowRec* rec = find_window(w);
    if (!rec) return;
    rec->watched_w = width;
    rec->watched_h = height;
    rec->watched_fills = 0;
}

int headless_watched_fills(PlatWindow w) {
    const WindowRec* rec = find_window(w);
    return rec ? rec->watched_fills : 0;
}

int headless_present_count() {
    Headless* h = hs();
    return h ? h->presents : 0;
}

// A null window handle (zero) saves the whole screen; any other saves that window's full surface
// at display resolution, its rows converted into png_write's scratch row.
bool headless_screenshot(PlatWindow w, const char* path) {
    Headless* h = hs();
    if (!h || !path) return false;
    if (w == 0) return write_screen_png(h, path);
    const WindowRec* r = find_window(w);
    if (!r || h->frames.find(w) == h->frames.end()) return false;
    PngSource src{r->surf.width, r->surf.height,
                  [](const void* d, int y, std::uint32_t* scratch) {
                      return window_xrgb_row(static_cast<const WindowRec*>(d), y, scratch);
                  },
                  r};
    return png_write(path, src);
}

// A rectangle of one window's client area, in platform pixels; its rows at
// the display's resolution.
struct WindowPart {
    // x, y, width and height are already multiplied by the scale and lie inside the surface.
    const WindowRec* r;
    int x, y, width, height;  // display pixels, inside the surface
    // Mutable so that the const callback can convert whole rows into it.
    mutable std::vector<std::uint32_t> full;  // one whole row of the surface
};

// Takes platform pixels and checks them against the surface after scaling. At scale 2, x = 10 and
// width = 30 on a surface 200 wide passes, since 40 × 2 = 80 ≤ 200, and gives x = 20 and width =
// 60.
static bool window_part(PlatWindow w, int x, int y, int width, int height, WindowPart* part) {
    Headless* h = hs();
    if (!h) return false;
    const WindowRec* r = find_window(w);
    if (!r || h->frames.find(w) == h->frames.end()) return false;
    const int k = plat_scale();
    // A negative position, an empty size or a rectangle reaching past the surface fails and leaves
    // part unset.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || (x + width) * k > r->surf.width ||
        (y + height) * k > r->surf.height)
        return false;
    part->r = r;
    part->x = x * k;
    part->y = y * k;
    part->width = width * k;
    part->height = height * k;
    part->full.resize(std::size_t(r->surf.width));
    return true;
}

// Saves a rectangle of one window: each row is converted whole, then only the part's columns are
// copied into the row png_write supplied.
bool headless_screenshot_rect(PlatWindow w, int x, int y, int width, int height, const char* path) {
    WindowPart part;
    if (!path || !window_part(w, x, y, width, height, &part)) return false;
    PngSource src{part.width, part.height,
                  [](const void* d, int row, std::uint32_t* scratch) {
                      const WindowPart* p = static_cast<const WindowPart*>(d);
                      // the scratch row has room for the part's width only
                      const std::uint32_t* px = window_xrgb_row(p->r, p->y + row, p->full.data());
                      std::memcpy(scratch, px + p->x, std::size_t(p->width) * 4);
                      return static_cast<const std::uint32_t*>(scratch);
                  },
                  &part};
    return png_write(path, src);
}

// Fills out with rows packed tightly at display resolution, so it must hold width × height ×
// scale² values: at scale 2 a 10×5 request writes 20 × 10 = 200 pixels.
bool headless_window_pixels(PlatWindow w, int x, int y, int width, int height, std::uint32_t* out) {
    WindowPart part;
    if (!out || !window_part(w, x, y, width, height, &part)) return false;
    for (int row = 0; row < part.height; ++row) {
        const std::uint32_t* px = window_xrgb_row(part.r, part.y + row, part.full.data());
        std::memcpy(out + std::size_t(row) * part.width, px + part.x, std::size_t(part.width) * 4);
    }
    return true;
}
