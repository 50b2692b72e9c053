// State shared by the files of the SDL backend: one SDL window per platform
// window, with a copy of the last presented client pixels so that an expose
// or a new window surface can be served without asking the common layer.
// On Wayland, where SDL gives no window surface, the pixels go into shared
// memory buffers of the window's own (sdl_wayland.cpp), which keep them.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend.h"

namespace yalo::sdl {

struct SdlWindow {
    PlatWindow id = 0;
    SDL_Window* window = nullptr;
    PlatRect client{};                  // in platform pixels, screen coordinates
    std::vector<std::uint32_t> pixels;  // last presented client area, XRGB8888, screen pixels
    int width = 0, height = 0;          // extent of `pixels`
    struct WaylandWindow* wayland = nullptr;  // its buffers, on Wayland
    PlatWindow owner = 0;  // the window it belongs to (plat_window_set_owner)
    bool resizable = false;  // by the user, unless it belongs to another
    int min_width = 0, min_height = 0;  // the least size asked for, in platform pixels
    // its size in SDL's units as last known (asked for, or given by the
    // window system in an earlier batch of events)
    int sdl_width = 0, sdl_height = 0;
    // The cursor shown while the pointer is over this window.
    PlatCursorShape shape = PLAT_CURSOR_ARROW;
    SDL_Cursor* custom = nullptr;  // owned by State::custom_cursors
};

struct CustomCursor {
    int width, height, hot_x, hot_y;
    SDL_Cursor* cursor;
};

struct State {
    int scale = 1;  // every platform pixel is scale x scale screen pixels
    // SDL's window coordinates per platform pixel, as a fraction: the scale
    // itself where SDL counts in screen pixels (X11); on Wayland SDL counts
    // in the compositor's units, `den` screen pixels each (its output scale).
    int num = 1, den = 1;
    bool wayland = false;  // windows show their pixels through sdl_wayland.cpp
    // the scale is the output's (rounded up) and follows it when it changes;
    // false when the user's settings fixed it
    bool scale_follows_output = false;
    std::unordered_map<PlatWindow, SdlWindow> windows;
    std::unordered_map<Uint32, PlatWindow> by_sdl_id;
    SDL_Cursor* system_cursors[3] = {};
    std::vector<CustomCursor> custom_cursors;
    PlatWindow capture = 0;
    PlatWindow ptr_window = 0;  // last pointer position reported, client coordinates
    int ptr_x = 0, ptr_y = 0;
    std::string clipboard;  // last text fetched from the clipboard (returned to the caller)
    std::string clipboard_set;  // last text we put there, to tell our own updates apart
    bool own_clipboard = false;
    std::uint64_t start_ms = 0;
    // keyboard: which Alt is held, and what the last key-down types by itself
    bool left_alt = false, right_alt = false;
    SDL_Keycode last_sym = 0;
};

State& state(PlatBackend* b);
SdlWindow* find(State& s, PlatWindow w);
SdlWindow* find_sdl(State& s, Uint32 sdl_window_id);

// Copies the window's saved pixels inside `r` (screen pixels of the client
// area) to its SDL window surface and shows them.
void blit(State& s, SdlWindow& win, PlatRect r);
// Makes the cursor recorded for win the one SDL shows.
void apply_cursor(State& s, const SdlWindow& win);

// Wayland windows (sdl_wayland.cpp): shows the pixels (false when the window
// is no Wayland window or the compositor offers no shared memory), puts the
// last frame back on a window shown again, and frees the window's buffers.
bool wayland_present(State& s, SdlWindow& win, const std::uint32_t* xrgb, int width, int height, int pitch,
                     PlatRect dirty);
void wayland_show_again(State& s, SdlWindow& win);
// The whole scale the compositor announces for the output SDL counts as
// display `index` (outputs in the order they were announced; the largest
// when the index is unknown); 0 before any window has been shown.
int wayland_announced_scale(int index);
// The size in the compositor's units of the output SDL counts as display
// `index` (the first when the index is unknown); false while unknown.
bool wayland_output_size(int index, int* width, int* height);
void wayland_forget(SdlWindow& win);
// Lets go of what the windows shared, before SDL's connection closes.
void wayland_stop();
// Whether the connection to the compositor has failed for good (it ended,
// or ended the connection): the error in *error. SDL 2.26 goes on waiting
// for events on a dead connection, and the buffers the compositor would have
// let go of pile up.
bool wayland_gone(int* error);

// The window made first (the main window), or null.
const SdlWindow* main_window(const State& s);
// The scale of the Wayland output that shows the window (display 0 when
// null), 0 when unknown (sdl_backend.cpp).
double wayland_output_scale(SDL_Window* window);
// Draws every window anew when the output's whole scale has changed since
// the last call (sdl_backend.cpp).
void follow_output_scale(State& s);
// Asks the window system for the window's least size at the current scale.
void apply_min_size(const State& s, const SdlWindow& win);
// Notes every window's size in SDL's units, at the end of a batch of events.
void remember_sizes(State& s);

// Stops SDL's video and everything SDL holds (sdl_backend.cpp).
void stop_video();

// Event pumping (sdl_events.cpp).
bool pump(PlatBackend* b, int timeout_ms);

// Floor division, so that positions left of or above a scaled window map to
// negative platform pixels rather than to 0.
inline int floor_div(long v, long d) { return int(v >= 0 ? v / d : -((-v + d - 1) / d)); }
// SDL window coordinates to platform pixels and back (positions); sizes
// round up, so that the window holds every pixel of the surface.
inline int from_sdl(const State& s, int v) { return floor_div(long(v) * s.den, s.num); }
inline int to_sdl(const State& s, int v) { return floor_div(long(v) * s.num, s.den); }
inline int size_to_sdl(const State& s, int v) { return int((long(v) * s.num + s.den - 1) / s.den); }

// The window's client area as the window system has it, in platform pixels.
PlatRect client_rect(const State& s, SDL_Window* window);

}  // namespace yalo::sdl
