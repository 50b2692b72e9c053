// Pictures of toolkit windows as PNG files, for the application's batch runs.
#pragma once

#include "yalodefs.h"

// Paints the whole window once more through the message loop (drawing done
// outside a message is not presented yet) and writes what the display then
// shows of it to a PNG file at path. 1 on success; 0 for window 0, a file
// that cannot be written or a display that keeps no pictures (only the
// headless one does).
int WriteWindowPNG(Window window, const char *path);

// The same for the rectangle (x, y, width, height) of the window's client
// area, in the toolkit's pixels; 0 also when it is not inside the window.
int WriteWindowRectPNG(Window window, INT16 x, INT16 y, INT16 width, INT16 height, const char *path);
// The size of the rectangle's picture at the display's resolution in *out_w
// and *out_h; with out, the window painted once more and the rectangle's
// pixels (XRGB, row by row) copied there. 0 when no picture can be taken.
int WindowRectPixels(Window window, INT16 x, INT16 y, INT16 width, INT16 height, CARD32 *out, INT32 *out_w,
                     INT32 *out_h);
