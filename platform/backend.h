// What a display backend implements, and the calls it makes back into the
// common layer. The common layer owns windows, surfaces, the queue, paint,
// drawing and fonts; a backend only shows surfaces and feeds input.
#pragma once

#include <cstdint>

#include "platform.h"

struct PlatBackend {
    const char* name;
    void* data;  // the backend's own state

    // Releases everything the backend holds, `data` included; the record itself too.
    void (*destroy)(PlatBackend* b);

    // Native window for a platform window (hidden). False refuses the creation.
    bool (*window_create)(PlatBackend* b, PlatWindow w, const char* title, std::uint32_t flags,
                          PlatRect client);
    void (*window_destroy)(PlatBackend* b, PlatWindow w);
    void (*window_show)(PlatBackend* b, PlatWindow w, bool activate);
    void (*window_hide)(PlatBackend* b, PlatWindow w);
    // New client rectangle in screen coordinates (the surface is already resized).
    void (*window_move)(PlatBackend* b, PlatWindow w, PlatRect client);
    void (*window_set_title)(PlatBackend* b, PlatWindow w, const char* title);
    // The smallest client area the user may give the window; null: none kept.
    void (*window_set_min_size)(PlatBackend* b, PlatWindow w, int width, int height);
    void (*window_raise)(PlatBackend* b, PlatWindow w);
    // Tells the window system that w belongs to owner (0: to none), modal or
    // not; called while w is hidden. Null: the window system is not told.
    void (*window_set_owner)(PlatBackend* b, PlatWindow w, PlatWindow owner, bool modal);

    // Shows the window's pixels: XRGB8888, `pitch` in pixels. `dirty` is the
    // part that changed since the last present. Both count the surface's
    // pixels: `scale` times the client area each way.
    void (*present)(PlatBackend* b, PlatWindow w, const std::uint32_t* xrgb, int width,
                    int height, int pitch, PlatRect dirty);

    // Turns pending native events into plat_input_* calls. With nothing
    // pending waits up to timeout_ms (-1: without limit) for one. Returns
    // false when it can never deliver input again (headless with nothing scripted).
    bool (*pump)(PlatBackend* b, int timeout_ms);

    void (*set_capture)(PlatBackend* b, PlatWindow w);  // 0 releases
    void (*set_cursor)(PlatBackend* b, PlatWindow w, PlatCursorShape shape, bool custom,
                       int width, int height, int hot_x, int hot_y);
    void (*beep)(PlatBackend* b);
    bool (*clipboard_set)(PlatBackend* b, const char* utf8);
    // Clipboard text as UTF-8 into a buffer the backend keeps; null when none.
    const char* (*clipboard_get)(PlatBackend* b);
    void (*screen_size)(PlatBackend* b, int* width, int* height);
    // Lock keys the window system knows (PLAT_STATE_NUMLOCK); modifiers are tracked by the common layer.
    std::uint16_t (*lock_state)(PlatBackend* b);
    // Milliseconds since the backend started.
    std::uint64_t (*clock_ms)(PlatBackend* b);
    // Seconds since 1970; null: the system clock.
    std::int64_t (*wall_time)(PlatBackend* b);
    // Modal message box with an OK button (UTF-8); null: the text goes to stderr.
    void (*message_box)(PlatBackend* b, const char* title, const char* text);

    // Display pixels per platform pixel, each way (0 counts as 1). Surfaces
    // are made that much finer and `present` hands over their pixels;
    // window positions, sizes and pointer positions stay in platform pixels.
    int scale;
};

// Bootstrap entry: the backends compiled in.
struct PlatBootstrap {
    const char* name;
    const char* description;
    // Whether it can run here (a display is reachable); headless always can.
    bool (*available)();
    // The opened backend, or null with one line on stderr saying why.
    PlatBackend* (*create)();
    // After available() said no: why, in a few words ("" or null: no reason
    // known); for the one line that says no display is available.
    const char* (*why_not)() = nullptr;
};

// The bootstrap table, null-terminated (backend_select.cpp).
extern const PlatBootstrap* const plat_bootstraps[];
// The backend to open for `name` (null: YALO_BACKEND or the default), or null
// after printing one clear line on stderr.
PlatBackend* plat_select_backend(const char* name);

// ------------------------------------------------------- input, called by backends

// A key went down or up. vk = PLAT_VK_*, scan = PC set-1 scan code.
// `ch` is the character the key gives under the current modifiers (0 = none)
// when the backend knows it; backends that learn characters from separate
// text events pass 0 and call plat_input_text afterwards.
void plat_input_key(int vk, int scan, bool extended, bool down, std::uint16_t ch);
// Text from the window system's text input (UTF-8): attached to the last
// key-down that has no character yet, else queued as character messages.
void plat_input_text(const char* utf8);
// Text that a key typed with the layout's third-level shift (AltGr, reported
// as Alt): the waiting key-down becomes a plain key that types this text, so
// it reaches the program as a character and not as an Alt combination.
// Backends call it instead of plat_input_text when the text differs from
// what the key gives without AltGr.
void plat_input_text_altgr(const char* utf8);
// Pointer at client coordinates of window w (the window the native event
// named; 0 = unknown, then sx, sy are taken as screen coordinates).
void plat_input_pointer(PlatWindow w, int x, int y);
// Button 1 left, 2 middle, 3 right, at the last pointer position.
void plat_input_button(int button, bool down);
// One notch of the wheel at the last pointer position: 4 away from the user,
// 5 towards, 6 left, 7 right; or a press of a side button: 8 back, 9 forward.
void plat_input_wheel(int button);
// The user asked to close w (close box).
void plat_input_close(PlatWindow w);
// The window system moved or resized w (client area in screen coordinates).
void plat_input_moved(PlatWindow w, PlatRect client);
// The display's scale became k (1 to 8; a window moved to another output,
// or the output was set anew): every window's surface is made anew at it and
// painted whole, as at a start at that scale, and every shown window gets a
// size message (of its size as it is) to lay it out again. Positions and
// sizes stay in platform pixels.
void plat_input_scale(int k);
// The window system gave the focus to w (0: to another program).
void plat_input_focus(PlatWindow w);
// w must be repainted (exposed by the window system).
void plat_input_expose(PlatWindow w);
// A file (UTF-8 path) was dropped on w.
void plat_input_drop_file(PlatWindow w, const char* path);
// Another program took the clipboard.
void plat_input_clipboard_lost();
// Number of messages queued.
int plat_queue_length();
// Grows whenever something a loop could act on happens (a message queued, a
// window invalidated, the clock moved): a backend that waited compares it to
// tell whether anything arrived.
std::uint64_t plat_activity();
// Counts one more activity (a backend that moved its clock calls it).
void plat_note_activity();

// Headless is always compiled in; sdl registers itself when built (YALO_HAVE_SDL).
PlatBackend* plat_headless_create();
bool plat_headless_available();
#ifdef YALO_HAVE_SDL
PlatBackend* plat_sdl_create();
bool plat_sdl_available();
// Whether an X display opens (false when the backend has no X11 support).
bool plat_sdl_x_display_opens();
// Why plat_sdl_available() last said no: SDL's own reason ("" if none).
const char* plat_sdl_unavailable_reason();
#endif
