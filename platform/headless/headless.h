// Scripting the headless backend from tests: keys, text, pointer and
// buttons at screen coordinates turn into the same messages a real display
// gives; time moves only when the test advances it; screenshots come from
// the virtual screen (windows composited in z-order).
//
// Environment: YALO_SCREEN=WxH sets the screen (default 1024x768).
// YALO_SCALE=k (1 to 8) makes every platform pixel k x k pixels of the
// screen: scripted pointer positions stay in platform pixels, while the
// pixels read back and the screenshots below count the finer pixels.
// YALO_HEADLESS_FRAMES=DIR saves every presented screen as DIR/frame-NNNNN.png
// (golden images).
//
// All functions do nothing (or return 0/false) when the open backend is not headless.
#pragma once

#include <cstdint>
#include <string>

#include "platform.h"

// Whether the open backend is headless.
bool headless_active();

// -------------------------------------------------------------- keyboard

// Key by name: "a".."z", "0".."9", "Return", "Escape", "BackSpace", "Tab",
// "space", "Shift", "Control", "Alt", "F1".."F12", "Up", "Down", "Left",
// "Right", "Home", "End", "Prior", "Next", "Insert", "Delete", "KP_0".."KP_9",
// "KP_Decimal", "KP_Enter", "KP_Add", "KP_Subtract", "KP_Multiply",
// "KP_Divide", "minus", "equal", "comma", "period", "slash", "semicolon",
// "apostrophe", "bracketleft", "bracketright", "backslash", "grave".
// Returns false for an unknown name.
bool headless_key(const char* name, bool down);
// Press and release; "Control+c", "Shift+Tab", "Alt+F4" hold the modifiers around it.
bool headless_key_press(const char* combo);
// Types text as key presses (Shift where a US layout needs it; '\n' and '\t'
// as Return and Tab); returns false at the first character without a key.
bool headless_type(const char* text);
void headless_set_numlock(bool on);

// A keyboard layout other than US, described by the test: for each key it
// names (as headless_key does) what the key types plain, with Shift and with
// AltGr (0: nothing). A key typing a letter carries that letter's virtual
// key, as on a real display, so Control+letter follows the layout. Keys not
// listed keep the US meaning. "AltGr" (right Alt) is Alt for keys without an
// AltGr character. Null or count 0 goes back to US.
struct HeadlessKeyMap {
    const char* key;
    char plain, shifted, altgr;
};
void headless_set_layout(const HeadlessKeyMap* entries, int count);

// -------------------------------------------------------------- pointer

// Moves the pointer to screen coordinates.
void headless_pointer_move(int x, int y);
// Button 1 left, 2 middle, 3 right, at the current pointer position.
void headless_button(int button, bool down);
// Move, press, release.
void headless_click(int button, int x, int y);
// One notch of the wheel at the current pointer position: 4 away from the
// user, 5 towards, 6 left, 7 right; or a press of a side button: 8 back,
// 9 forward.
void headless_wheel(int button);
// A file (UTF-8 path) dropped on window w, as the desktop's drag and drop does.
void headless_drop_file(PlatWindow w, const char* path);

// -------------------------------------------------------------- time

// Advances the virtual clock; due timer ticks are queued by the next loop.
void headless_advance(std::uint64_t ms);

// Called when a message loop would block with nothing queued; it may script
// input or advance time. A loop that still has nothing after the hook stops
// the program with a clear message (exit status 3).
using HeadlessIdleHook = void (*)(void* data);
void headless_set_idle_hook(HeadlessIdleHook hook, void* data);

// -------------------------------------------------------------- observing

int headless_beep_count();
// Message boxes shown so far (each answered OK at once), and the last one's
// title and text as UTF-8 ("" when none).
int headless_message_box_count();
const char* headless_message_box_title();
const char* headless_message_box_text();
// Cursor shown over the window (as set by plat_set_cursor).
PlatCursor* headless_cursor(PlatWindow w);
// Pixel of the screen (windows composited in z-order) as PLAT_RGB. Pixels
// are read from the windows' surfaces: the common layer presents after every
// message, so between messages they are what is shown.
PlatColor headless_screen_pixel(int x, int y);
// Pixel of one window's client area, as PLAT_RGB.
PlatColor headless_window_pixel(PlatWindow w, int x, int y);
// Number of presents so far (all windows).
int headless_present_count();
// From now on, counts the fills of rectangles of exactly width x height
// pixels of the window, none of them clipped away: a full paint of an
// object of that size (its background first) counts once wherever it
// stands, a partial one not at all. A width of 0 stops counting. The count
// so far:
void headless_watch_fills(PlatWindow w, int width, int height);
int headless_watched_fills(PlatWindow w);
// Writes a PNG of the window (0: the whole screen); false on failure.
bool headless_screenshot(PlatWindow w, const char* path);
// Writes a PNG of the rectangle (x, y, width, height) of the window's client
// area, given in platform pixels (the picture has the display's: scale k
// makes it k times as large each way); false when the rectangle is not
// inside the window or the file cannot be written.
bool headless_screenshot_rect(PlatWindow w, int x, int y, int width, int height, const char* path);
// The same rectangle's XRGB pixels, row by row, into out (room for
// width * height * k * k); false when it is not inside the window.
bool headless_window_pixels(PlatWindow w, int x, int y, int width, int height, std::uint32_t* out);
