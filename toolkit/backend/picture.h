// Pictures of toolkit windows as PNG files, for the application's batch runs.
#pragma once

#include "yalodefs.h"

// Paints the whole window once more through the message loop (drawing done
// outside a message is not presented yet) and writes what the display then
// shows of it to a PNG file at path. 1 on success; 0 for window 0, a file
// that cannot be written or a display that keeps no pictures (only the
// headless one does).
int WriteWindowPNG(Window window, const char *path);
